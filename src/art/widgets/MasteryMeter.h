#pragma once

#include "art/Symbol.h"

#include <array>
#include <memory>

namespace brimble {

// A row of five stars, one per mastery level (0 to 5), the star after the last mastered one filled
// to the completion of the current level (percent). Star clips: frame 1 empty, frames 9 to 127
// filled from 0 to 100 percent, "Mastered", and "Completed" (the animation of a star just won).
class MasteryMeter : public SymbolClip {
public:
    static constexpr int MaxLevel = 5;

    static std::shared_ptr<MasteryMeter> create() { return std::shared_ptr<MasteryMeter>(new MasteryMeter()); }
    const rt::ClassInfo& classInfo() const override;

    void setLevelAndCompletion(int level, double completion);
    void increaseCompletion(double completion);
    // Completion is held to 0..100, so the frame stays within 9..127; not a number gives 9.
    static int getTargetFrame(double completion);
    void playLevelUp(int level, double completion);

    std::shared_ptr<rt::MovieClip> star0;
    std::shared_ptr<rt::MovieClip> star1;
    std::shared_ptr<rt::MovieClip> star2;
    std::shared_ptr<rt::MovieClip> star3;
    std::shared_ptr<rt::MovieClip> star4;
    std::shared_ptr<rt::MovieClip> currentStar;

protected:
    MasteryMeter();
    void symbolConstructed() override;

private:
    std::array<std::shared_ptr<rt::MovieClip>*, 5> stars() { return {&star0, &star1, &star2, &star3, &star4}; }
};

} // namespace brimble
