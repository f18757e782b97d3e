#pragma once

#include "runtime/values/Value.h"

#include <limits>
#include <memory>
#include <vector>

namespace brimble {

class DailySpinItem;

// The daily bonus board: its date, the spin animation's length and the tiles in board order.
class DailySpin {
public:
    DailySpin() = default;

    // A board from the server's object; its tiles come out shuffled.
    static std::shared_ptr<DailySpin> getFromObject(const rt::Value& object);

    // The first tile marked as the win, or null.
    std::shared_ptr<DailySpinItem> winner() const;
    // Hands out the current win and marks the first tile equal to `newWinner` (frame, English
    // name, picture and label) as the new one; no tile matching leaves the board without a win.
    void updateWinner(const DailySpinItem& newWinner);
    // Shuffles the tiles in place as one cycle: on a board of two or more tiles every tile moves.
    void randomizeTiles();

    double date {std::numeric_limits<double>::quiet_NaN()};
    double animationDuration {3};
    std::vector<std::shared_ptr<DailySpinItem>> items;
};

} // namespace brimble
