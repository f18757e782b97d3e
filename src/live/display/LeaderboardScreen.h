/*
 * Declares the plain standings page, which joins the mobile screen lifecycle with the leaderboard
 * interface. Its time and view refreshes are empty, so calling them changes nothing; the heading
 * changes through setEvent and the rows through the views from getEntryViews.
 */
#pragma once

#include "live/display/EventListItemView.h"
#include "live/display/ILiveEventLeaderboardScreen.h"
#include "live/display/LeaderboardView.h"
#include "live/display/MobileLiveEventScreen.h"

namespace brimble {

// One tournament's standings under its row: the rows are filled by the controller.
class LeaderboardScreen : public MobileLiveEventScreen, public virtual ILiveEventLeaderboardScreen {
public:
    static constexpr std::string_view CLASS_NAME = "live.screens::LeaderboardScreen";

    static std::shared_ptr<LeaderboardScreen> create();
    ~LeaderboardScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // The pointers are lent by the leaderboard view; ask again after the number of rows changes.
    std::vector<ILeaderboardEntryView*> getEntryViews(int numEntries) override;
    void setEvent(const std::shared_ptr<LiveEvent>& evt) override;
    void updateTime() override { }
    ISignal<>& backClicked() override { return _backClicked; }
    double getScrollerHeight() override;
    void scrollToY(double y) override;
    void updateView() override { }
    void setupScrollController() override;
    void destroy() override;

    // Dereferences the view, so it may be called only once build() has made it.
    LeaderboardView& leaderboardView() { return *_leaderboardView; }
    const std::shared_ptr<rt::DisplayObject>& sprite() const { return _sprite; }

protected:
    LeaderboardScreen();
    void build() override;
    void init() override;
    void setup() override;
    void teardown() override;

private:
    void onBackClicked();

    std::shared_ptr<rt::DisplayObject> _sprite;
    Signal<> _backClicked;
    // Both views are declared after _sprite and are therefore destroyed before the screen lets go
    // of the art they work on.
    std::unique_ptr<LeaderboardView> _leaderboardView;
    std::unique_ptr<EventListItemView> _itemView;
};

} // namespace brimble
