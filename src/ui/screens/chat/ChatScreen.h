#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brim {
class BrimMessage;
}

namespace brimble {

class ChatElement;
class ChatSlot;
class ChatStatus;
class PvPStatus;

// The conversation of one pairing on the messages tab: a row per message from the top down, a
// loading wheel at the top while older messages exist, or an invitation to write when there is
// none. A message just sent shows at once as a pending row. Each change lays the list out again,
// keeping the rows whose message and look did not change, and rows far outside the visible
// window are hidden each frame.
class ChatScreen : public Screen {
public:
    using MessagePtr = std::shared_ptr<brim::BrimMessage>;
    using MessageList = std::vector<MessagePtr>;
    static constexpr std::string_view CHAT_SCREEN_READY = "CHAT_SCREEN_READY";

    static std::shared_ptr<ChatScreen> create(const std::shared_ptr<PvPStatus>& pvpStatus);
    const rt::ClassInfo& classInfo() const override;

    void updateChatScreen(const MessageList& messages, bool hasMore);
    void displayMessageList();
    void createFakeMessage(const std::string& message, const std::string& additionalContext);
    // Takes a pending row off the end; gives its text, or none when the last row is no pending one.
    std::optional<std::string> undoLastMessage();
    void updateVisibleCells(int startY, int endY);
    bool hasMoreMessage() const { return _hasMoreMessage; }

    std::shared_ptr<ChatSlot> makeChatSlot(bool isUser, const MessagePtr& message, const std::string& name,
        const std::string& opponentName, bool isVip, const std::optional<std::string>& fbId = std::nullopt,
        const std::optional<std::string>& userBrimId = std::nullopt,
        const std::optional<std::string>& opponentBrimId = std::nullopt);

    const std::vector<std::shared_ptr<ChatElement>>& chatSlots() const { return _chatSlots; }
    const std::shared_ptr<rt::Sprite>& chatMessageContainer() const { return _chatMessageContainer; }
    const std::shared_ptr<rt::MovieClip>& loadingWheel() const { return _loadingWheel; }
    const std::shared_ptr<rt::TextField>& emptyMessage() const { return _emptyMessage; }
    const std::optional<MessageList>& messages() const { return _messages; }
    int maxChatSlotHeight() const { return _maxChatSlotHeight; }

private:
    // What a message's row shows besides the message itself: a row is kept while this stays.
    struct SlotLook {
        bool isUser {false};
        std::string name;
        std::string opponentName;
        bool isVip {false};
        std::optional<std::string> fbId;
        std::optional<std::string> userBrimId;
        std::optional<std::string> opponentBrimId;
        bool natterlyOut {false};
        std::string locale;
        bool operator==(const SlotLook&) const = default;
    };
    struct KeptSlot {
        MessagePtr message;
        SlotLook look;
        std::shared_ptr<ChatSlot> row;
    };

    explicit ChatScreen(const std::shared_ptr<PvPStatus>& pvpStatus);
    // The first stay draws the list; later stays find it drawn.
    void onArrive() override;
    void fillMessageList(rt::Sprite& list);
    std::shared_ptr<ChatSlot> keptOrNewSlot(bool isUser, const MessagePtr& message, const std::string& name,
        const std::string& opponentName, bool isVip, const std::optional<std::string>& fbId,
        const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId);
    void repositionChatElements();
    // Brings the rows' time lines up to the loop's clock, once a second of it while on the stage.
    void refreshTimes();
    std::shared_ptr<rt::TextField> createEmptyMessage();

    std::shared_ptr<PvPStatus> _pvpStatus;
    std::optional<MessageList> _messages;
    std::shared_ptr<ChatStatus> _chatStatus;
    std::shared_ptr<rt::MovieClip> _loadingWheel;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<rt::Sprite> _chatMessageContainer;
    std::shared_ptr<rt::TextField> _emptyMessage;
    bool _isAlreadyDrawn {false};
    bool _hasMoreMessage {false};
    std::vector<std::shared_ptr<ChatElement>> _chatSlots;
    // Each row's top and height from the last layout: rows do not change once built, and
    // measuring them every frame would cost more than the rows drawn.
    std::vector<std::pair<double, double>> _slotExtents;
    int _maxChatSlotHeight {0};
    double _nextTimeRefresh {0};
    // The rows of the last layout by message, and those of the layout under way.
    std::unordered_map<const brim::BrimMessage*, KeptSlot> _keptSlots;
    std::unordered_map<const brim::BrimMessage*, KeptSlot> _nextSlots;
};

} // namespace brimble
