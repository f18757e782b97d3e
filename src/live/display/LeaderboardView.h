#pragma once

#include "live/display/ILeaderboardEntryView.h"
#include "runtime/loop/EventDispatcher.h"
#include "ui/generic/Subscriptions.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
} // namespace rt

namespace brimble {

class LeaderboardEntryView;
class ScrollController;

// A touch-scrolled list of leaderboard rows inside a screen's art: it stretches the list area to
// the bottom of the stage and keeps the rows 95 units apart. It holds a row for every entry but
// display objects only for the rows that meet the list area as scrolled, and one more row beyond
// each of its edges: a row scrolling into view takes the art of one that left (or new art) and is
// written again by its fill; one scrolling out gives its art back. A board of a thousand players
// draws, lays out and visits a dozen rows a frame, not a thousand. Not the game's general
// virtualised list: that one scrolls a sprite of its own and makes each element a tap target,
// where this list is scrolled by a finger anywhere on the screen's art, by a scroller made anew
// at each set-up, and its rows take no tap; rows of one pitch need no measuring either.
class LeaderboardView {
public:
    static constexpr double ROW_PITCH = 95;
    static constexpr double ROW_X = 13;
    static constexpr double FIRST_ROW_Y = 10;
    // Rows kept drawn beyond each edge of the list area, so that one sliding in is ready.
    static constexpr int MARGIN_ROWS = 1;

    LeaderboardView(std::shared_ptr<rt::DisplayObjectContainer> parent, std::shared_ptr<rt::DisplayObject> container);
    ~LeaderboardView();
    LeaderboardView(const LeaderboardView&) = delete;
    LeaderboardView& operator=(const LeaderboardView&) = delete;

    // The rows in order. A row's own getters and setters reach its art, which they make show if it
    // did not (until it next scrolls out of view); what its fill writes is written again each
    // time it comes back. A row never given a fill keeps its art, as nothing could write it again.
    std::vector<ILeaderboardEntryView*> getEntrySprites(int numEntries);
    void setupScrollController();
    // Also lets the rows' art go: the list shows nothing until it is set up again.
    void removeScrollControl();
    double getHeight() const;
    void scrollToY(double y);

    const std::shared_ptr<rt::Sprite>& scrollContainer() const { return _scrollContainer; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }
    // The indexes of the rows that have art now, lowest first.
    std::vector<std::size_t> shownRows() const;
    // The rows' art this list holds: the shown rows' and the art waiting for a row.
    std::size_t rowArtCount() const;

private:
    class Row;

    LeaderboardEntryView& show(Row& row);
    void hide(Row& row);
    // Shows the rows in the window and lets the others with a fill go.
    void redraw();

    std::shared_ptr<ScrollController> _scrollController;
    std::vector<std::unique_ptr<Row>> _entryViews;
    std::shared_ptr<rt::DisplayObjectContainer> _parent;
    std::shared_ptr<rt::DisplayObject> _bg;
    std::shared_ptr<rt::Sprite> _scrollContainer;
    // The rows with art, by index, lowest first.
    std::vector<Row*> _shown;
    // Art let go by rows that scrolled out, for the next rows that come in.
    std::vector<std::unique_ptr<LeaderboardEntryView>> _spare;
    // The redraw on each move of the scroller, for as long as the list is set up.
    Subscriptions _scrolling;
};

} // namespace brimble
