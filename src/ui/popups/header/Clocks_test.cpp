/*
 * Drives the weekly and best-matches clocks with a manual loop, moving time on with loop.advance,
 * and checks the digits, the timer state, the log lines and the expiry count. The clocks keep
 * their state in statics, so the fixture resets the registered state before and after each test.
 * Log output is collected in a list, which lets a test count how often a message was printed.
 */
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/ClockUIManager.h"

#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "runtime/loop/ManualLoop.h"

#include "runtime/testing/ResetList.h"
#include "testing/ui/WidgetClips_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

// 2040-01-01 00:00 UTC: end moments past 2038 count down like any other.
constexpr double WALL_2040_MS = 2208988800000.0;

struct ClocksTest : ::testing::Test {
    rt::testing::ManualLoop loop {WALL_2040_MS};
    PvPController pvp;
    std::vector<std::string> printed;

    ClocksTest()
    {
        // Members are built before this body runs, so loop and pvp already exist during the reset.
        // They also still exist during the one in the destructor.
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
    }
    ~ClocksTest() override { rt::testing::resetAll(); }
    static std::int64_t now() { return testing::nowSeconds(); }
    static std::shared_ptr<rt::MovieClip> clip(std::initializer_list<const char*> names)
    {
        return testing::clipWithFields(names);
    }
    static std::shared_ptr<rt::MovieClip> weeklyClip()
    {
        return clip({"tournamentTextfield", "daysTextfield", "hoursTextfield", "minutesTextfield", "secondsTextfield",
            "days", "hours", "minutes", "seconds"});
    }
    static std::shared_ptr<rt::MovieClip> bestMatchesClip()
    {
        return clip({"description", "hours", "minutes", "seconds"});
    }
    static std::shared_ptr<rt::TextField> part(const std::shared_ptr<rt::MovieClip>& c, const char* name)
    {
        return testing::fieldOf(c, name);
    }
    static std::string digits(const std::shared_ptr<rt::MovieClip>& c, std::initializer_list<const char*> names)
    {
        std::string out;
        for (const char* name : names)
            out += (out.empty() ? "" : " ") + part(c, name)->text();
        return out;
    }
    int count(const std::string& line) const
    {
        // Compares whole lines, so the expected text has to include the "[Info] - " prefix.
        return static_cast<int>(std::count(printed.begin(), printed.end(), line));
    }
};

TEST_F(ClocksTest, AWeeklyCountdownShowsTwoDigitUnitsFromTheNextTick)
{
    auto c = weeklyClip();
    ClockUIManager::registerCountdownUI(c);
    // Before the clock runs: labels set, digits hidden.
    EXPECT_EQ(part(c, "tournamentTextfield")->text(), TranslationManager::getText("TOURNAMENT_ENDS"));
    EXPECT_FALSE(part(c, "days")->visible());

    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. The first tick takes a second off before
    // anything is drawn, hence 01 01 01 00.
    ClockUIManager::initClock(now() + 90061);
    loop.advance(1000);
    EXPECT_EQ(digits(c, {"days", "hours", "minutes", "seconds"}), "01 01 01 00");
    EXPECT_TRUE(part(c, "days")->visible());
    EXPECT_EQ(part(c, "seconds")->defaultTextFormat().letterSpacing, 19);

    // A clip registered while the clock runs is filled at once.
    auto late = weeklyClip();
    // No time passes before the check, so the digits must come from the registration itself.
    ClockUIManager::registerCountdownUI(late);
    EXPECT_EQ(digits(late, {"days", "hours", "minutes", "seconds"}), "01 01 01 00");
    EXPECT_EQ(ClockUIManager::getCount(), 2);
    // The last clip going leaves the timer running.
    ClockUIManager::unRegisterCountdownUI(c);
    ClockUIManager::unRegisterCountdownUI(late);
    EXPECT_TRUE(ClockUIManager::running());
}

TEST_F(ClocksTest, ACountPastTwoDigitsShrinksIntoItsFieldAndTheNextShortOneIsFullSizeAgain)
{
    auto c = weeklyClip();
    auto days = part(c, "days");
    days->setWidth(70);
    days->setHeight(50);
    ClockUIManager::registerCountdownUI(c);
    // The 5 spare seconds absorb the tick, which would otherwise borrow from the days and show
    // 999.
    ClockUIManager::initClock(now() + 1000 * 86400 + 5);
    loop.advance(1000);
    EXPECT_EQ(days->text(), "100");
    EXPECT_LE(days->textWidth() + 4, days->width()) << "the three digits are cut by the field";
    // The fallbacks make a missing size fail: 20 is not below 20 here, and 0 is not 20 in the last
    // check.
    EXPECT_LT(days->getTextFormat().size.value_or(20), 20);

    // The same field now gets a short number, and the reduced size must not carry over to it.
    ClockUIManager::initClock(now() + 2 * 86400 + 5);
    loop.advance(1000);
    EXPECT_EQ(days->text(), "02");
    EXPECT_EQ(days->getTextFormat().size.value_or(0), 20);
}

TEST_F(ClocksTest, TheBestMatchesCountdownEndsOnceWithZeros)
{
    auto c = bestMatchesClip();
    BestMatchesClockUIManager::registerBestMatchesClockUI(c);
    BestMatchesClockUIManager::initClock(now() + 2);
    // Two ticks bring 2 seconds down to 0, which is shown but is not yet the end. The expiry is
    // expected on the third tick, where the seconds would fall below zero.
    loop.advance(2000);
    EXPECT_EQ(digits(c, {"hours", "minutes", "seconds"}), "00 00 00");
    EXPECT_EQ(pvp.bestMatchExpirations, 0);
    loop.advance(1000);
    EXPECT_EQ(digits(c, {"hours", "minutes", "seconds"}), "00 00 00");
    EXPECT_FALSE(BestMatchesClockUIManager::running());
    EXPECT_EQ(pvp.bestMatchExpirations, 1);
    EXPECT_EQ(count("[Info] - stopping best match list ui manager timer"), 1);
    // The timer has stopped, so more time must not report a second expiry.
    loop.advance(5000);
    EXPECT_EQ(pvp.bestMatchExpirations, 1);
    EXPECT_EQ(part(c, "hours")->defaultTextFormat().letterSpacing, 10);
}

TEST_F(ClocksTest, BestMatchesHoursAreNotLimitedToADay)
{
    auto c = bestMatchesClip();
    // This is 30 hours and 5 seconds. With no days unit the hours stay at 30 instead of becoming 1
    // day and 6 hours. The clip is registered after the start, so it is filled without waiting for
    // a tick.
    BestMatchesClockUIManager::initClock(now() + 30 * 3600 + 5);
    BestMatchesClockUIManager::registerBestMatchesClockUI(c);
    EXPECT_EQ(digits(c, {"hours", "minutes", "seconds"}), "30 00 05");
    loop.advance(1000);
    EXPECT_EQ(digits(c, {"hours", "minutes", "seconds"}), "30 00 04");
}

TEST_F(ClocksTest, SyncBeforeAnyEndMoment)
{
    // The best-matches clock stays idle; the weekly one starts, runs one tick and stops.
    BestMatchesClockUIManager::sync();
    EXPECT_FALSE(BestMatchesClockUIManager::running());
    // The end moment is 0 after a reset, so the time left is far below zero and split turns it
    // into zeros. The timer starts all the same, and its first tick ends the countdown.
    ClockUIManager::sync();
    EXPECT_TRUE(ClockUIManager::running());
    loop.advance(1000);
    EXPECT_FALSE(ClockUIManager::running());
    EXPECT_EQ(count("[Info] - stopping clock ui manager timer"), 1);
    // A stopped clock starts again at the next synchronisation.
    ClockUIManager::initClock(now() + 100);
    EXPECT_TRUE(ClockUIManager::running());
}

TEST_F(ClocksTest, APastEndMomentGivesZerosNeverNegativeUnits)
{
    auto c = weeklyClip();
    ClockUIManager::registerCountdownUI(c);
    // split raises -5000 to 0. The tick then takes the seconds to -1, which countDown turns back
    // into zeros in every unit.
    ClockUIManager::initClock(now() - 5000);
    loop.advance(1000);
    EXPECT_EQ(digits(c, {"days", "hours", "minutes", "seconds"}), "00 00 00 00");
}

} // namespace
} // namespace brimble
