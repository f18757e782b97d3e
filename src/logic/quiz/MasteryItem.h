#pragma once

#include <cstdint>

namespace brimble {

// A player's mastery of a playlist: the level (stars), the completion of that level in percent and
// the percent one experience point is worth.
class MasteryItem {
public:
    // The increment is kept rounded to 3 decimals.
    MasteryItem(std::int32_t level, double completion, double increment);
    virtual ~MasteryItem() = default;

    virtual std::int32_t getLevel() const { return level; }
    virtual double getCompletion() const { return completion; }
    // Adds one point's worth to the completion; the level stays (the view detects a level-up).
    virtual void doIncrement();
    virtual MasteryItem clone() const;

    double getIncrement() const { return increment; }

private:
    std::int32_t level;
    double completion;
    double increment;
};

} // namespace brimble
