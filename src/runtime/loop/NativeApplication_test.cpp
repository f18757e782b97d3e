/*
 * Exercises the text format of the application descriptor, the events and states of the one
 * application object, and the device profiles that Capabilities answers from. The application
 * tests create a ManualLoop and then call the application directly; the two uncaught-error tests
 * throw inside a posted task and pump the loop, so that the error travels from the loop to a
 * listener or to stderr. The application and the current profile are shared by the whole process.
 */
#include "runtime/loop/NativeApplication.h"

#include "runtime/loop/Capabilities.h"
#include "runtime/loop/InvokeEvent.h"
#include "runtime/loop/KeyboardEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/UncaughtErrorEvent.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using rt::ApplicationDescriptor;
using rt::NativeApplication;
using rt::testing::ManualLoop;

TEST(ApplicationDescriptor, ParsesKeyValueLines)
{
    // One text covers the lenient cases: the # line and the blank line are skipped, a carriage
    // return before the line end and the blanks around '=' are dropped, and a blank inside a value
    // stays.
    auto d = ApplicationDescriptor::parse("# the application\n"
                                          "id = com.corvane.brimble\r\n"
                                          "\n"
                                          "filename=Brimble Ridu\n"
                                          "versionNumber=3.14.0\n"
                                          "entitlements=<key>aps-environment</key>\\n<string>development</string>\n"
                                          "info.ReporterKey = k1\n");
    EXPECT_EQ(d.id, "com.corvane.brimble");
    EXPECT_EQ(d.filename, "Brimble Ridu");
    EXPECT_EQ(d.versionNumber, "3.14.0");
    // The input holds a backslash followed by n inside one line; the parser turns the pair into a
    // real line break, which lets a value span several lines.
    EXPECT_EQ(d.entitlements, "<key>aps-environment</key>\n<string>development</string>");
    EXPECT_EQ(d.info, (std::map<std::string, std::string> {{"ReporterKey", "k1"}}));
}

TEST(ApplicationDescriptor, BadTextIsAClearError)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    std::vector<Case> cases = {
        {"no equals sign", "id=x\nversionNumber\n", "application descriptor line 2: no '='"},
        {"unknown key", "id=x\nversion=1\n", "application descriptor line 2: unknown key \"version\""},
        {"no id", "versionNumber=1\n", "application descriptor: no id"},
        {"empty", "", "application descriptor: no id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ApplicationDescriptor::parse(c.text);
            ADD_FAILURE() << "no error";
        } catch (const rt::ArgumentError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(ApplicationDescriptor, LoadsAFileAndReportsAMissingOne)
{
    // The process id keeps test processes that run at the same time from using one file.
    auto path = std::filesystem::temp_directory_path() / ("brimble-descriptor-" + std::to_string(::getpid()) + ".txt");
    {
        // The inner scope closes the stream, which flushes the text before load() reads it.
        std::ofstream out(path);
        out << "id=Brimble\nversionNumber=1.0.2\n";
    }
    EXPECT_EQ(ApplicationDescriptor::load(path).versionNumber, "1.0.2");
    std::filesystem::remove(path);
    EXPECT_THROW(ApplicationDescriptor::load(path), rt::IOError);
}

TEST(NativeApplication, InvokeActivateDeactivate)
{
    ManualLoop loop;
    auto& app = NativeApplication::instance();
    std::vector<std::string> seen;
    app.addEventListener(rt::InvokeEvent::INVOKE, [&](rt::InvokeEvent& e) {
        for (const auto& a : e.arguments())
            seen.push_back("invoke " + a);
    });
    app.addEventListener(rt::Event::ACTIVATE, [&] { seen.push_back("activate"); });
    app.addEventListener(rt::Event::DEACTIVATE, [&] { seen.push_back("deactivate"); });
    app.invoke({"brimble://challenge/42"});
    app.deactivate();
    EXPECT_FALSE(app.active());
    app.activate();
    EXPECT_TRUE(app.active());
    // The loop is not pumped in this test, so the entries show that the three calls dispatch to
    // their listeners before they return.
    EXPECT_EQ(seen, (std::vector<std::string> {"invoke brimble://challenge/42", "deactivate", "activate"}));
}

TEST(NativeApplication, TheApplicationStateFollowsTheFocusAndTheSystem)
{
    using State = NativeApplication::ApplicationState;
    ManualLoop loop;
    auto& app = NativeApplication::instance();
    EXPECT_EQ(app.applicationState(), State::Active);
    app.deactivate();
    EXPECT_EQ(app.applicationState(), State::Background);
    app.setApplicationState(State::Inactive);
    EXPECT_EQ(NativeApplication::nameOf(app.applicationState()), "inactive");
    app.activate();
    EXPECT_EQ(app.applicationState(), State::Active);
    for (State s : {State::Active, State::Inactive, State::Background})
        EXPECT_EQ(NativeApplication::stateNamed(NativeApplication::nameOf(s)), s);
    // Names match by exact case: the name of State::Active passes the round trip above, while
    // "Active" gives nullopt.
    EXPECT_EQ(NativeApplication::stateNamed("Active"), std::nullopt);
    EXPECT_EQ(NativeApplication::stateNamed(""), std::nullopt);
}

TEST(NativeApplication, KeysOfTheDeviceReachTheApplicationAndCanBeCancelled)
{
    ManualLoop loop;
    NativeApplication::resetForTesting();
    auto& app = NativeApplication::instance();
    std::vector<std::uint32_t> codes;
    app.addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::KeyboardEvent& e) {
        codes.push_back(e.keyCode);
        if (e.keyCode == 16777238)
            e.preventDefault();
    });
    // dispatchKey() answers whether a listener cancelled the key. The listener cancels just the
    // first code; the second reaches it and goes on uncancelled, and the key-up has no listener,
    // so it gives false and adds nothing to codes.
    EXPECT_TRUE(app.dispatchKey(rt::KeyboardEvent::KEY_DOWN, 16777238));
    EXPECT_FALSE(app.dispatchKey(rt::KeyboardEvent::KEY_DOWN, 16777234));
    EXPECT_FALSE(app.dispatchKey(rt::KeyboardEvent::KEY_UP, 16777238));
    EXPECT_EQ(codes, (std::vector<std::uint32_t> {16777238, 16777234}));
    NativeApplication::resetForTesting();
}

TEST(NativeApplication, UncaughtErrorEventCarriesTheError)
{
    ManualLoop loop;
    std::shared_ptr<rt::UncaughtErrorEvent> got;
    NativeApplication::instance().uncaughtErrorEvents().addEventListener(
        rt::UncaughtErrorEvent::UNCAUGHT_ERROR, [&](rt::UncaughtErrorEvent& e) {
            // Taking shared ownership lets the event be read after the dispatch; this works since
            // the loop creates it with make_shared.
            got = std::static_pointer_cast<rt::UncaughtErrorEvent>(e.shared_from_this());
        });
    rt::postTask([] { throw rt::TypeError("Error #1009: null", 1009); });
    loop.runUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->isErrorObject());
    EXPECT_EQ(got->errorID(), 1009);
    EXPECT_EQ(got->name(), "TypeError");
    EXPECT_EQ(got->message(), "Error #1009: null");
    EXPECT_TRUE(got->cancelable());
    EXPECT_THROW(std::rethrow_exception(got->error()), rt::TypeError);
}

TEST(NativeApplication, UncaughtErrorsWithoutListenersGoToStderr)
{
    ManualLoop loop;
    rt::postTask([] { throw rt::ArgumentError("nobody listens", 2004); });
    ::testing::internal::CaptureStderr();
    loop.runUntilIdle();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Uncaught error: ArgumentError: nobody listens\n");
}

TEST(Capabilities, ProfilesAnswerAsTheirDevices)
{
    ManualLoop loop; // starts and ends on the desktop profile
    EXPECT_EQ(rt::Capabilities::manufacturer(), "Adobe Linux");
    rt::Capabilities::useProfile("iPhone5");
    EXPECT_EQ(rt::Capabilities::manufacturer(), "Adobe iOS");
    EXPECT_EQ(rt::Capabilities::os(), "iPhone OS 8.1.3 iPhone5,2");
    EXPECT_EQ(rt::Capabilities::model(), "iPhone5,2");
    EXPECT_EQ(rt::Capabilities::screenResolutionX(), 640);
    EXPECT_EQ(rt::Capabilities::screenResolutionY(), 1136);
    // Values are percent-encoded: the os() text above appears as
    // iPhone%20OS%208.1.3%20iPhone5%2C2, and R joins the two resolutions as 640x1136.
    EXPECT_EQ(rt::Capabilities::serverString(),
        "A=t&SA=t&SV=t&EV=t&MP3=t&AE=t&VE=t&ACC=f&PR=t&SP=t&SB=f&DEB=f&V=IOS%2014%2C0%2C0%2C125&M=Adobe%20iOS"
        "&R=640x1136&COL=color&AR=1.0&OS=iPhone%20OS%208.1.3%20iPhone5%2C2&ARCH=ARM&L=en&PT=Desktop&DP=326");
    rt::Capabilities::useProfile("KindleFire");
    EXPECT_EQ(rt::Capabilities::model(), "Amazon Kindle Fire");
    // An unknown name throws and leaves the current profile as it was, so the model stays the
    // Kindle's.
    EXPECT_THROW(rt::Capabilities::useProfile("Palm Pre"), rt::ArgumentError);
    EXPECT_EQ(rt::Capabilities::model(), "Amazon Kindle Fire");
    for (const auto& p : rt::Capabilities::profiles()) {
        SCOPED_TRACE(p.name);
        if (p.name != "Desktop") {
            EXPECT_LT(p.screenResolutionX, p.screenResolutionY); // devices: the short side first
        }
        EXPECT_FALSE(p.version.empty());
    }
}

} // namespace

namespace {

TEST(Capabilities, LocaleIdComesFromThePosixNameOrTheProfile)
{
    // An encoding after '.' or a modifier after '@' is cut off and the region is put in upper
    // case, so en_gb.utf8 gives en-GB. Names without both a language and a region, and x_y with
    // its one-letter parts, fall back to en-US.
    const std::vector<std::pair<const char*, const char*>> cases {{"nl_NL.UTF-8", "nl-NL"}, {"pt_BR", "pt-BR"},
        {"de_DE@euro", "de-DE"}, {"en_gb.utf8", "en-GB"}, {"C", "en-US"}, {"POSIX", "en-US"}, {"", "en-US"},
        {"fr", "en-US"}, {"x_y", "en-US"}};
    for (const auto& [posix, id] : cases)
        EXPECT_EQ(rt::Capabilities::localeIdFromPosix(posix), id) << posix;

    rt::DeviceProfile profile = rt::Capabilities::profile();
    profile.localeId = "ko-KR";
    rt::Capabilities::setProfile(profile);
    EXPECT_EQ(rt::Capabilities::localeId(), "ko-KR");
    // No ManualLoop restores the profile here, so the test does it itself.
    rt::Capabilities::resetForTesting();
}

} // namespace
