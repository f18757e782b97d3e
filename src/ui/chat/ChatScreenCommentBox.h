#pragma once

#include "runtime/display/Sprite.h"
#include "ui/chat/ChatComposerInput.h"
#include "ui/chat/ChatComposerSender.h"
#include "ui/generic/Part.h"
#include "ui/generic/Subscriptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class Event;
class MovieClip;
class Shape;
} // namespace rt

namespace brimble {

class MovingNativeText;
class PvPStatus;
class SmileyBoard;

// The message composer at the foot of the chat tab. From the pairing's chat status, both players'
// VIP status and the limits on free messages it decides what the player may do (write freely,
// write one free message, write for a power-up, wait for more matches, nothing while banned or
// while the chat is unavailable) and shows the matching box; it hides itself when the chat is over.
// The text entry is its input part and what is sent its sender; the box opens and closes the
// symbol and places it.
class ChatScreenCommentBox : public Part {
public:
    using RepositionCallback = std::function<void(bool expanded, int padding)>;
    using SendCallback = ChatComposerSender::SendCallback;

    static constexpr int MAX_CHARS = ChatComposerInput::MAX_CHARS;
    static constexpr double HEIGHT_WHEN_COLLAPSED = ChatComposerInput::HEIGHT_WHEN_COLLAPSED;
    static constexpr std::string_view CHAT_TEXTINPUT = ChatComposerInput::FIELD_ID;
    static constexpr double USER_BLOCKED_GAP_BETWEEN_TEXT_AND_BUTTON = 20;
    static constexpr std::string_view CHAT_BOX_READY = "CHAT_BOX_READY";
    static constexpr std::string_view CHAT_DISPLAYED = "CHAT_DISPLAYED";
    static constexpr std::string_view CHAT_COLLAPSED = "CHAT_COLLAPSED";
    // The kind of a "ServiceUnavailable" chat that names no limit: nothing can be written.
    static constexpr std::string_view CHAT_UNAVAILABLE = "chatUnavailable";
    // The native field's place and look (x, y, width, height in the symbol's units).
    static constexpr double COLLAPSED_TXT_DIMENSIONS[4] = {13.7, 8.5, 585, 43};
    static constexpr double COLLAPSED_TXT_UNLIMITED_MSG_DIMENSIONS[4] = {70.65, 12, 525, 43};
    static constexpr double EXPANDED_TXT_DIMENSIONS[4] = {10.6, -75, 585, 46};
    static constexpr std::uint32_t COLLAPSED_TEXT_COLOR = 0xA5B0B6;
    static constexpr std::uint32_t EXPANDED_TEXT_COLOR = 0x4C626D;

    static std::shared_ptr<ChatScreenCommentBox> create(
        const std::shared_ptr<PvPStatus>& pvpStatus, RepositionCallback onRepositionList, double desiredHeight);
    ~ChatScreenCommentBox() override;
    const rt::ClassInfo& classInfo() const override;

    // Recomputes the kind (rebuilding the box when it changed) and gives it; null when none.
    std::optional<std::string> getCurrentState();
    void updateCommentState();
    void computeChatState();
    // The typed text, or none without a text input.
    std::optional<std::string> getMessage() const { return _input->getMessage(); }
    void resetMessage() { _input->resetMessage(); }
    // A message that could not be sent goes back into the composer, when nothing new is typed.
    void restoreMessage(const std::string& text) { _input->restoreMessage(text); }
    void registerSendCallback(SendCallback callback) { _sender->registerSendCallback(std::move(callback)); }
    void freezeText() { _input->freezeText(); }
    void checkExpansion(bool reposition = true);
    // The count and the send button after a change of the typed text (see ChatComposerSender).
    void updateLimitIndicator(bool textChanged = false) { _sender->updateLimitIndicator(textChanged); }

    // The phone's back key: an open composer puts its keyboard or smiley board away and collapses,
    // as a phone puts its keyboard away before the app hears the key. False when it was not open.
    bool putAwayForBackKey();

    const std::optional<std::string>& chatBoxState() const { return _chatBoxState; }
    const std::shared_ptr<rt::MovieClip>& chatBox() const { return _chatBox; }
    const std::shared_ptr<rt::MovieClip>& disabledChat() const { return _disabledChat; }
    bool isChatEnabled() const { return _isChatEnabled; }
    bool isExpanded() const { return _isExpanded; }
    bool isSmileyBoard() const { return _input->isSmileyBoard(); }
    bool skipDeactivate() const { return _input->skipDeactivate(); }
    bool listensForClicksOut() const { return _input->listensForClicksOut(); }
    const std::shared_ptr<SmileyBoard>& smileyBoard() const { return _input->smileyBoard(); }
    double chatBoxCollapsedY() const { return _chatBoxCollapsedY; }

private:
    ChatScreenCommentBox(
        const std::shared_ptr<PvPStatus>& pvpStatus, RepositionCallback onRepositionList, double desiredHeight);
    void createInput();
    void createSender();
    // The symbol goes under the input part, whose smiley board covers the symbol's foot.
    void addSymbol();
    void createChatBox();
    void createEmptyChatBox();
    void createDisableChat();
    void createMoreMatches();
    void createUserBlocked();
    void createUnavailable();
    void setupChatBox();
    void extendChatBox();
    void showWritingControls(bool shown);
    void setupTextDescription();
    void addFrameListeners();
    void removeFrameListeners();
    // Each stay opens the box as its state says.
    void onArrive() override;
    void onChatBoxReady();
    void onChatExpanded();
    void onChatCollapsed();
    void expandChatBox(const std::shared_ptr<MovingNativeText>& nt);
    void collapseChat(const std::shared_ptr<MovingNativeText>& nt);
    void slideUp(const std::shared_ptr<MovingNativeText>& nt);
    void slideDown(const std::shared_ptr<MovingNativeText>& nt);
    void applyTextGeometry(
        const std::shared_ptr<MovingNativeText>& nt, const double (&rect)[4], std::uint32_t color, double alpha);
    // How far the composer stands above its collapsed place, as the list's padding.
    int padding() const;
    void repositionList(bool expanded, int padding);
    void unselectSmileys();
    void onVipClicked(rt::Event& event);

    std::shared_ptr<PvPStatus> _pvpStatus;
    std::shared_ptr<rt::MovieClip> _chatBox;
    std::shared_ptr<rt::MovieClip> _disabledChat;
    std::shared_ptr<rt::Shape> _backgroundExtendedShape;
    bool _isChatEnabled {false};
    std::optional<std::string> _chatBoxState;
    double _desiredHeight {0};
    double _chatBoxCollapsedY {-1};
    bool _isExpanded {false};
    RepositionCallback _onRepositionList;
    // The symbol's timeline tells when it is ready, open and closed, whether the box is on the
    // stage or not: heard until the symbol goes.
    Subscriptions _frameListeners;
    std::shared_ptr<ChatComposerInput> _input;
    std::shared_ptr<ChatComposerSender> _sender;
    // A back key's collapse is under way.
    bool _puttingAway {false};
    // The expanded symbol's buttons are wired once per symbol.
    std::weak_ptr<rt::MovieClip> _wiredSymbol;
    std::shared_ptr<std::function<void(unsigned int)>> _powerUpCount;
};

} // namespace brimble
