/*
 * Declares a screen that holds a chat view, a statistics view, a comment box and one scroll
 * controller, with a state string naming the current view. Instances come from create, since the
 * constructor is private, and content reaches them afterwards through updateChatScreen and
 * updateStatsScreen. The message rows are built by ChatScreen, which announces a finished layout
 * with CHAT_SCREEN_READY. The class also implements IDestroyable, so leaving for good goes through
 * destroy, apart from the onArrive and onLeave hooks.
 */
#pragma once

#include "async/IDestroyable.h"
#include "logic/vo/WeeklyStats.h"
#include "runtime/display/Sprite.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brim {
class BrimMessage;
}

namespace brimble {

// Names are enough here because the class refers to these types only through shared_ptr or by
// reference. A source file that calls into one of them has to include its header itself.
class ChatScreen;
class ChatScreenCommentBox;
class LoadingOverlay;
class PvPStatus;
class ScrollController;
class StatsScreen;
class User;
struct ScreenRegistry;

// The page of one pairing: a header with a back button and the "messages" and "statistics" tabs
// over one scrolling area, which holds the conversation (with the composer at the foot of the
// screen) or the head-to-head statistics. It lays out, routes taps and scrolls; messages and
// statistics come from the chat controller through the screen manager.
class ChatAndStatsScreen : public Screen, public IDestroyable {
public:
    using MessageList = std::vector<std::shared_ptr<brim::BrimMessage>>;
    // These views point at string literals, so they stay valid for the whole run. The state is
    // kept as text, so a new state must differ from both strings.
    static constexpr std::string_view CHAT_STATE = "ChatState";
    static constexpr std::string_view STAT_STATE = "StatState";
    static constexpr double CHAT_BOX_HEIGHT_COLLAPSED = 100;
    static constexpr double CHAT_BOX_HEIGHT_EXPANDED = 220;
    static constexpr double CHAT_REFRESH_TRIGGER_POSITON = 150;

    // The result is owned by a shared_ptr from the start, as the private constructor rules out an
    // instance on the stack.
    static std::shared_ptr<ChatAndStatsScreen> create(const std::shared_ptr<PvPStatus>& pvpStatus,
        const std::shared_ptr<User>& user, const std::string& additionalContext, const std::string& currentState);
    ~ChatAndStatsScreen() override;
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    // ChatScreen's method of the same name takes the list and hasMore but no scroll argument, so
    // the scroll position is a matter for this class. A caller that wants the newest message in
    // view must pass true, as the default is false.
    void updateChatScreen(const MessageList& messages, bool hasMore, bool scrollToBottom = false);
    void updateStatsScreen(const std::vector<WeeklyStats>& weeks);
    void updateScrollController(bool expanded, int padding = 0);
    void onSendMessage();
    // ChatScreen's method of the same name takes back a message only while it is the last entry
    // and still pending, and returns its text.
    void undoLastMessage();
    void onTabClicked();
    void onBackButtonClick();
    // The screen leaves for good: the chat stops listening to this opponent.
    void destroy() override;

    // These getters return references to the members, not copies. A caller that must keep an
    // object alive beyond the next change of the member has to copy the shared_ptr.
    const std::string& currentState() const { return _currentState; }
    const std::shared_ptr<ChatScreen>& chatScreen() const { return _chatScreen; }
    const std::shared_ptr<StatsScreen>& statsScreen() const { return _statsScreen; }
    const std::shared_ptr<ChatScreenCommentBox>& chatBox() const { return _chatBox; }
    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }
    const std::shared_ptr<rt::Sprite>& scrollableContent() const { return _scrollableContent; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& msgTab() const { return _msgTab; }
    const std::shared_ptr<rt::MovieClip>& statsTab() const { return _statsTab; }
    const std::shared_ptr<rt::DisplayObject>& notice() const { return _notice; }
    const std::shared_ptr<LoadingOverlay>& loadingOverlay() const { return _loadingOverlay; }
    bool shouldDisplayMessages() const { return _shouldDisplayMessages; }
    int keyboardPadding() const { return _keyboardPadding; }
    const std::string& additionalContext() const { return _additionalContext; }

private:
    ChatAndStatsScreen(const std::shared_ptr<PvPStatus>& pvpStatus, const std::shared_ptr<User>& user,
        const std::string& additionalContext, const std::string& currentState);
    void onArrive() override;
    void onLeave() override;
    void setupHeaderTabs();
    void createScrollableContent();
    void createChatContent();
    void createStatsContent();
    void createScrollController();
    void createStatsScrollController();
    void removeScrollController();
    void onScrollPositionChange();
    void onEnterFrame();
    void chatFiltered();
    void opponentIsUnavailable();
    void showLoadingOverlay();
    void removeLoadingOverlay();
    void listenToChatScreen(bool on);

    std::shared_ptr<User> _user;
    std::shared_ptr<PvPStatus> _pvpStatus;
    std::shared_ptr<ScrollController> _scroll;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<ChatScreen> _chatScreen;
    std::shared_ptr<StatsScreen> _statsScreen;
    std::shared_ptr<rt::MovieClip> _msgTab;
    std::shared_ptr<rt::MovieClip> _statsTab;
    std::shared_ptr<ChatScreenCommentBox> _chatBox;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<LoadingOverlay> _loadingOverlay;
    std::shared_ptr<rt::DisplayObject> _notice;
    bool _isChatExpanded {false};
    // The initialiser applies only where the constructor sets no other value; the text is copied
    // out of the view into an owned string.
    std::string _currentState {CHAT_STATE};
    double _scale {1};
    int _keyboardPadding {0};
    bool _isAlreadyDrawn {false};
    bool _updatingChat {false};
    bool _shouldDisplayMessages {true};
    std::string _additionalContext;
    bool _needsToFetchMessage {true};
    bool _left {false};
    // Ids of event registrations, value-initialised until a listener is added. They are separate
    // so that one registration can be ended without touching the others.
    rt::ListenerId _enterFrame {};
    rt::ListenerId _chatReady {};
    rt::ListenerId _showStats {};
    rt::ListenerId _scrollListener {};
    rt::ListenerId _msgTabClick {};
    rt::ListenerId _statsTabClick {};
};

} // namespace brimble
