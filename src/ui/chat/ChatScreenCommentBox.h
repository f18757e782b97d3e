#pragma once

#include "runtime/display/Sprite.h"
#include "ui/popups/IScreenManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
class Shape;
} // namespace rt

namespace brimble {

class PvPStatus;

// The message composer at the foot of the chat tab. From the pairing's chat status, both players'
// VIP status and the limits on free messages it decides what the player may do (write freely,
// write one free message, write for a power-up, wait for more matches, nothing while banned or
// while the chat is unavailable) and shows the matching box; it hides itself when the chat is over.
class ChatScreenCommentBox : public rt::Sprite {
public:
    using RepositionCallback = std::function<void(bool expanded, int padding)>;
    using SendCallback = std::function<void()>;

    static constexpr int MAX_CHARS = 100;
    static constexpr double HEIGHT_WHEN_COLLAPSED = 82;
    static constexpr std::string_view CHAT_TEXTINPUT = "ChatTextInput";
    static constexpr double USER_BLOCKED_GAP_BETWEEN_TEXT_AND_BUTTON = 20;
    static constexpr std::string_view CHAT_BOX_READY = "CHAT_BOX_READY";
    static constexpr std::string_view CHAT_DISPLAYED = "CHAT_DISPLAYED";
    static constexpr std::string_view CHAT_COLLAPSED = "CHAT_COLLAPSED";
    // The kind of a "ServiceUnavailable" chat that names no limit: nothing can be written.
    static constexpr std::string_view CHAT_UNAVAILABLE = "chatUnavailable";

    static std::shared_ptr<ChatScreenCommentBox> create(
        const std::shared_ptr<PvPStatus>& pvpStatus, RepositionCallback onRepositionList, double desiredHeight);
    ~ChatScreenCommentBox() override;
    const rt::ClassInfo& classInfo() const override;

    // Recomputes the kind (rebuilding the box when it changed) and gives it; null when none.
    std::optional<std::string> getCurrentState();
    void updateCommentState();
    void computeChatState();
    // The typed text, or none without a text input.
    std::optional<std::string> getMessage() const;
    void resetMessage();
    // A message that could not be sent goes back into the composer, when nothing new is typed.
    void restoreMessage(const std::string& text);
    void registerSendCallback(SendCallback callback) { _sendButtonCallback = std::move(callback); }
    void freezeText();
    void unFreezeText();
    void checkExpansion(bool reposition = true);
    // The character count and the send button, after a change of the typed text.
    void updateLimitIndicator();

    const std::optional<std::string>& chatBoxState() const { return _chatBoxState; }
    const std::shared_ptr<rt::MovieClip>& chatBox() const { return _chatBox; }
    const std::shared_ptr<rt::MovieClip>& disabledChat() const { return _disabledChat; }
    bool isChatEnabled() const { return _isChatEnabled; }

private:
    ChatScreenCommentBox(const std::shared_ptr<PvPStatus>& pvpStatus, RepositionCallback onRepositionList, double desiredHeight);
    void createChatBox();
    void createEmptyChatBox();
    void createDisableChat();
    void createMoreMatches();
    void createUserBlocked();
    void createUnavailable();
    void setupChatBox();
    void extendChatBox();
    void setupTextDescription();
    void addFrameListeners();
    void removeFrameListeners();
    void onChatBoxReady();
    void onChatDisplayed();
    void onSend();
    IScreenManager::FuturePtr showSendSmileysPopUp();
    void showPowerUpConfirmationPopup();
    void usePowerUpAndSendMessage();
    void onUsePowerUpRefused();

    std::shared_ptr<PvPStatus> _pvpStatus;
    std::shared_ptr<rt::MovieClip> _chatBox;
    std::shared_ptr<rt::MovieClip> _disabledChat;
    std::shared_ptr<rt::Shape> _backgroundExtendedShape;
    bool _isChatEnabled {false};
    std::optional<std::string> _chatBoxState;
    double _desiredHeight {0};
    double _chatBoxCollapsedY {-1};
    bool _hasEditedText {false};
    bool _isExpanded {false};
    SendCallback _sendButtonCallback;
    RepositionCallback _onRepositionList;
    std::vector<std::pair<std::string, rt::ListenerId>> _frameListeners;
};

} // namespace brimble
