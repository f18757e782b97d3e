/*
 * Draws one row of the event list and passes taps on its art on as clicks of the view itself.
 * setEvent() hands the event to the time watcher, writes the name and draws the row;
 * onUpdateTime() then picks the button or note for the event's phase anew on each call.
 */
#include "live/display/EventListItemView.h"

#include "live/controller/LiveEventViewController.h"
#include "live/display/LiveArt.h"
#include "live/logic/model/LiveEvent.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MouseEvent.h"
#include "ui/generic/Screen.h"

namespace brimble {

EventListItemView::EventListItemView(std::shared_ptr<rt::DisplayObject> spr, bool showButtons)
    : _showButtons(showButtons)
    , _sprite(std::move(spr))
{
    LiveArt::setVisible(_sprite, "_waitingText", false);
}

EventListItemView::~EventListItemView() = default;

void EventListItemView::setEvent(const std::shared_ptr<LiveEvent>& value)
{
    // The base goes first, because onUpdateTime() below reads the event from _event.
    LiveEventTimeWatcher::setEvent(value);
    if (value) {
        LiveArt::setText(_sprite, "_playlistName", value->name());
        listenToClicks(true);
        onUpdateTime();
    } else {
        listenToClicks(false);
    }
}

void EventListItemView::listenToClicks(bool on)
{
    // Released on every call, so a row given a second event still answers a tap once, not twice.
    _click.release();
    if (!_sprite)
        return;
    // A row without buttons only names the event above its leaderboard; nothing there follows a tap
    // on it, so it takes none.
    if (on && _showButtons)
        _click.click(_sprite, [this] { dispatchEvent(rt::MouseEvent::CLICK); });
}

void EventListItemView::dispose()
{
    listenToClicks(false);
    LiveEventTimeWatcher::dispose();
}

void EventListItemView::onUpdateTime()
{
    if (!_event)
        return;
    LiveArt::setText(_sprite, "_timeText", LiveEventViewController::getTimeDescription(*_event));
    // All four are hidden first, so that nothing of an earlier phase stays when the event moves
    // on.
    for (auto name : {"_collectButton", "_goButton", "_waitingText", "_viewButton"})
        LiveArt::setVisible(_sprite, name, false);
    if (_showButtons) {
        if (_event->getState() == LiveEvent::STATE_CURRENT) {
            _colorTransform.setColor(COLOR_CURRENT);
            LiveArt::setVisible(_sprite, "_goButton", true);
        } else {
            _colorTransform.setColor(COLOR_OTHER);
        }
        // An ended event shows the waiting note until it is complete. After that it offers collect
        // if a reward is to be claimed or is due, and view otherwise.
        if (_event->isEnded()) {
            if (_event->isComplete())
                LiveArt::setVisible(_sprite,
                    _event->shouldClaimReward() || _event->willIGetReward() ? "_collectButton" : "_viewButton", true);
            else
                LiveArt::setVisible(_sprite, "_waitingText", true);
        }
    }
    // Applied on each pass; a row without buttons never sets a colour and keeps the transform's
    // initial one.
    Screen::requirePart(_sprite, "_bg")->setColorTransform(_colorTransform);
}

} // namespace brimble
