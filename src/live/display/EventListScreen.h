/*
 * Declares the screen that turns a list of events into one row view each and reports back and row
 * clicks through two signals. The base class's lifecycle hooks, overridden here, build and clear
 * its contents. The screen owns the rows, the ticket meter and the profile view, so the raw
 * pointers it hands out last only as long as it keeps those views.
 */
#pragma once

#include "live/display/EventListItemView.h"
#include "live/display/EventListProfileView.h"
#include "live/display/IEventListScreen.h"
#include "live/display/MobileLiveEventScreen.h"
#include "live/display/TicketView.h"

#include <vector>

namespace brimble {

class ScrollController;

// The first screen of the live mode: the player's standing, the ticket meter and one row per
// event, scrolled vertically. Rows exist only while the screen is set up.
class EventListScreen : public MobileLiveEventScreen, public virtual IEventListScreen {
public:
    // Row i stands at y = 95 * i: three events give rows at 0, 95 and 190.
    static constexpr double ROW_PITCH = 95;
    static constexpr std::string_view CLASS_NAME = "live.screens::EventListScreen";

    static std::shared_ptr<EventListScreen> create();
    ~EventListScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // May be called before the screen is on the stage: the rows are made then too, but there is no
    // scroll controller yet.
    void setData(const std::vector<std::shared_ptr<LiveEvent>>& events) override;
    ISignal<>& onBackClicked() override { return _onBackClicked; }
    ISignal<std::shared_ptr<LiveEvent>>& onEventClicked() override { return _onEventClicked; }
    ITicketView* ticketView() override { return _ticketView.get(); }
    IEventListProfileView* profileView() override { return _profileView.get(); }
    void destroy() override;

    const std::vector<std::unique_ptr<EventListItemView>>& itemViews() const { return _itemViews; }
    const std::shared_ptr<rt::DisplayObject>& sprite() const { return _sprite; }
    // Null before set-up and after removal from the stage. Each set-up makes a new one, so callers
    // should not hold on to it.
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }

protected:
    EventListScreen();
    void init() override;
    void setup() override;
    void teardown() override;

    void build() override;

private:
    // Rows are added and removed at the end, so going from three events to one keeps the first
    // view object.
    void addItemView();
    void removeItemView();
    void updateScrollController();
    void eventClicked(EventListItemView* view);

    std::vector<std::unique_ptr<EventListItemView>> _itemViews;
    std::shared_ptr<rt::DisplayObject> _sprite;
    std::shared_ptr<ScrollController> _scrollController;
    std::shared_ptr<rt::Sprite> _scrollContainer;
    Signal<> _onBackClicked;
    Signal<std::shared_ptr<LiveEvent>> _onEventClicked;
    std::unique_ptr<TicketView> _ticketView;
    std::unique_ptr<EventListProfileView> _profileView;
};

} // namespace brimble
