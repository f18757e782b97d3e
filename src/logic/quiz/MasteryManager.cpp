#include "logic/quiz/MasteryManager.h"

namespace brimble {

MasteryItem MasteryManager::getMasteryFromXp(std::int32_t value)
{
    std::int32_t level = 0;
    std::int32_t next = 0;
    for (std::int32_t threshold : LEVEL_THRESHOLD) {
        if (threshold > value) {
            next = threshold;
            break;
        }
        ++level;
    }
    // Past the last threshold there is no next one and it counts as 0: the completion then falls
    // below 0 as experience grows, as the game has always shown it.
    double previous = level >= 1 ? LEVEL_THRESHOLD[level - 1] : 0;
    double span = next - previous;
    double completion = (value - previous) / span * 100;
    double increment = 1 / span * 100;
    return MasteryItem(level, completion, increment);
}

} // namespace brimble
