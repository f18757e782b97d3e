#pragma once

#include "logic/vo/OpponentDetails.h"
#include "ui/screens/UnstackableScreen.h"
#include "ui/screens/profile/ProfileSubPage.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class OpponentDetails;
class ProfileDetails;
struct ScreenRegistry;

// The players a profile's owner is playing with now, one row each, ordered by one of three tabs:
// online activity, name, or music compatibility (which the opponent-details map gives, with the
// online marks, once it has arrived). A tap on a row opens that opponent's profile.
class CurrentOpponentsScreen : public ProfileTabbedPage, public UnstackableScreen {
public:
    static constexpr const char* ONLINE_STATE = "onSt";
    static constexpr const char* MUSIC_COMPATIBILITY_STATE = "muCoSt";
    static constexpr const char* NAME_STATE = "naSt";
    static constexpr int VISIBLE_CELLS_INTERVAL_MARGIN = 3;
    static constexpr double ROW_HEIGHT = 110;

    static std::shared_ptr<CurrentOpponentsScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    void setProfileDetails(const std::shared_ptr<ProfileDetails>& profileDetails);
    // The server's word on the opponents, by opponent id.
    void update(const OpponentActivity::ById& activities);
    const rt::ClassInfo& getClass() override { return classInfo(); }
    rt::Value getData() override;
    void renderWithData(const rt::Value& data) override;
    void updateVisibleCells();

    // The rows kept visible for a viewport from `top` to `bottom` (panel units): first and last
    // index; none (first > last) without rows or row height.
    static std::pair<int, int> visibleRows(double top, double bottom, int cellHeight, int count);

    const std::vector<std::shared_ptr<rt::MovieClip>>& cells() const { return _cells; }

private:
    CurrentOpponentsScreen();
    void build() override;
    void render() override;
    void labelTab(const std::shared_ptr<rt::MovieClip>& tab, const char* labelKey) override;
    std::vector<std::shared_ptr<OpponentDetails>> getSortedLists();
    void renderForState(const std::vector<std::shared_ptr<OpponentDetails>>& list);
    void setupItem(const std::shared_ptr<rt::MovieClip>& item, const std::shared_ptr<OpponentDetails>& opponent);
    void onRowPressed(rt::Event& event) override;
    void onRowClicked(rt::Event& event) override;

    std::shared_ptr<ProfileDetails> _profileDetails;
    OpponentActivity::ById _activities;
    int _currentMouseDownItemPositionOnMouseDown {0};
    rt::DisplayObject* _currentMouseDownItem {nullptr};
    std::vector<std::shared_ptr<rt::MovieClip>> _cells;
    std::vector<std::shared_ptr<OpponentDetails>> _cellOpponents;
    int _cellHeight {0};
};

} // namespace brimble
