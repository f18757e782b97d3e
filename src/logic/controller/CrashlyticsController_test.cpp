/*
 * Checks that time passing and a finished quiz reach the crash reporter as counters once the
 * controller has started.
 */
#include "logic/controller/CrashlyticsController.h"

#include "logic/controller/QuizController.h"
#include "platform/native/AirCrashlytics.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(CrashlyticsControllerTest, CountersReachTheCrashReporter)
{
    rt::testing::ManualLoop loop;
    AirCrashlytics::resetForTesting();
    QuizController quiz;
    CrashlyticsController::start();
    EXPECT_EQ(AirCrashlytics::starts(), 1);
    // The loop's clock counts milliseconds and the reported value seconds, so 3000 reads as 3.
    loop.advance(3000);
    quiz.quizFinished.dispatch();
    EXPECT_EQ(AirCrashlytics::ints().at("elapsed time"), 3);
    EXPECT_EQ(AirCrashlytics::ints().at("quiz played"), 1);
    // Without a configured platform library there is no user to name.
    EXPECT_EQ(AirCrashlytics::userIdentifier(), std::nullopt);
    // Both keep static state, which would otherwise carry over into later tests.
    CrashlyticsController::resetForTesting();
    AirCrashlytics::resetForTesting();
}

} // namespace
} // namespace brimble
