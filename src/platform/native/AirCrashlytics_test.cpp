#include "platform/native/AirCrashlytics.h"

#include "platform/native/halves/AirCrashlytics.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/files/File.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace brimble {
namespace {

namespace fs = std::filesystem;
using Reporter = native::AirCrashlytics;

class AirCrashlyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder. The
        // removal that follows clears what an earlier run with the same id may have left.
        cache = fs::temp_directory_path() / ("crash-test-" + std::to_string(::getpid()));
        fs::remove_all(cache);
        fs::create_directories(cache);
        rt::File::setCacheDirectory(cache.string());
        rt::ApplicationDescriptor descriptor;
        descriptor.id = "com.quillbrooke.brimble";
        // The key is placed in the application descriptor, where the half can find it; the wrapper
        // itself is never given a key.
        descriptor.info[Reporter::KEY_PROPERTY] = "K3Y-IN-THE-BUNDLE";
        rt::NativeApplication::instance().setDescriptor(descriptor);
        rt::Capabilities::useProfile("iPhone5");
        Reporter::registerHalf();
        // The sink captures this fixture, so TearDown has to remove it before the object goes
        // away.
        rt::Trace::setSink([this](std::string_view line) { traced.emplace_back(line); });
    }
    void TearDown() override
    {
        Reporter::sharedInstance().reset();
        rt::Trace::setSink(nullptr);
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
        // AirCrashlytics registers its own reset when its slot is first used. Running the resets
        // drops the kept context, so the next test gets one from its own registration.
        rt::testing::resetAll();
        fs::remove_all(cache);
    }
    Reporter& reporter() { return Reporter::sharedInstance(); }
    // A half that counts the native calls it gets.
    int countCalls()
    {
        rt::NativeExtension half;
        half.contextInitializer = [this](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
            // These are the function names the wrapper passes to call(), so a request that reaches
            // the native side under one of them raises the count.
            for (const char* name : {"start", "getApiKey", "getVersion", "setDebugMode", "setUserIdentifier", "setBool",
                     "setInt", "setFloat", "setString"})
                table.emplace_back(name, [this](rt::NativeContext&, const std::vector<rt::Value>&) {
                    ++calls;
                    return rt::Value::null();
                });
        };
        // Registered under the same extension id as the half from SetUp. It has to happen before
        // the wrapper's first use, because a context already made would be kept.
        rt::NativeExtensionRegistry::registerExtension(AirCrashlytics::EXTENSION_ID, std::move(half));
        return 0;
    }

    rt::testing::ManualLoop loop;
    fs::path cache;
    std::vector<std::string> traced;
    int calls {0};
};

TEST_F(AirCrashlyticsTest, StartsWithTheBundleKeyAndLogsTheVersionOnly)
{
    AirCrashlytics::start();
    EXPECT_TRUE(reporter().started());
    EXPECT_EQ(AirCrashlytics::apiKey(), "K3Y-IN-THE-BUNDLE");
    EXPECT_EQ(AirCrashlytics::version(), Reporter::VERSION);
    // Exactly one line is expected: the one from start(). The getters called above must not trace
    // anything, and the line must not contain the key.
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find(std::string("[Crashlytics] ")), std::string::npos);
    EXPECT_NE(traced[0].find(Reporter::VERSION), std::string::npos);
    EXPECT_EQ(traced[0].find("K3Y"), std::string::npos);
}

TEST_F(AirCrashlyticsTest, CustomValuesKeepTheirTypesAndFloatsNarrow)
{
    AirCrashlytics::setBool("vip", true);
    AirCrashlytics::setInt("quiz played", 3);
    AirCrashlytics::setFloat("ratio", 0.1);
    AirCrashlytics::setString("screen", "home");
    AirCrashlytics::setDebugMode(true);
    const auto& values = reporter().customValues();
    EXPECT_EQ(std::get<bool>(values.at("vip")), true);
    EXPECT_EQ(std::get<std::int32_t>(values.at("quiz played")), 3);
    // The wrapper passes a double, but the half stores a float. As 0.1 and 0.1f are different
    // values, comparing with 0.1f holds only if the value was narrowed.
    EXPECT_EQ(std::get<float>(values.at("ratio")), 0.1f);
    EXPECT_EQ(std::get<std::string>(values.at("screen")), "home");
    EXPECT_TRUE(reporter().debugMode());
}

TEST_F(AirCrashlyticsTest, EmptyOrNullUserIdentifierMakesNoNativeCall)
{
    countCalls();
    AirCrashlytics::setUserIdentifier(std::nullopt);
    AirCrashlytics::setUserIdentifier("");
    EXPECT_EQ(calls, 0);
    AirCrashlytics::setUserIdentifier("u-42");
    // A non-empty identifier makes one call, which shows that the zero above comes from the
    // wrapper's check and not from a counter that is never reached.
    EXPECT_EQ(calls, 1);
}

TEST_F(AirCrashlyticsTest, OffDeviceNothingReachesTheHalfAndGettersAreNull)
{
    countCalls();
    // The counting half stays registered, so a count of zero means the wrapper held the calls
    // back, not that nobody was there to answer.
    rt::Capabilities::useProfile("Desktop");
    AirCrashlytics::start();
    AirCrashlytics::setInt("quiz played", 1);
    AirCrashlytics::setUserIdentifier("u-42");
    EXPECT_EQ(AirCrashlytics::apiKey(), std::nullopt);
    EXPECT_EQ(AirCrashlytics::version(), std::nullopt);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(traced.empty());
}

TEST_F(AirCrashlyticsTest, AMissingContextThrowsFromEveryOperation)
{
    // The device profile stays on, so call() gets past its support check and reaches the test for
    // a missing context.
    rt::NativeExtensionRegistry::clear();
    auto expectThrow = [](const std::function<void()>& operation) {
        try {
            operation();
            // Reached only when the operation returned normally; without it an operation that
            // fails to throw would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.message(), AirCrashlytics::CONTEXT_MISSING);
            EXPECT_EQ(e.errorID(), 0);
        }
    };
    expectThrow([] { AirCrashlytics::start(); });
    expectThrow([] { AirCrashlytics::version(); });
    expectThrow([] { AirCrashlytics::setInt("elapsed time", 1); });
}

TEST_F(AirCrashlyticsTest, AnAbortingProgramLeavesAReportWithoutTheKey)
{
    // The block runs in a child process, so the abort does not end the test program. The report
    // outlives the child because it is a file, which the parent then looks for.
    EXPECT_EXIT(
        {
            AirCrashlytics::start();
            AirCrashlytics::setUserIdentifier("u-42");
            AirCrashlytics::setInt("quiz played", 2);
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(Reporter::reportDirectory()))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream in(reports[0]);
    std::stringstream text;
    text << in.rdbuf();
    // The whole text is compared, so an extra line, such as one with the key, fails the test.
    // Where SIGABRT is 6, the first line is "signal: 6".
    EXPECT_EQ(text.str(), "signal: " + std::to_string(SIGABRT) + "\nuser: u-42\nquiz played: 2\n");
    EXPECT_EQ(fs::status(reports[0]).permissions() & fs::perms::others_read, fs::perms::none);
}

} // namespace
} // namespace brimble
