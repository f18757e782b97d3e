/*
 * Checks the star row by reading the playheads of small symbols declared as JSON. AtRest runs one
 * meter through a table of levels and completions, LevelUp follows the completing animation and
 * the trace lines, and the last test builds a symbol that lacks two stars. A helper writes the
 * five playheads as one string, so an expected row reads like "M 127 1 1 1".
 */
#include "MasteryMeter.h"
#include "WidgetTestFixture.h"

#include "runtime/values/Error.h"

#include <cmath>

using namespace brimble;
using brimble::testing::WidgetTest;

namespace {

// "Mastered" is the frame right after the last fill frame, 127, and "Completed" runs from 129 to
// the stop script on 148. ThreeStars lacks star3 and star4, so the check for required children has
// something to report.
constexpr const char* Meter = R"({"symbols": [
  {"name": "Star", "totalFrames": 160, "labels": [{"name": "Mastered", "frame": 128}, {"name": "Completed", "frame": 129}],
   "scripts": {"1": [{"op": "stop"}], "148": [{"op": "stop"}]}},
  {"name": "Meter", "base": "MasteryMeter", "children": [
     {"name": "star0", "class": "Star"}, {"name": "star1", "class": "Star"}, {"name": "star2", "class": "Star"},
     {"name": "star3", "class": "Star"}, {"name": "star4", "class": "Star"}]},
  {"name": "ThreeStars", "base": "MasteryMeter", "children": [
     {"name": "star0", "class": "Star"}, {"name": "star1", "class": "Star"}, {"name": "star2", "class": "Star"}]}
]})";

// Each star's frame, "M" for a mastered one.
std::string frames(MasteryMeter& m)
{
    std::string out;
    for (auto* s : {&m.star0, &m.star1, &m.star2, &m.star3, &m.star4}) {
        auto f = (*s)->currentFrame();
        out += (out.empty() ? "" : " ") + (f == 128 ? std::string("M") : std::to_string(f));
    }
    return out;
}

} // namespace

struct Meters : WidgetTest {
    void SetUp() override { load(Meter); }
};

TEST_F(Meters, AtRest)
{
    struct Case {
        const char* name;
        int level;
        double completion;
        const char* frames;
        int current; // -1: none
    } cases[] = {
        {"above the last level", 7, 40, "M M M M M", -1},
        {"below the first level", -3, 40, "56 1 1 1 1", 0},
        {"nothing yet", 0, 0, "1 1 1 1 1", 0},
        {"level two, no completion", 2, 0, "M M 9 1 1", 2},
        {"completion past 100 is held", 1, 150, "M 127 1 1 1", 1},
        {"negative completion is held", 1, -10, "M 9 1 1 1", 1},
        {"not a number", 3, std::nan(""), "M M M 9 1", 3},
        {"99.9 truncates", 0, 99.9, "126 1 1 1 1", 0},
    };
    // The same meter serves every case, so each row also proves that the one before left nothing
    // behind: the second case must clear the five mastered stars of the first. Its 40 percent
    // gives 47.2, cut to 47, plus 9: frame 56.
    auto meter = make<MasteryMeter>("Meter");
    for (auto& c : cases) {
        meter->setLevelAndCompletion(c.level, c.completion);
        EXPECT_EQ(frames(*meter), c.frames) << c.name;
        std::shared_ptr<rt::MovieClip> stars[] = {meter->star0, meter->star1, meter->star2, meter->star3, meter->star4};
        EXPECT_EQ(meter->currentStar, c.current < 0 ? nullptr : stars[c.current]) << c.name;
    }
    EXPECT_EQ(MasteryMeter::getTargetFrame(50), 68);
    EXPECT_EQ(MasteryMeter::getTargetFrame(100), 127);
}

TEST_F(Meters, LevelUp)
{
    auto meter = make<MasteryMeter>("Meter");
    meter->setLevelAndCompletion(0, 0);
    // Level 0 has no star to complete, so only star0 moves: 30 percent gives 35.4, cut to 35, plus
    // 9.
    meter->playLevelUp(0, 30);
    EXPECT_EQ(frames(*meter), "44 1 1 1 1");

    meter->setLevelAndCompletion(4, 90);
    // Reaching level 5 plays the star at index 4, and no star follows it to be filled.
    meter->playLevelUp(5, 0);
    EXPECT_EQ(meter->star4->currentFrame(), 129);
    EXPECT_TRUE(meter->star4->isPlaying());
    EXPECT_EQ(meter->currentStar, nullptr);
    meter->increaseCompletion(50); // no current star: nothing
    // Thirty steps exceed the 19 frames between 129 and 148, so only the stop script can hold the
    // star there.
    loop.stepFrames(30);
    EXPECT_EQ(meter->star4->currentFrame(), 148) << "the completing animation stops by itself";

    meter->setLevelAndCompletion(5, 0);
    // Level 6 is past the row: neither the completing star nor the current star exists, and the
    // row stays as set above.
    meter->playLevelUp(6, 20);
    EXPECT_EQ(frames(*meter), "M M M M M") << "no sixth star to complete";
    EXPECT_EQ(meter->currentStar, nullptr);
    EXPECT_EQ(traces, (std::vector<std::string> {"newLevel 0 30", "newLevel 5 0", "newLevel 6 20"}));
}

TEST_F(Meters, AMissingStarIsNamedAtBuildTime)
{
    try {
        library.create("ThreeStars");
        ADD_FAILURE() << "built";
    } catch (const rt::ArgumentError& e) {
        EXPECT_EQ(e.message(), "symbol ThreeStars: required child \"star3\" is missing");
    }
}
