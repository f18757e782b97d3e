/*
 * Shows one live event and reports taps on back, play and leaderboard as signals. build() creates
 * the art, the ticket meter and the listeners; setEvent() stores the event and redraws it all
 * through updateEventDisplay(). updateTimeDisplay() rewrites just the name and time line, so the
 * clock can be kept current without a full redraw. The art is reused from one event to the next,
 * which is why each part that may be hidden is also shown again.
 */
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
    // Follows construction because build() takes a weak handle to the screen, which needs a
    // shared_ptr that owns it.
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
    // Until this line has run, ticketView() returns null.
    _ticketView = std::make_unique<TicketView>(requirePart(_sprite, "_ticketMeter"));
    auto self = weakSelf(this);
    requirePart(_sprite, "_backButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _onBackClicked.dispatch();
    });
    requirePart(_sprite, "_content._leaderboardButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _onLeaderboardClicked.dispatch();
    });
    requirePart(_sprite, "_content._playButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _onPlayClicked.dispatch();
    });
}

EventDetailsScreen::~EventDetailsScreen() = default;

void EventDetailsScreen::init()
{
    scaleSprite(_sprite);
    centerX(_sprite);
}

void EventDetailsScreen::setup()
{
    routeBackKey(requirePart(_sprite, "_backButton"));
}

void EventDetailsScreen::destroy()
{
    // Details destroyed while shown stop answering the back key at once, not when they leave.
    _subscriptions.release();
    _onBackClicked.removeAll();
    _onLeaderboardClicked.removeAll();
    _onPlayClicked.removeAll();
    // Used without a check, so destroy() relies on build() having run.
    _ticketView->destroy();
    MobileLiveEventScreen::destroy();
}

void EventDetailsScreen::setEvent(const std::shared_ptr<LiveEvent>& evt)
{
    // The event is shared, not copied: if it changes later, a call to updateEventDisplay() is
    // enough to show the new state.
    _event = evt;
    updateEventDisplay();
}

void EventDetailsScreen::updateEventDisplay()
{
    // Without an event both parts are hidden, since they would otherwise go on showing the
    // previous one.
    if (!_event) {
        LiveArt::setVisible(_sprite, "_eventTitle", false);
        LiveArt::setVisible(_sprite, "_content", false);
        return;
    }
    auto title = requirePart<rt::TextField>(_sprite, "_eventTitle");
    // An earlier call without an event may have hidden the title.
    title->setVisible(true);
    title->setText(_event->name());
    // Comes after setText(), because the fit depends on the width of this very name.
    UIUtils::reduceFontSizeIfWidthTooBig(title, 5);
    LiveArt::setVisible(_sprite, "_content", true);
    updateTimeDisplay();
    LiveArt::setText(_sprite, "_content._eventDescription", _event->description());
    // Play and its entry cost belong to a running event; in any other state both are hidden.
    const bool current = _event->getState() == LiveEvent::STATE_CURRENT;
    LiveArt::setVisible(_sprite, "_content._playButton", current);
    LiveArt::setVisible(_sprite, "_content._entryCost", current);
    if (_event->myRank() == -1) {
        LiveArt::setText(
            _sprite, "_content._rankText", current ? "No ranking yet - play now!" : "Event not started yet");
        LiveArt::setVisible(_sprite, "_content._leaderboardButton", false);
    } else {
        // Rank 7 among 120 players reads "Your rank: 7/120".
        LiveArt::setText(_sprite, "_content._rankText",
            "Your rank: " + rt::numberToString(_event->myRank()) + "/" + rt::numberToString(_event->numPlayers()));
        // The button may still be hidden from an event without a rank.
        LiveArt::setVisible(_sprite, "_content._leaderboardButton", true);
    }
}

void EventDetailsScreen::updateTimeDisplay()
{
    // Nothing to write without an event; updateEventDisplay() keeps the content hidden in that
    // case.
    if (!_event)
        return;
    LiveArt::setText(_sprite, "_content._eventName", _event->name());
    LiveArt::setText(_sprite, "_content._timeText", LiveEventViewController::getTimeDescription(*_event));
}

} // namespace brimble
