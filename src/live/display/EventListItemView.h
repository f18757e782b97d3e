#pragma once

#include "live/controller/LiveEventTimeWatcher.h"
#include "runtime/geom/ColorTransform.h"
#include "ui/generic/Subscriptions.h"

namespace rt {
class DisplayObject;
}

namespace brimble {

// One row of the live event list: the event's name and time, and by its phase a go button, a
// waiting note, a collect or a view button, on a background that turns yellow while it runs. It
// redraws itself on its own timer. A click on a row with buttons is dispatched again by the view,
// so that listeners see the view as the target; a row without them is a heading and takes no tap.
class EventListItemView : public LiveEventTimeWatcher {
public:
    static constexpr std::uint32_t COLOR_CURRENT = 0xF9DF6D;
    static constexpr std::uint32_t COLOR_OTHER = 0xFFFFFF;

    explicit EventListItemView(std::shared_ptr<rt::DisplayObject> spr, bool showButtons = true);
    ~EventListItemView() override;

    const std::shared_ptr<rt::DisplayObject>& sprite() const { return _sprite; }
    void setEvent(const std::shared_ptr<LiveEvent>& value) override;
    void dispose() override;

protected:
    void onUpdateTime() override;

private:
    void listenToClicks(bool on);

    bool _showButtons {true};
    std::shared_ptr<rt::DisplayObject> _sprite;
    rt::ColorTransform _colorTransform;
    // The row's tap, while it shows an event.
    Subscriptions _click;
};

} // namespace brimble
