#include "live/display/LeaderboardScreen.h"

#include "live/BBLiveManager.h"
#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"

namespace brimble {

std::shared_ptr<LeaderboardScreen> LeaderboardScreen::create()
{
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
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(_sprite), LiveArt::part(_sprite, "_scrollContainer"));
    _itemView = std::make_unique<EventListItemView>(LiveArt::part(_sprite, "_event"), false);
}

LeaderboardScreen::~LeaderboardScreen() { teardown(); }

void LeaderboardScreen::init()
{
    scaleSprite(_sprite);
    centerX(_sprite);
}

void LeaderboardScreen::setup()
{
    if (auto back = LiveArt::part(_sprite, "_backButton"); back && !_backClick)
        _backClick = back->addEventListener(rt::MouseEvent::CLICK, [this] { onBackClicked(); });
    routeBackKey(LiveArt::part(_sprite, "_backButton"));
}

void LeaderboardScreen::teardown()
{
    if (auto back = LiveArt::part(_sprite, "_backButton"); back && _backClick)
        back->removeEventListener(_backClick);
    _backClick = 0;
    _leaderboardView->removeScrollControl();
    releaseBackKey();
}

void LeaderboardScreen::destroy()
{
    _itemView->dispose();
    MobileLiveEventScreen::destroy();
}

void LeaderboardScreen::onBackClicked()
{
    if (auto* manager = BBLiveManager::current())
        manager->showLiveEventsList();
}

void LeaderboardScreen::setEvent(const std::shared_ptr<LiveEvent>& evt)
{
    if (evt)
        _itemView->setEvent(evt);
}

std::vector<ILeaderboardEntryView*> LeaderboardScreen::getEntryViews(int numEntries)
{
    return _leaderboardView->getEntrySprites(numEntries);
}

double LeaderboardScreen::getScrollerHeight() { return _leaderboardView->getHeight(); }

void LeaderboardScreen::scrollToY(double y) { _leaderboardView->scrollToY(y); }

void LeaderboardScreen::setupScrollController() { _leaderboardView->setupScrollController(); }

} // namespace brimble
