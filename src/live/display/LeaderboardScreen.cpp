/*
 * Shows an event's heading row above its standings and passes requests for rows, height and
 * scrolling on to a LeaderboardView. The art and both views exist once create() returns, so rows
 * can be requested before the screen is on the stage.
 */
#include "live/display/LeaderboardScreen.h"

#include "live/BBLiveManager.h"
#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"

namespace brimble {

std::shared_ptr<LeaderboardScreen> LeaderboardScreen::create()
{
    // The constructor is protected, so make_shared cannot be used. A shared_ptr must own the
    // screen before the lifecycle is attached, because build() takes a weak reference to it.
    std::shared_ptr<LeaderboardScreen> screen(new LeaderboardScreen());
    screen->attachLifecycle();
    return screen;
}

const rt::ClassInfo& LeaderboardScreen::classInfo() const
{
    static const rt::ClassInfo& info = registerLiveClass(CLASS_NAME, [] { return create(); });
    return info;
}

LeaderboardScreen::LeaderboardScreen()
{
}

void LeaderboardScreen::build()
{
    _sprite = LiveArt::create("LeaderboardScreenSprite");
    addChild(_sprite);
    _leaderboardView = std::make_unique<LeaderboardView>(
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(_sprite), requirePart(_sprite, "_scrollContainer"));
    // With false the heading row takes no taps, unlike the rows of the events list.
    _itemView = std::make_unique<EventListItemView>(requirePart(_sprite, "_event"), false);
    // The weak reference keeps the button from holding its own screen alive, and the bare this in
    // the lambda relies on it.
    auto self = weakSelf(this);
    requirePart(_sprite, "_backButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] { onBackClicked(); });
}

LeaderboardScreen::~LeaderboardScreen()
{
    // Runs this class's own teardown while the views still exist, since members go only after this
    // body. It can follow an earlier teardown, so removing the scroll control has to bear
    // repetition.
    teardown();
}

void LeaderboardScreen::init()
{
    scaleSprite(_sprite);
    centerX(_sprite);
}

void LeaderboardScreen::setup()
{
    routeBackKey(requirePart(_sprite, "_backButton"));
}

void LeaderboardScreen::teardown()
{
    _leaderboardView->removeScrollControl();
}

void LeaderboardScreen::destroy()
{
    _itemView->dispose();
    MobileLiveEventScreen::destroy();
}

void LeaderboardScreen::onBackClicked()
{
    // Without a current manager the press does nothing.
    if (auto* manager = BBLiveManager::current())
        manager->showLiveEventsList();
}

void LeaderboardScreen::setEvent(const std::shared_ptr<LiveEvent>& evt)
{
    // Null is ignored, so the heading keeps the event it showed before.
    if (evt)
        _itemView->setEvent(evt);
}

std::vector<ILeaderboardEntryView*> LeaderboardScreen::getEntryViews(int numEntries)
{
    return _leaderboardView->getEntrySprites(numEntries);
}

double LeaderboardScreen::getScrollerHeight()
{
    return _leaderboardView->getHeight();
}

void LeaderboardScreen::scrollToY(double y)
{
    _leaderboardView->scrollToY(y);
}

void LeaderboardScreen::setupScrollController()
{
    _leaderboardView->setupScrollController();
}

} // namespace brimble
