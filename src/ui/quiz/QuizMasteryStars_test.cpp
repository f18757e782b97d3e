#include "ui/quiz/QuizMasteryStars.h"

#include "art/widgets/MasteryMeter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/ui/QuizScreenStage.h"
#include "ui/ScreenLayout.h"
#include "ui/Sparkle.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// The game zone and the intro's player panel with its meter, as the quiz screen lays them out.
class QuizMasteryStarsTest : public ::testing::Test {
protected:
    QuizMasteryStarsTest()
    {
        rt::testing::resetAll();
        stage = testing::QuizScreenStage::setUp(loop.loop(), 25);
        const auto scene = testing::QuizIntroAndZone::addTo(stage);
        intro = scene.intro;
        zone = scene.zone;
        panel = ScreenLayout::findPart<rt::MovieClip>(intro, "userPanel");
        meter = ScreenLayout::findPart<MasteryMeter>(panel, "stars");
        stars = make();
    }
    ~QuizMasteryStarsTest() override
    {
        stars.reset();
        testing::QuizIntroAndZone {intro, zone}.removeFrom(stage);
        testing::QuizScreenStage::tearDown(loop.loop());
    }

    std::shared_ptr<QuizMasteryStars> make()
    {
        auto part = QuizMasteryStars::create({
            .starsFly = [this](int n) { flown.push_back(n); },
            .levelUpBegins = [this] { ++begun; },
            .levelUpEnds = [this] { ++ended; },
            .panel = [this] { return panel; },
        });
        part->prepare(zone);
        return part;
    }
    void startWith(const MasteryItem& mastery)
    {
        stars->setMastery(mastery);
        meter->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
    }
    int sparklesInZone() const
    {
        int n = 0;
        for (int i = 0; i < zone->numChildren(); ++i)
            n += std::dynamic_pointer_cast<Sparkle>(zone->getChildAt(i)) != nullptr;
        return n;
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::MovieClip> intro;
    std::shared_ptr<rt::MovieClip> zone;
    std::shared_ptr<rt::MovieClip> panel;
    std::shared_ptr<MasteryMeter> meter;
    std::shared_ptr<QuizMasteryStars> stars;
    std::vector<int> flown;
    int begun {0};
    int ended {0};
};

TEST_F(QuizMasteryStarsTest, NoRewardBelowARunOfThreeOrWithoutAMastery)
{
    struct Case {
        const char* name;
        std::uint32_t streak;
        bool mastery;
    } cases[] = {{"no run", 0, true}, {"a run of two", 2, true}, {"no mastery known", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stars = make();
        if (c.mastery)
            startWith(MasteryItem(2, 10, 10));
        EXPECT_FALSE(stars->reward(c.streak, nullptr, "Pop Parade"));
        loop.advance(2000);
        EXPECT_EQ(meter->parent(), panel);
        EXPECT_TRUE(stars->flyingStars().empty());
        EXPECT_TRUE(flown.empty());
    }
}

// The meter grows over the zone, the stars fly into it shedding sparkles, and the tidy between
// questions takes the meter back to its panel at its size with nothing left in the zone.
TEST_F(QuizMasteryStarsTest, ARunOfFourFliesTwoStarsAndThePutBackTidiesTheZone)
{
    startWith(MasteryItem(2, 10, 10));
    const double scale = meter->scaleX();
    EXPECT_FALSE(stars->reward(4, nullptr, "Pop Parade"));
    EXPECT_EQ(meter->parent(), zone);
    loop.advance(230);
    EXPECT_EQ(meter->scaleX(), QuizMasteryStars::ENLARGE_SCALE);
    EXPECT_EQ(flown, std::vector<int> {2});
    ASSERT_EQ(stars->flyingStars().size(), 2u);
    loop.advance(400);
    EXPECT_GT(sparklesInZone(), 0);
    loop.advance(1000);
    for (const auto& star : stars->flyingStars())
        EXPECT_FALSE(star->parent()) << "a star that arrived leaves the zone";
    stars->putBack();
    EXPECT_EQ(meter->parent(), panel);
    EXPECT_EQ(sparklesInZone(), 0);
    loop.advance(250);
    EXPECT_DOUBLE_EQ(meter->scaleX(), scale);
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(ended, 0);
}

// The stars that fill the meter bring the level-up: it begins and ends once, slows the frames for
// its shimmer and leaves them at sixty, the meter back on its panel.
TEST_F(QuizMasteryStarsTest, AFilledMeterBeginsAndEndsOneLevelUp)
{
    startWith(MasteryItem(2, 95, 10));
    ASSERT_TRUE(stars->reward(3, nullptr, "Pop Parade"));
    for (int waited = 0; waited < 8000 && ended == 0; waited += 5) {
        loop.advance(5);
        if (begun == 1 && stars->levelUpClip()) {
            EXPECT_EQ(stars->levelUpClip()->parent(), zone);
        }
    }
    loop.advance(2000);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(stars->levelUpClip());
    EXPECT_EQ(rt::Loop::current().frameRate(), 60);
    EXPECT_EQ(meter->parent(), panel);
    EXPECT_TRUE(meter->visible());
}

// The screen may go while the stars are in flight: what was under way then answers nobody.
TEST_F(QuizMasteryStarsTest, APartGoneInFlightCallsNothingBack)
{
    startWith(MasteryItem(2, 95, 10));
    ASSERT_TRUE(stars->reward(5, nullptr, "Pop Parade"));
    loop.advance(100);
    stars.reset();
    loop.advance(8000);
    EXPECT_TRUE(flown.empty());
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(ended, 0);
}

} // namespace
} // namespace brimble
