#pragma once

#include "runtime/display/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class ScrollController;

// The paged tooltip that presents the maker's two companion apps, the messaging app and the movie
// quiz app, over the `TooltipBrimFriendsExplanation` art: one page per app in a looping strip,
// with its description, page dots, the device's store badge and a button that opens the app when
// it is installed or its store page otherwise.
class BrimFriendsExplanationToolTip : public rt::Sprite {
public:
    static constexpr double PANEL_WIDTH = 601;
    static constexpr const char* NATTERLY = "natterly";
    static constexpr const char* FLICKORY = "flickory";

    static std::shared_ptr<BrimFriendsExplanationToolTip> create();
    ~BrimFriendsExplanationToolTip() override;

    void changePage();
    void changeCurrentApp();
    bool hasCurrentApp() const;
    void onGetItNowButtonClicked();

    const std::string& currentApp() const { return _currentApp; }
    int currentAppIndex() const { return _currentAppIndex; }
    const std::shared_ptr<rt::MovieClip>& art() const { return _art; }
    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }

private:
    BrimFriendsExplanationToolTip() = default;
    void build();

    std::shared_ptr<rt::MovieClip> _art;
    std::string _currentApp;
    // Read once: the install state is not refreshed while the tooltip lives.
    std::map<std::string, bool> _hasApp;
    std::vector<std::string> _apps;
    int _currentAppIndex {-1};
    std::shared_ptr<ScrollController> _scroll;
};

} // namespace brimble
