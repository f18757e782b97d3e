/*
 * Keeps a mastery value and raises its completion one experience point at a time.
 */
#include "logic/quiz/MasteryItem.h"

#include "core/log/Logger.h"
#include "runtime/values/Number.h"

namespace brimble {

// Adds half a thousandth and truncates: 16.6667 becomes 16667, then 16.667.
MasteryItem::MasteryItem(std::int32_t level, double completion, double increment)
    : level(level)
    , completion(completion)
    , increment(rt::toInt32(increment * 1000 + 0.5) / 1000.0)
{
}

void MasteryItem::doIncrement()
{
    // Logged before the change: increment, old completion, new completion.
    Logger::info("MasteryItem increment",
        rt::numberToString(increment) + " " + rt::numberToString(completion) + " "
            + rt::numberToString(completion + increment));
    completion += increment;
}

MasteryItem MasteryItem::clone() const
{
    return MasteryItem(level, completion, increment);
}

} // namespace brimble
