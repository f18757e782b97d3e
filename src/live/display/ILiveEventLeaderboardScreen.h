/*
 * A standings page as a controller drives it: request the rows, fill them, then place the
 * scroller.
 */
#pragma once

#include "live/display/ILiveEventScreen.h"

#include <vector>

namespace brimble {

class ILeaderboardEntryView;
class LiveEvent;

class ILiveEventLeaderboardScreen : public virtual ILiveEventScreen {
public:
    virtual void setEvent(const std::shared_ptr<LiveEvent>& evt) = 0;
    virtual ISignal<>& backClicked() = 0;
    virtual void updateView() = 0;
    virtual void updateTime() = 0;
    // The number is the new total, not an addition: asking for 10 and then 3 leaves 3 rows.
    virtual std::vector<ILeaderboardEntryView*> getEntryViews(int numEntries) = 0;
    virtual double getScrollerHeight() = 0;
    virtual void scrollToY(double y) = 0;
    virtual void setupScrollController() = 0;
};

} // namespace brimble
