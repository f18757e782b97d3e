#include "live/display/EventListScreen.h"

#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

#include <cmath>

namespace brimble {

std::shared_ptr<EventListScreen> EventListScreen::create()
{
    std::shared_ptr<EventListScreen> screen(new EventListScreen());
    screen->attachLifecycle();
    return screen;
}

const rt::ClassInfo& EventListScreen::classInfo() const
{
    static const rt::ClassInfo& info = registerLiveClass(CLASS_NAME, [] { return create(); });
    return info;
}

EventListScreen::EventListScreen() = default;

EventListScreen::~EventListScreen()
{
    while (!_itemViews.empty())
        removeItemView();
    if (_scrollController)
        _scrollController->removeScrollControll();
}

void EventListScreen::build()
{
    _sprite = LiveArt::create("LiveEventListScreenSprite");
    addChild(_sprite);
    auto meter = requirePart(_sprite, "_ticketMeter");
    _ticketView = std::make_unique<TicketView>(meter);
    _scrollContainer = rt::Sprite::create();
    _scrollContainer->setX(13);
    // In the art's own units: the art is scaled to the stage as a whole.
    _scrollContainer->setY(meter->y() + meter->height() + 15);
    if (auto art = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(_sprite))
        art->addChildAt(_scrollContainer, 0);
    _profileView = std::make_unique<EventListProfileView>(requirePart(_sprite, "_levelAndXP"));
    auto self = weakSelf(this);
    requirePart(_sprite, "_backButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _onBackClicked.dispatch();
    });
}

// The art, rows included, is scaled to the stage as the other live screens' are: at scale 1 it
// would fill only the design width, some 60 % of a wide phone's screen.
void EventListScreen::init()
{
    scaleSprite(_sprite);
}

void EventListScreen::setup()
{
    if (!_scrollController) {
        _scrollController = ScrollController::create();
        _scrollController->horizontalScrollingEnabled = false;
        _scrollController->addScrollControll(
            _scrollContainer, std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()));
    }
    routeBackKey(requirePart(_sprite, "_backButton"));
}

void EventListScreen::teardown()
{
    if (_scrollController) {
        _scrollController->removeScrollControll();
        _scrollController = nullptr;
    }
    while (!_itemViews.empty())
        removeItemView();
}

void EventListScreen::destroy()
{
    teardown();
    // A list destroyed while shown stops answering the back key at once, not when it leaves.
    _subscriptions.release();
    _ticketView->destroy();
    MobileLiveEventScreen::destroy();
}

void EventListScreen::setData(const std::vector<std::shared_ptr<LiveEvent>>& events)
{
    while (_itemViews.size() < events.size())
        addItemView();
    while (_itemViews.size() > events.size())
        removeItemView();
    if (isActive())
        updateScrollController();
    for (std::size_t i = 0; i < events.size(); ++i)
        _itemViews[i]->setEvent(events[i]);
}

void EventListScreen::addItemView()
{
    auto row = LiveArt::create("LiveEventListItemSprite");
    auto view = std::make_unique<EventListItemView>(row);
    row->setY(ROW_PITCH * static_cast<double>(_itemViews.size()));
    _scrollContainer->addChild(row);
    EventListItemView* raw = view.get();
    view->addEventListener(rt::MouseEvent::CLICK, std::weak_ptr<rt::DisplayObject>(sharedDisplayObject()),
        [this, raw] { eventClicked(raw); });
    _itemViews.push_back(std::move(view));
}

void EventListScreen::removeItemView()
{
    auto view = std::move(_itemViews.back());
    _itemViews.pop_back();
    if (auto row = view->sprite(); row && row->parent())
        row->parent()->removeChild(row);
    view->dispose();
}

void EventListScreen::updateScrollController()
{
    if (!_scrollController || !isActive())
        return;
    _scrollController->removeScrollControll();
    rt::Rectangle content = _scrollContainer->getBounds(_scrollContainer.get());
    const double top = _sprite->y() + _scrollContainer->y() * _sprite->scaleY();
    rt::Rectangle viewport(0, top, UIUtils::stageWidth, UIUtils::stageHeight - top);
    _scrollController->addScrollControll(_scrollContainer, stage(), viewport, content);
    _scrollController->setContentRect(_scrollController->contentBounds(), false);
}

void EventListScreen::eventClicked(EventListItemView* view)
{
    if (!view || !view->event())
        return;
    // Held here: the next screen may take this list, and the row with its event, off the stage
    // while the click is still being handled.
    const std::shared_ptr<LiveEvent> event = view->event();
    _onEventClicked.dispatch(event);
}

} // namespace brimble
