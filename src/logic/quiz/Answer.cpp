/*
 * Rounds by adding 50 and cutting to whole tenths: 1249 becomes 12, then 1200.
 */
#include "logic/quiz/Answer.h"

#include "runtime/values/Number.h"

namespace brimble {

void Answer::setTime(std::int32_t songProgress)
{
    time = rt::toInt32(rt::toInt32((static_cast<double>(songProgress) + 50) * 0.01) * 100.0);
}

} // namespace brimble
