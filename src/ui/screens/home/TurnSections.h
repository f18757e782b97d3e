#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace rt {
class Sprite;
}

namespace brimble {

class HomeRowPool;
class PvPStatus;
class PvpListElement;

// The home's games split by turn: the games the player plays next in one section, those waiting
// for the opponent in another, each a heading over a band as tall as its rows. The rows are only
// placed; one is shown, from the pool, while it is near the viewport, and goes back as it leaves.
class TurnSections {
public:
    // `showRow` fills a row from `rows` with a game.
    using ShowRow = std::function<std::shared_ptr<PvpListElement>(const std::shared_ptr<PvPStatus>&)>;
    TurnSections(HomeRowPool& rows, ShowRow showRow);
    TurnSections(const TurnSections&) = delete;
    TurnSections& operator=(const TurnSections&) = delete;

    // The section of the games whose turn is the player's (`yours`) or the opponent's, among `games`.
    std::shared_ptr<rt::Sprite> build(bool yours, const std::vector<std::shared_ptr<PvPStatus>>* games);
    // Shows the rows that meet the stage and gives back those that left it. The sections' rows
    // start `listTop` design units below `screenTop`, scrolled and scaled by `scale`.
    void showNear(double screenTop, double listTop, double scale, double stageHeight);
    // Every shown row goes back to the pool; the places stay.
    void returnRows();
    // Forgets the places (their rows given back first).
    void clear();

    std::size_t placeCount() const { return _places.size(); }
    int shownRowCount() const;

private:
    // One row of a section: placed by the section, shown only while near the viewport.
    struct Place {
        std::shared_ptr<PvPStatus> pvpStatus;
        double top {std::numeric_limits<double>::quiet_NaN()};
        double bottom {0};
        std::shared_ptr<PvpListElement> row;
        std::shared_ptr<rt::Sprite> section;
        bool isLast {false};
    };

    HomeRowPool& _rows;
    ShowRow _showRow;
    int _rowHeight {0};
    std::vector<std::unique_ptr<Place>> _places;
};

} // namespace brimble
