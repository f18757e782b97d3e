/*
 * Shows a mastery level by moving the playheads of five star clips. setLevelAndCompletion rebuilds
 * the whole row at rest, while playLevelUp touches only the star just won and the next one, so it
 * relies on the row already standing at the earlier level. Both leave in currentStar the star that
 * later increaseCompletion calls fill, or null when no star is left.
 */
#include "MasteryMeter.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace brimble {

RT_DISPLAY_CLASS_INFO(MasteryMeter, "brimble::MasteryMeter")

MasteryMeter::MasteryMeter()
{
    stop();
    bindChild("star0", star0);
    bindChild("star1", star1);
    bindChild("star2", star2);
    bindChild("star3", star3);
    bindChild("star4", star4);
}

void MasteryMeter::symbolConstructed()
{
    const char* names[] = {"star0", "star1", "star2", "star3", "star4"};
    auto s = stars();
    for (std::size_t i = 0; i < s.size(); ++i)
        requireChild(*s[i] != nullptr, names[i]);
}

int MasteryMeter::getTargetFrame(double completion)
{
    // Comparisons with NaN are false, so the clamp below would let it through to the integer
    // conversion.
    if (std::isnan(completion))
        return 9;
    // Past 100 the frame would fall inside the completing animation, below 0 before the fill.
    double held = std::clamp(completion, 0.0, 100.0);
    // The fill covers 118 steps after frame 9: 99.9 gives 117.88, cut to 117, so frame 126.
    return rt::toInt32(held * 118 / 100) + 9;
}

void MasteryMeter::setLevelAndCompletion(int level, double completion)
{
    auto s = stars();
    // Every star is emptied first, so a lower level than before leaves no mastered star behind.
    for (auto* star : s)
        (*star)->gotoAndStop(1);
    int shown = std::clamp(level, 0, MaxLevel);
    for (int i = 0; i < shown; ++i)
        (*s[static_cast<std::size_t>(i)])->gotoAndStop("Mastered");
    if (shown == MaxLevel) {
        currentStar = nullptr;
        return;
    }
    currentStar = *s[static_cast<std::size_t>(shown)];
    // Level 0 without completion keeps the empty frame 1; from level 1 on, even 0 percent moves
    // the star to frame 9.
    if (shown > 0 || completion > 0)
        increaseCompletion(completion);
}

void MasteryMeter::increaseCompletion(double completion)
{
    if (currentStar)
        currentStar->gotoAndStop(getTargetFrame(completion));
}

void MasteryMeter::playLevelUp(int level, double completion)
{
    trace("newLevel " + std::to_string(level) + " " + rt::numberToString(completion));
    auto s = stars();
    // Only levels 1 to 5 have a star to complete; a level past the last star completes none.
    if (level > 0 && level <= MaxLevel)
        (*s[static_cast<std::size_t>(level - 1)])->gotoAndPlay("Completed");
    currentStar = level >= 0 && level < MaxLevel ? *s[static_cast<std::size_t>(level)] : nullptr;
    increaseCompletion(completion);
}

} // namespace brimble
