/*
 * Runs the controller against the native half of the crash reporter, with a manual loop standing
 * in for time, and reads back the values the reporter received.
 */
#include "platform/CrashlyticsController.h"

#include "logic/controller/QuizController.h"
#include "platform/native/AirCrashlytics.h"
#include "platform/native/halves/AirCrashlytics.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/files/File.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace brimble {
namespace {

TEST(CrashlyticsControllerTest, CountersReachTheCrashReporter)
{
    rt::testing::ManualLoop loop;
    auto cache = std::filesystem::temp_directory_path() / ("crash-controller-" + std::to_string(::getpid()));
    rt::File::setCacheDirectory(cache.string());
    rt::Capabilities::useProfile("iPhone5");
    native::AirCrashlytics::registerHalf();
    native::AirCrashlytics& reporter = native::AirCrashlytics::sharedInstance();
    // The quiz has to exist before start, which hooks the quiz signal only if it finds an
    // instance.
    QuizController quiz;
    CrashlyticsController::start();
    EXPECT_TRUE(reporter.started());
    // Three ticks of 1000 ms fit in 3000 ms, hence the elapsed count of 3 below.
    loop.advance(3000);
    quiz.quizFinished.dispatch();
    EXPECT_EQ(std::get<std::int32_t>(reporter.customValues().at("elapsed time")), 3);
    EXPECT_EQ(std::get<std::int32_t>(reporter.customValues().at("quiz played")), 1);
    // Without a configured platform library there is no user to name.
    EXPECT_EQ(reporter.userIdentifier(), std::nullopt);
    // Stops the controller's timer while the loop is still alive, and before the reporter and
    // extension registry are cleared.
    CrashlyticsController::resetForTesting();
    reporter.reset();
    AirCrashlytics::resetForTesting();
    rt::NativeExtensionRegistry::clear();
    rt::Capabilities::useProfile("Desktop");
    std::filesystem::remove_all(cache);
}

} // namespace
} // namespace brimble
