#include "live/display/EventDetailsScreen.h"

#include "live/controller/LiveEventViewController.h"
#include "live/display/LiveArt.h"
#include "live/logic/model/LiveEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<EventDetailsScreen> EventDetailsScreen::create()
{
    std::shared_ptr<EventDetailsScreen> screen(new EventDetailsScreen());
    screen->attachLifecycle();
    return screen;
}

const rt::ClassInfo& EventDetailsScreen::classInfo() const
{
    static const rt::ClassInfo& info = registerLiveClass(CLASS_NAME, [] { return create(); });
    return info;
}

EventDetailsScreen::EventDetailsScreen()
{
}

void EventDetailsScreen::build()
{
    _sprite = LiveArt::create("EventDetailsSprite");
    addChild(_sprite);
    _ticketView = std::make_unique<TicketView>(LiveArt::part(_sprite, "_ticketMeter"));
}

EventDetailsScreen::~EventDetailsScreen() { teardown(); }

void EventDetailsScreen::init()
{
    scaleSprite(_sprite);
    centerX(_sprite);
}

void EventDetailsScreen::setup()
{
    teardown();
    auto wire = [this](std::string_view path, Signal<>& signal) {
        if (auto button = LiveArt::part(_sprite, path))
            _clicks.emplace_back(button, button->addEventListener(rt::MouseEvent::CLICK, [&signal] { signal.dispatch(); }));
    };
    wire("_backButton", _onBackClicked);
    wire("_content._leaderboardButton", _onLeaderboardClicked);
    wire("_content._playButton", _onPlayClicked);
    routeBackKey(LiveArt::part(_sprite, "_backButton"));
}

void EventDetailsScreen::teardown()
{
    for (auto& [button, id] : _clicks)
        button->removeEventListener(id);
    _clicks.clear();
    releaseBackKey();
}

void EventDetailsScreen::destroy()
{
    teardown();
    _onBackClicked.removeAll();
    _onLeaderboardClicked.removeAll();
    _onPlayClicked.removeAll();
    _ticketView->destroy();
    MobileLiveEventScreen::destroy();
}

void EventDetailsScreen::setEvent(const std::shared_ptr<LiveEvent>& evt)
{
    _event = evt;
    updateEventDisplay();
}

void EventDetailsScreen::updateEventDisplay()
{
    if (!_event) {
        LiveArt::setVisible(_sprite, "_eventTitle", false);
        LiveArt::setVisible(_sprite, "_content", false);
        return;
    }
    if (auto title = LiveArt::field(_sprite, "_eventTitle")) {
        title->setVisible(true);
        title->setText(_event->name());
        UIUtils::reduceFontSizeIfWidthTooBig(title, 5);
    }
    LiveArt::setVisible(_sprite, "_content", true);
    updateTimeDisplay();
    LiveArt::setText(_sprite, "_content._eventDescription", _event->description());
    const bool current = _event->getState() == LiveEvent::STATE_CURRENT;
    LiveArt::setVisible(_sprite, "_content._playButton", current);
    LiveArt::setVisible(_sprite, "_content._entryCost", current);
    if (_event->myRank() == -1) {
        LiveArt::setText(_sprite, "_content._rankText", current ? "No ranking yet - play now!" : "Event not started yet");
        LiveArt::setVisible(_sprite, "_content._leaderboardButton", false);
    } else {
        LiveArt::setText(_sprite, "_content._rankText",
            "Your rank: " + rt::numberToString(_event->myRank()) + "/" + rt::numberToString(_event->numPlayers()));
        LiveArt::setVisible(_sprite, "_content._leaderboardButton", true);
    }
}

void EventDetailsScreen::updateTimeDisplay()
{
    if (!_event)
        return;
    LiveArt::setText(_sprite, "_content._eventName", _event->name());
    LiveArt::setText(_sprite, "_content._timeText", LiveEventViewController::getTimeDescription(*_event));
}

} // namespace brimble
