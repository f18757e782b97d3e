/*
 * Declares a screen that owns its art and one view for each part of it, and shows itself to its
 * controller through an interface. The views stay empty until build fills them, so accessors that
 * reach into them are usable only on a screen obtained from create.
 */
#pragma once

#include "live/display/EventListItemView.h"
#include "live/display/ITournamentFinalScreen.h"
#include "live/display/LeaderboardView.h"
#include "live/display/LiveBadgeView.h"
#include "live/display/MobileLiveEventScreen.h"

namespace brimble {

// A finished tournament: its row, the summary, the badge won, the player's level and the final
// standings, which scroll.
class TournamentFinalScreen : public MobileLiveEventScreen, public virtual ITournamentFinalScreen {
public:
    static constexpr std::string_view CLASS_NAME = "live.screens::TournamentFinalScreen";

    static std::shared_ptr<TournamentFinalScreen> create();
    ~TournamentFinalScreen() override;
    const rt::ClassInfo& classInfo() const override;

    void setHTML(const std::string& html) override;
    // The screen keeps ownership; the pointer must not be deleted or used after the screen is
    // gone.
    ILevelProgressView* progressView() override { return _progressView.get(); }
    void setEvent(const std::shared_ptr<LiveEvent>& evt) override;
    ISignal<>& backClicked() override { return _backClicked; }
    void updateView() override { }
    // Called from setEvent, and does nothing here because this screen keeps no running time.
    void updateTime() override { }
    std::vector<ILeaderboardEntryView*> getEntryViews(int numEntries) override;
    double getScrollerHeight() override;
    void scrollToY(double y) override;
    void setupScrollController() override;
    void setBadgeReward(const std::shared_ptr<LiveEventBadge>& badge) override;
    void destroy() override;

    const std::shared_ptr<rt::DisplayObject>& sprite() const { return _sprite; }
    LiveBadgeView& badgeView() { return *_badgeView; }

protected:
    TournamentFinalScreen();
    void build() override;
    void init() override;
    void teardown() override;

private:
    std::shared_ptr<LiveEvent> _event;
    std::shared_ptr<rt::DisplayObject> _sprite;
    std::unique_ptr<LeaderboardView> _leaderboardView;
    Signal<> _backClicked;
    // Held by its interface, since the concrete bar view is local to the source file.
    std::unique_ptr<ILevelProgressView> _progressView;
    std::unique_ptr<EventListItemView> _eventView;
    std::unique_ptr<LiveBadgeView> _badgeView;
};

} // namespace brimble
