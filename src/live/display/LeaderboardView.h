#pragma once

#include "live/display/ILeaderboardEntryView.h"

#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
} // namespace rt

namespace brimble {

class ScrollController;

// A touch-scrolled list of leaderboard rows inside a screen's art: it stretches the list area to
// the bottom of the stage, keeps the rows 95 units apart, and adds or drops rows at the end.
class LeaderboardView {
public:
    static constexpr double ROW_PITCH = 95;
    static constexpr double ROW_X = 13;
    static constexpr double FIRST_ROW_Y = 10;

    LeaderboardView(std::shared_ptr<rt::DisplayObjectContainer> parent, std::shared_ptr<rt::DisplayObject> container);
    ~LeaderboardView();
    LeaderboardView(const LeaderboardView&) = delete;
    LeaderboardView& operator=(const LeaderboardView&) = delete;

    std::vector<ILeaderboardEntryView*> getEntrySprites(int numEntries);
    void setupScrollController();
    void removeScrollControl();
    double getHeight() const;
    void scrollToY(double y);

    const std::shared_ptr<rt::Sprite>& scrollContainer() const { return _scrollContainer; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }

private:
    void addEntrySprite();
    void removeEntrySprite();

    std::shared_ptr<ScrollController> _scrollController;
    std::vector<std::unique_ptr<ILeaderboardEntryView>> _entryViews;
    std::shared_ptr<rt::DisplayObjectContainer> _parent;
    std::shared_ptr<rt::DisplayObject> _bg;
    std::shared_ptr<rt::Sprite> _scrollContainer;
};

} // namespace brimble
