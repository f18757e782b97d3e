/*
 * Shows one opponent's chat and statistics as two tabs that share a header and one scrollable
 * container. The current state decides which page sits in the container, and changing it means
 * rebuilding tabs, content and scrolling in that order. Pages are created when first needed and
 * kept across tab changes, while scroll controllers are thrown away and made anew. Data is
 * requested from the chat controller and comes back through the update functions put into the
 * screen registry. Leaving stops scrolling and frame work but keeps the drawn parts for the next
 * arrival.
 */
#include "ui/screens/chat/ChatAndStatsScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ChatStatus.h"
#include "logic/User.h"
#include "logic/controller/ChatController.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Event.h"
#include "ui/LoadingOverlay.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/chat/ChatScreenCommentBox.h"
#include "ui/chat/ChatSlot.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/chat/ChatScreen.h"
#include "ui/screens/chat/StatsScreen.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Borrowed, and null when there is no game or no controller: look it up for each use and test it.
ChatController* chatController()
{
    IGame* game = IGame::instance();
    return game ? game->chatController().get() : nullptr;
}

void logTimed(bool start, const std::string& name)
{
    if (IGame* game = IGame::instance())
        start ? game->logStartTimedEvent(name) : game->logEndTimedEvent(name);
}

void playClick()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
}

// Any state other than the stats one counts as chat.
const char* timedEventOf(std::string_view state)
{
    return state == ChatAndStatsScreen::STAT_STATE ? "Open Stat Screen" : "Open Chat Screen";
}

} // namespace

std::shared_ptr<ChatAndStatsScreen> ChatAndStatsScreen::create(const std::shared_ptr<PvPStatus>& pvpStatus,
    const std::shared_ptr<User>& user, const std::string& additionalContext, const std::string& currentState)
{
    return std::shared_ptr<ChatAndStatsScreen>(
        new ChatAndStatsScreen(pvpStatus, user, additionalContext, currentState));
}

ChatAndStatsScreen::ChatAndStatsScreen(const std::shared_ptr<PvPStatus>& pvpStatus, const std::shared_ptr<User>& user,
    const std::string& additionalContext, const std::string& currentState)
    : _user(user)
    , _pvpStatus(pvpStatus)
    , _additionalContext(additionalContext)
{
    // An empty state keeps the member's default.
    if (!currentState.empty())
        _currentState = currentState;
    // Starting on the stats tab needs no messages. Going to the chat from there refreshes them in
    // onTabClicked(), so createChatContent() must not ask a second time.
    if (_currentState == STAT_STATE)
        _needsToFetchMessage = false;
}

ChatAndStatsScreen::~ChatAndStatsScreen()
{
    if (_scroll)
        _scroll->removeScrollControll();
}

const rt::ClassInfo& ChatAndStatsScreen::classInfo() const
{
    // Creation through the class has no arguments to give, so the screen must work with a null PvP
    // status and a null user.
    static const rt::ClassInfo& info = declareScreenClass(ScreenRegistry::instance().ChatAndStatsScreen.qualifiedName,
        nullptr, [] { return create(nullptr, nullptr, "", ""); });
    return info;
}

void ChatAndStatsScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(
        registry.ChatAndStatsScreen.qualifiedName, nullptr, [] { return create(nullptr, nullptr, "", ""); });
    auto& slot = registry.ChatAndStatsScreen;
    slot.factory
        = [](const std::shared_ptr<PvPStatus>& pvp, const std::shared_ptr<User>& user, const std::string& context,
              const std::string& state) { return create(pvp, user, context, state); };
    // The registry's callers hold a plain display object; if it is some other screen, the cast
    // gives null and the call is dropped.
    auto chat = [](rt::DisplayObject& screen) { return dynamic_cast<ChatAndStatsScreen*>(&screen); };
    slot.updateChatScreen = [chat](rt::DisplayObject& s, const MessageList& messages, bool hasMore, bool toBottom) {
        if (auto* screen = chat(s))
            screen->updateChatScreen(messages, hasMore, toBottom);
    };
    slot.undoLastMessage = [chat](rt::DisplayObject& s) {
        if (auto* screen = chat(s))
            screen->undoLastMessage();
    };
    slot.updateStatsScreen = [chat](rt::DisplayObject& s, const std::vector<WeeklyStats>& weeks) {
        if (auto* screen = chat(s))
            screen->updateStatsScreen(weeks);
    };
}

void ChatAndStatsScreen::onArrive()
{
    std::weak_ptr<ChatAndStatsScreen> weak = weakSelf(this);
    logTimed(true, "Open Chat Screen");
    auto back = [weak](rt::KeyboardEvent&) {
        auto screen = weak.lock();
        if (!screen)
            return;
        // One press closes an open composer; the next leaves the chat.
        if (screen->_chatBox && screen->_chatBox->putAwayForBackKey())
            return;
        screen->onBackButtonClick();
    };
    // On a later arrival the background, header and tabs are still there. Scrolling and the frame
    // listener were taken down by onLeave(), so the content is laid out again to bring them back.
    if (_isAlreadyDrawn) {
        createScrollableContent();
        _subscriptions.backKey(back);
        return;
    }
    const double width = UIUtils::stageWidth;
    const double height = UIUtils::stageHeight;
    auto background = rt::Shape::create();
    rt::Matrix box;
    box.createGradientBox(width, height);
    background->graphics().beginGradientFill("radial", {0xE9F1F5, 0xDBE8EE}, {1, 1}, {0, 255}, box, "pad");
    background->graphics().drawRect(0, 0, width, height);
    background->graphics().endFill();
    background->setCacheAsBitmap(true);
    addChild(background);

    // A stage twice DEFAULT_WIDTH wide gives 2. The header, the chat page and the comment box use
    // this scale, so it must be set before the content is created.
    _scale = width / UIUtils::DEFAULT_WIDTH;
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    _header->setScaleX(_scale);
    _header->setScaleY(_scale);
    requirePart(_header, "headerText")->setVisible(false);
    addChild(_header);

    _msgTab = SymbolLibrary::instance().createAs<rt::MovieClip>("TabMessages");
    TranslationManager::setText(requirePart<rt::TextField>(_msgTab, "headerText"), "MESSAGE_TAB");
    _msgTab->setX(100);
    _msgTab->setY(15);
    _statsTab = SymbolLibrary::instance().createAs<rt::MovieClip>("TabStatistics");
    TranslationManager::setText(requirePart<rt::TextField>(_statsTab, "headerText"), "STATS_TAB");
    // Measured after the tab's text is set. A message tab 200 wide puts this one at 100 + 200 + 5
    // = 305, in the header's own units, which are scaled with it.
    _statsTab->setX(_msgTab->x() + _msgTab->width() + 5);
    _statsTab->setY(15);
    setupHeaderTabs();
    _header->addChild(_msgTab);
    _header->addChild(_statsTab);

    createScrollableContent();
    requirePart(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto screen = weak.lock())
            screen->onBackButtonClick();
    });
    rt::Multitouch::setInputMode("touchPoint");
    // The content and then the header are added once more, so that the header lies over messages
    // scrolled up beneath it.
    addChild(_scrollableContent);
    addChild(_header);
    _isAlreadyDrawn = true;
    // Comes after the header and content so that it covers the page; the first data to arrive
    // takes it away.
    showLoadingOverlay();
    _subscriptions.backKey(back);
}

void ChatAndStatsScreen::setupHeaderTabs()
{
    // The old handlers go first, otherwise repeated calls would stack them and one tap would
    // switch the tab more than once.
    if (_msgTabClick)
        _msgTab->removeEventListener(_msgTabClick);
    if (_statsTabClick)
        _statsTab->removeEventListener(_statsTabClick);
    _msgTabClick = _statsTabClick = {};
    std::weak_ptr<ChatAndStatsScreen> weak = weakSelf(this);
    auto onTab = [weak](rt::Event& event) {
        if (auto screen = weak.lock()) {
            screen->onTabClicked();
            event.stopPropagation();
        }
    };
    // Frame 2 is the selected look and frame 1 the other. Only the tab that is not selected
    // listens, because onTabClicked() merely toggles and a tap on the open tab would leave it.
    if (_currentState == CHAT_STATE) {
        _msgTab->gotoAndStop(2);
        _statsTab->gotoAndStop(1);
        _statsTabClick = _statsTab->addEventListener(rt::MouseEvent::CLICK, weak, onTab);
    } else {
        _msgTab->gotoAndStop(1);
        _statsTab->gotoAndStop(2);
        _msgTabClick = _msgTab->addEventListener(rt::MouseEvent::CLICK, weak, onTab);
    }
}

// Switches to the other tab, whichever is open. Besides taps it serves the chat's request to show
// the stats.
void ChatAndStatsScreen::onTabClicked()
{
    playClick();
    // The overlay belonged to the page being left; the new page puts up its own if it has to wait.
    removeLoadingOverlay();
    if (_currentState == CHAT_STATE) {
        _currentState = STAT_STATE;
        logTimed(false, "Open Chat Screen");
        logTimed(true, "Open Stat Screen");
    } else {
        // The chat opens with its box collapsed, and createScrollController() takes the box height
        // from this flag.
        _isChatExpanded = false;
        _currentState = CHAT_STATE;
        if (ChatController* chat = chatController())
            chat->refreshMessages(std::nullopt);
        logTimed(false, "Open Stat Screen");
        logTimed(true, "Open Chat Screen");
    }
    // Both calls read _currentState, so they must follow the change.
    setupHeaderTabs();
    createScrollableContent();
}

// Lays the container out for the current state, on first arrival, on return and on a tab change.
// The scroll controller goes first, since it works on the container that is about to be rescaled
// and refilled.
void ChatAndStatsScreen::createScrollableContent()
{
    removeScrollController();
    if (!_scrollableContent) {
        _scrollableContent = rt::Sprite::create();
        addChild(_scrollableContent);
    }
    const double headerHeight = _header ? _header->height() : 0;
    if (_currentState == STAT_STATE) {
        // The stats page is drawn 640 wide and 770 tall and must fit whole under the header, so
        // it takes the smaller of those two fits rather than the screen's own scale, which
        // knows nothing of the header's height.
        const double s = std::min(UIUtils::stageWidth / 640.0, (UIUtils::stageHeight - headerHeight) / 770);
        // On a stage 1280 wide and 1310 high with a header of 155, the fits are 1280 / 640 = 2 and
        // 1155 / 770 = 1.5, so 1.5 is used.
        _scrollableContent->setScaleX(s);
        _scrollableContent->setScaleY(s);
        // The page is only detached, and stays in its member for the next switch.
        if (_chatScreen && _chatScreen->parent().get() == _scrollableContent.get())
            _scrollableContent->removeChild(_chatScreen);
    } else {
        _scrollableContent->setScaleX(_scale);
        _scrollableContent->setScaleY(_scale);
        if (_statsScreen && _statsScreen->parent().get() == _scrollableContent.get())
            _scrollableContent->removeChild(_statsScreen);
    }
    _scrollableContent->setY(headerHeight);
    // A notice belongs to one layout; createChatContent() makes a new one if it is still called
    // for.
    if (_notice) {
        UIUtils::removeFromParent(_notice);
        _notice = nullptr;
    }
    if (_currentState == CHAT_STATE)
        createChatContent();
    else
        createStatsContent();
    if (_statsScreen)
        _statsScreen->cleanupTooltip();
    // Replaced rather than added to, so one frame listener exists at most. The stats page has no
    // message cells to update and goes without.
    if (_enterFrame) {
        removeEventListener(_enterFrame);
        _enterFrame = {};
    }
    if (_chatScreen && _currentState == CHAT_STATE) {
        std::weak_ptr<ChatAndStatsScreen> weak = weakSelf(this);
        _enterFrame = addEventListener(rt::Event::ENTER_FRAME, weak, [weak] {
            if (auto screen = weak.lock())
                screen->onEnterFrame();
        });
    }
}

// Drops the present listeners before adding any, so turning it on twice does not double them.
void ChatAndStatsScreen::listenToChatScreen(bool on)
{
    if (!_chatScreen)
        return;
    if (_chatReady)
        _chatScreen->removeEventListener(_chatReady);
    if (_showStats)
        _chatScreen->removeEventListener(_showStats);
    _chatReady = _showStats = {};
    if (!on)
        return;
    std::weak_ptr<ChatAndStatsScreen> weak = weakSelf(this);
    // The chat's scrolling is built when the page reports itself ready, not while the content is
    // being put together.
    _chatReady = _chatScreen->addEventListener(ChatScreen::CHAT_SCREEN_READY, weak, [weak] {
        if (auto screen = weak.lock())
            screen->createScrollController();
    });
    _showStats = _chatScreen->addEventListener(ChatSlot::SHOW_STATS, weak, [weak](rt::Event& event) {
        auto screen = weak.lock();
        if (!screen || screen->_currentState != CHAT_STATE)
            return;
        // Listening stops before the switch: a second event would otherwise toggle straight back
        // to the chat. createChatContent() starts it again.
        screen->listenToChatScreen(false);
        screen->onTabClicked();
        event.stopPropagation();
    });
}

void ChatAndStatsScreen::createChatContent()
{
    // Made once and kept, so an unsent text can outlast a visit to the stats tab. Its height is
    // given in its own units: a stage 1920 high at scale 2 gives 960.
    if (!_chatBox) {
        std::weak_ptr<ChatAndStatsScreen> weak = weakSelf(this);
        _chatBox = ChatScreenCommentBox::create(
            _pvpStatus,
            [weak](bool expanded, int padding) {
                if (auto screen = weak.lock())
                    screen->updateScrollController(expanded, padding);
            },
            UIUtils::stageHeight / _scale);
        _chatBox->setScaleX(_scale);
        _chatBox->setScaleY(_scale);
        _chatBox->registerSendCallback([weak] {
            if (auto screen = weak.lock())
                screen->onSendMessage();
        });
    }
    if (!_chatScreen)
        _chatScreen = ChatScreen::create(_pvpStatus);
    _scrollableContent->addChild(_chatScreen);
    // The flag stays set until updateChatScreen() has taken a list, so a return before the answer
    // came asks again.
    if (_needsToFetchMessage) {
        showLoadingOverlay();
        if (ChatController* chat = chatController())
            chat->refreshMessages(std::nullopt);
    }
    _chatScreen->displayMessageList();
    listenToChatScreen(true);

    const auto state = _chatBox->getCurrentState();
    IGame* game = IGame::instance();
    const auto user = game ? game->getUser() : nullptr;
    // The player's own filter applies only against random opponents and is tested first, so its
    // notice wins over that of an unavailable opponent. In both cases updateChatScreen() will not
    // pass messages on to the page.
    if (user && user->getIsChatFiltered() && _pvpStatus && _pvpStatus->getIsRandomEncounter()) {
        _shouldDisplayMessages = false;
        chatFiltered();
    } else if (state == "unavailableOpponent") {
        _shouldDisplayMessages = false;
        opponentIsUnavailable();
    } else {
        _shouldDisplayMessages = true;
        // While the overlay is up the box is left off the screen with its text frozen;
        // createScrollController() adds it later.
        if (_loadingOverlay)
            _chatBox->freezeText();
        else
            addChild(_chatBox);
    }
}

void ChatAndStatsScreen::chatFiltered()
{
    auto notice = SymbolLibrary::instance().createAs<rt::MovieClip>("CommentChatFiltered");
    TranslationManager::setText(requirePart<rt::TextField>(notice, "titleTextfield"), "OPPONENT_UNAVAILABLE_TITLE");
    TranslationManager::setText(
        requirePart<rt::TextField>(notice, "descriptionTextfield"), "USER_UNAVAILABLE_DESCRIPTION");
    TranslationManager::setText(
        requirePart<rt::TextField>(notice, "changeSettingsTextfield"), "USER_UNAVAILABLE_CHANGE_SETTINGS");
    notice->setX(20);
    notice->setY(10);
    _scrollableContent->addChild(notice);
    _notice = notice;
}

void ChatAndStatsScreen::opponentIsUnavailable()
{
    auto notice = SymbolLibrary::instance().createAs<rt::MovieClip>("CommentChatOpponentUnavailable");
    TranslationManager::setText(requirePart<rt::TextField>(notice, "titleTextfield"), "OPPONENT_UNAVAILABLE_TITLE");
    std::string text = TranslationManager::getText("OPPONENT_UNAVAILABLE_DESCRIPTION");
    // 14 is the length of the placeholder with its braces. Only the first one is replaced, by an
    // empty name if there is no PvP status; a translation without it is shown as it is.
    if (auto at = text.find("{opponentName}"); at != std::string::npos)
        text.replace(at, 14, _pvpStatus ? _pvpStatus->getOpponentName() : std::string());
    // The name is the opponent's own text: it is set as plain text, never read as markup.
    FontManager::setFormatedText(requirePart<rt::TextField>(notice, "descriptionTextfield"), text);
    notice->setX(20);
    notice->setY(10);
    _scrollableContent->addChild(notice);
    _notice = notice;
}

void ChatAndStatsScreen::createStatsContent()
{
    // The comment box is a child of the screen, not of the container, so swapping pages does not
    // remove it.
    if (_chatBox && _chatBox->parent().get() == this)
        removeChild(_chatBox);
    // The stats are requested once, along with the page; later switches show the same page again.
    if (!_statsScreen) {
        _statsScreen = StatsScreen::create(_pvpStatus, _user);
        if (ChatController* chat = chatController())
            chat->getStats(_pvpStatus);
        showLoadingOverlay();
    }
    _scrollableContent->addChild(_statsScreen);
    // Off the stage, the next arrival lays the page out again and builds the scrolling then.
    if (_statsScreen->stage())
        createStatsScrollController();
    // A ready event from the hidden chat would otherwise replace the stats scrolling with the
    // chat's.
    listenToChatScreen(false);
}

// Builds scrolling for the space between the header and the comment box. It runs again whenever
// the box grows, shrinks or moves with the keyboard.
void ChatAndStatsScreen::createScrollController()
{
    removeScrollController();
    _scroll = ScrollController::create();
    _scroll->horizontalScrollingEnabled = false;
    const double h = _isChatExpanded ? CHAT_BOX_HEIGHT_EXPANDED : CHAT_BOX_HEIGHT_COLLAPSED;
    const double top = _header ? _header->height() : 0;
    // With a stage of 1920, a scale of 2, a box 100 high and a keyboard padding of 600, the bottom
    // is 1920 - (600 + 200) = 1120. The padding is already in stage units, the box height is not.
    const double bottom = UIUtils::stageHeight - (_keyboardPadding + h * _scale);
    rt::Rectangle viewport(0, top, UIUtils::stageWidth, bottom - top);
    std::weak_ptr<ChatAndStatsScreen> weak = weakSelf(this);
    _scrollListener = _scroll->addEventListener(ScrollController::SCROLL_POSITION_CHANGE, weak, [weak] {
        if (auto screen = weak.lock())
            screen->onScrollPositionChange();
    });
    _scroll->addScrollControll(_scrollableContent, weakSelf(this).lock(), viewport, std::nullopt, -1);
    // A list that fits the viewport stays at the top; a longer one starts at its end.
    if (_currentState == CHAT_STATE && _chatScreen
        && _chatScreen->height() * UIUtils::stageHeight / UIUtils::DEFAULT_HEIGHT > viewport.height)
        _scroll->scrollToBottom(false);
    if (_chatBox) {
        // Added after the content so that the box lies over the messages, then told that it is in
        // place.
        addChild(_chatBox);
        _chatBox->dispatchEvent(ChatScreenCommentBox::CHAT_BOX_READY);
    }
}

void ChatAndStatsScreen::createStatsScrollController()
{
    removeScrollController();
    _scroll = ScrollController::create();
    _scroll->horizontalScrollingEnabled = false;
    const double top = _header ? _header->height() : 0;
    // Keeps 25 free at the bottom: a stage of 1920 under a header of 160 leaves 1735. No position
    // listener is needed, as the stats page fetches nothing on scrolling.
    rt::Rectangle viewport(0, top, UIUtils::stageWidth, UIUtils::stageHeight - 25 - top);
    _scroll->addScrollControll(_scrollableContent, weakSelf(this).lock(), viewport, std::nullopt, -1);
}

void ChatAndStatsScreen::removeScrollController()
{
    // Having nothing to remove is normal: each builder calls this first, and so does onLeave().
    if (!_scroll)
        return;
    if (_scrollListener)
        _scroll->removeEventListener(_scrollListener);
    _scrollListener = {};
    _scroll->removeScrollControll();
    _scroll = nullptr;
}

// Called back by the comment box. The viewport is given when scrolling is set up, so a new box
// height or keyboard position means building it again.
void ChatAndStatsScreen::updateScrollController(bool expanded, int padding)
{
    if (_currentState != CHAT_STATE)
        return;
    _isChatExpanded = expanded;
    // The box reports an upward shift as a negative number in its own units: -300 at scale 2
    // becomes 600 stage units to keep free.
    _keyboardPadding = static_cast<int>(-padding * _scale);
    createScrollController();
}

void ChatAndStatsScreen::onScrollPositionChange()
{
    if (_currentState != CHAT_STATE || !_scroll || !_chatScreen)
        return;
    // Position changes come in quick succession near the top, so _updatingChat holds back further
    // requests until updateChatScreen() has taken the answer.
    if (_scroll->scrollPosition().y < CHAT_REFRESH_TRIGGER_POSITON && _chatScreen->hasMoreMessage() && !_updatingChat) {
        _updatingChat = true;
        if (ChatController* chat = chatController())
            chat->fetchOldMessage();
    }
}

void ChatAndStatsScreen::onEnterFrame()
{
    if (!_chatScreen || !_scrollableContent)
        return;
    // Without a scroll rectangle there is no visible range yet. Otherwise its top and bottom, cut
    // to whole numbers, tell the page which cells to keep up: y 350.6 and height 800 give 350 to
    // 1150.
    const auto& rect = _scrollableContent->scrollRect();
    if (!rect)
        return;
    _chatScreen->updateVisibleCells(static_cast<int>(rect->y), static_cast<int>(rect->y + rect->height));
}

void ChatAndStatsScreen::onSendMessage()
{
    if (!_chatBox || !_chatScreen)
        return;
    // Text and state are read before the box is reset further down.
    const std::string text = _chatBox->getMessage().value_or("");
    const std::string state = _chatBox->getCurrentState().value_or("");
    if (ChatController* chat = chatController()) {
        // A message that carries a context goes out as \"quiz\"; an empty context is sent as no
        // value, with the kind \"chat\".
        const std::optional<std::string> context
            = _additionalContext.empty() ? std::nullopt : std::optional<std::string>(_additionalContext);
        chat->sendMessage(_pvpStatus, text, state, context, _additionalContext.empty() ? "chat" : "quiz");
    }
    if (_pvpStatus && _pvpStatus->getChatStatus())
        _pvpStatus->getChatStatus()->updateChatSendNextMessageTimestamp();
    // Shown at once without waiting for an answer; undoLastMessage() can take it back.
    _chatScreen->createFakeMessage(text, _additionalContext);
    _chatBox->resetMessage();
    _chatBox->updateCommentState();
    // Sending puts the box back to its collapsed height with no keyboard padding, and rebuilds the
    // scrolling to match.
    updateScrollController(false, 0);
    // The context goes with one message only. It is cleared last because both the send and the
    // local copy use it.
    _additionalContext.clear();
}

void ChatAndStatsScreen::undoLastMessage()
{
    if (!_chatScreen)
        return;
    // The withdrawn text goes back into the box so that the player need not type it again; with
    // nothing to undo the box is left alone.
    if (auto text = _chatScreen->undoLastMessage(); text && _chatBox)
        _chatBox->restoreMessage(*text);
}

void ChatAndStatsScreen::updateChatScreen(const MessageList& messages, bool hasMore, bool scrollToBottom)
{
    // A list that arrives while the stats tab is open is ignored, since the chat page is then
    // detached.
    if (!_chatScreen || !_scrollableContent || _chatScreen->parent().get() != _scrollableContent.get())
        return;
    removeLoadingOverlay();
    if (_shouldDisplayMessages) {
        // Measured before and after the update to hold the player's place. If older messages raise
        // the content from 2000 to 2600, scrolling to 600 brings the formerly first message to the
        // top instead of jumping to the oldest.
        std::optional<rt::Rectangle> old = _scroll ? _scroll->contentBounds() : std::nullopt;
        _chatScreen->updateChatScreen(messages, hasMore);
        std::optional<rt::Rectangle> now = _scroll ? _scroll->contentBounds() : std::nullopt;
        if (!scrollToBottom && old && now)
            _scroll->scrollTo(rt::Point(0, now->height - old->height), false);
    }
    _updatingChat = false;
    _needsToFetchMessage = false;
    if (_chatBox) {
        // Undoes the hiding done by showLoadingOverlay().
        _chatBox->setVisible(true);
        _chatBox->checkExpansion(false);
    }
}

void ChatAndStatsScreen::updateStatsScreen(const std::vector<WeeklyStats>& weeks)
{
    if (!_statsScreen)
        return;
    removeLoadingOverlay();
    _statsScreen->update(weeks);
    // The page takes its new figures even while hidden, but scrolling is rebuilt only on its own
    // tab, or it would replace the chat's.
    if (_currentState == STAT_STATE)
        createStatsScrollController();
}

void ChatAndStatsScreen::showLoadingOverlay()
{
    const double headerHeight = _header ? _header->height() : 0;
    if (!_loadingOverlay) {
        _loadingOverlay = LoadingOverlay::create(UIUtils::stageWidth, UIUtils::stageHeight - headerHeight, _scale);
        _loadingOverlay->setY(headerHeight);
    }
    // Hidden rather than removed, so updateChatScreen() has only to make it visible again.
    if (_chatBox && _chatBox->parent().get() == this)
        _chatBox->setVisible(false);
    // Added on each call, even when the overlay exists, so that it comes to lie above content
    // added since.
    addChild(_loadingOverlay);
}

void ChatAndStatsScreen::removeLoadingOverlay()
{
    if (!_loadingOverlay)
        return;
    UIUtils::removeFromParent(_loadingOverlay);
    _loadingOverlay = nullptr;
}

void ChatAndStatsScreen::onBackButtonClick()
{
    playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
    destroy();
}

void ChatAndStatsScreen::destroy()
{
    // The chat is left once per screen object, however often this is called.
    if (_left)
        return;
    _left = true;
    // The opponent's id is passed as an empty string when there is no PvP status or it has no id.
    if (ChatController* chat = chatController())
        chat->leaveChat(_pvpStatus ? _pvpStatus->getOpponentBrimId().value_or("") : std::string());
}

// Stops what runs while the screen is away but leaves the drawn parts and pages in place;
// onArrive() relies on finding them.
void ChatAndStatsScreen::onLeave()
{
    logTimed(false, timedEventOf(_currentState));
    removeScrollController();
    if (_enterFrame) {
        removeEventListener(_enterFrame);
        _enterFrame = {};
    }
}

} // namespace brimble
