/*
 * Drives the Flurry class against a simulated native half and checks what arrives there and what
 * is traced. The fixture installs a recorder in the half and a sink for trace lines, and the tests
 * make calls and then look at one or both. One test goes to the half directly through a context,
 * and one swaps the half for a counting one to show that nothing arrives off device.
 */
#include "platform/native/Flurry.h"

#include "platform/native/halves/AirFlurry.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using Record = native::AirFlurry::Record;

class FlurryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::Capabilities::useProfile("iPhone5");
        native::AirFlurry::sharedInstance().reset();
        recorder = native::installRecorder(native::AirFlurry::sharedInstance().recorderSeam());
        // The half must be registered before flurry() is first called below, since getInstance
        // creates its context at that moment.
        native::AirFlurry::registerHalf();
        rt::Trace::setSink([this](std::string_view line) { traced.emplace_back(line); });
        flurry().setLogEnabled(true);
    }
    void TearDown() override
    {
        Flurry::resetForTesting();
        // The sink captures this fixture, so it is removed before the fixture goes away.
        rt::Trace::setSink(nullptr);
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
    }
    Flurry& flurry() { return Flurry::getInstance(); }
    std::vector<Record> records() { return recorder->entries(); }
    bool traces(const std::string& line) { return std::find(traced.begin(), traced.end(), line) != traced.end(); }

    rt::testing::ManualLoop loop;
    std::vector<std::string> traced;
    std::shared_ptr<native::TestRecorder<Record>> recorder;
};

TEST_F(FlurryTest, EventNamesShorterThan255Pass)
{
    flurry().logEvent(std::string(254, 'e'));
    flurry().logEvent(std::string(255, 'e'));
    // An empty name is refused with the same wording, which leaves two spaces where the name would
    // be.
    flurry().logEvent("");
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].name.size(), 254u);
    EXPECT_FALSE(records()[0].hasParameters); // two empty arrays: logged without parameters
    EXPECT_TRUE(traces("[Flurry] Couldn't log event " + std::string(255, 'e') + " (too long)"));
    EXPECT_TRUE(traces("[Flurry] Couldn't log event  (too long)"));
}

TEST_F(FlurryTest, LengthsCountUtf16UnitsNotBytes)
{
    auto repeat = [](const std::string& unit, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += unit;
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
        bool passes;
    };
    // The first character is two bytes and one UTF-16 unit, the second four bytes and two units:
    // 127 of the latter make 254 units and pass, 128 make 256 and do not.
    const Case cases[] = {
        {"254 units in 508 bytes", repeat("\xC3\xA9", 254), true},
        {"255 units in 510 bytes", repeat("\xC3\xA9", 255), false},
        {"254 units of surrogate pairs", repeat("\xF0\x9F\x98\x80", 127), true},
        {"256 units of surrogate pairs", repeat("\xF0\x9F\x98\x80", 128), false},
    };
    for (const auto& c : cases) {
        const std::size_t before = records().size();
        flurry().logEvent(c.text);
        EXPECT_EQ(records().size(), before + (c.passes ? 1 : 0)) << c.name << ", as a name";
        // A refused value drops only its property, so this call adds a record in every case and
        // back() is the one just made.
        flurry().logEvent("Event", rt::Value::object({{"key", c.text}}));
        ASSERT_FALSE(records().empty());
        EXPECT_EQ(records().back().parameters.count("key"), c.passes ? 1u : 0u) << c.name << ", as a value";
    }
}

TEST_F(FlurryTest, PropertiesAreCutAtElevenAndSkippedWhenTooLongOrWithoutValue)
{
    auto properties = rt::Value::newObject();
    properties.set("long", std::string(255, 'v'));
    properties.set("none", rt::Value::null());
    for (int i = 0; i < 10; ++i)
        properties.set("p" + std::to_string(i), i);
    flurry().logEvent("Event", properties);
    std::vector<Record> all = records();
    ASSERT_EQ(all.size(), 1u);
    const Record& r = all[0];
    // 11 examined: "long" and "none" skipped, p0..p8 kept, p9 never looked at.
    EXPECT_EQ(r.parameters.size(), 9u);
    EXPECT_EQ(r.parameters.at("p8"), "8");
    EXPECT_FALSE(r.parameters.count("p9"));
    EXPECT_TRUE(traces("[Flurry] Skipped property long. Value " + std::string(255, 'v') + " was too long"));
    EXPECT_TRUE(traces("[Flurry] Too many properties provided. Only kept [\"p0\",\"p1\",\"p2\",\"p3\",\"p4\",\"p5\","
                       "\"p6\",\"p7\",\"p8\"]"));
    EXPECT_TRUE(std::any_of(traced.begin(), traced.end(),
        [](const std::string& l) { return l.rfind("[Flurry] Skipped property none.", 0) == 0; }));
}

TEST_F(FlurryTest, TheHalfKeepsTheFirstTextOfANameAndSkipsWhatIsNoText)
{
    // The names out of order, one given twice, a name and a value that are not texts.
    auto context = rt::ExtensionContext::createExtensionContext(native::AirFlurry::EXTENSION_ID);
    // Called on the context itself, because Flurry would neither repeat a name nor send a number.
    // By position, b gets 1, a gets 2, the second b is ignored, c has the number 4 for a value, 3
    // is no text for a name, and d gets 6.
    context->call("logEvent", "Event", rt::Value::array({"b", "a", "b", "c", 3, "d"}),
        rt::Value::array({"1", "2", "3", 4, "5", "6"}));
    std::vector<Record> r = records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].parameters, (std::map<std::string, std::string> {{"a", "2"}, {"b", "1"}, {"d", "6"}}));
    EXPECT_TRUE(r[0].hasParameters);
}

TEST_F(FlurryTest, ErrorsAndUserInfoAreCheckedBeforeTheyAreSent)
{
    flurry().logError(std::string(300, 'x'));
    flurry().logError("");
    flurry().setUserInfo(0, "f");
    flurry().setUserInfo(20, "x");
    flurry().setUserInfo(20, "f");
    std::vector<Record> r = records();
    // Five calls leave three records: one for the cut error, none for the empty ID, age 0 or
    // gender "x", and two for the valid user info, whose age and gender are recorded apart.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, "error");
    EXPECT_EQ(r[0].name.size(), 255u);
    EXPECT_EQ(r[0].parameters.at("message"), "");
    EXPECT_TRUE(traces("[Flurry] Log error - " + std::string(255, 'x')));
    EXPECT_TRUE(traces("[Flurry] Couldn't log error. You need to provide an error ID."));
    EXPECT_EQ(r[1].kind, "age");
    EXPECT_EQ(r[2].name, "f");
}

TEST_F(FlurryTest, TheSessionKeyIsNeverLogged)
{
    flurry().setIOSAPIKey("SECRETKEY");
    flurry().startSession();
    // Proves that the session did start, so the search below cannot pass merely for want of a
    // call.
    EXPECT_EQ(native::AirFlurry::sharedInstance().sessionKey(), "SECRETKEY");
    for (const auto& line : traced)
        EXPECT_EQ(line.find("SECRETKEY"), std::string::npos) << line;
}

TEST_F(FlurryTest, OffDeviceNothingReachesTheHalfAndLoggingFollowsTheSwitch)
{
    int calls = 0;
    rt::NativeExtension counting;
    counting.contextInitializer
        = [&calls](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& t) {
              for (const char* name : {"startSession", "logEvent", "logError", "setUserId", "startTimedEvent"})
                  t.emplace_back(name, [&calls](rt::NativeContext&, const std::vector<rt::Value>&) {
                      ++calls;
                      return rt::Value::null();
                  });
              // Both are dispatched while the context is being created, before Flurry attaches its
              // listener; being asynchronous, they wait for runUntilIdle and still reach it.
              context->dispatchStatusEventAsync("LOGGING", "from the half");
              context->dispatchStatusEventAsync("UNKNOWN", "ignored");
          };
    rt::NativeExtensionRegistry::registerExtension(Flurry::EXTENSION_ID, counting);
    // The instance made in SetUp still holds a context of the other half, so it is dropped for the
    // counting one to be used.
    Flurry::resetForTesting();
    rt::Capabilities::useProfile("Desktop");
    flurry().setIOSAPIKey("k");
    flurry().startSession();
    flurry().logEvent("E");
    flurry().logError("id", "m");
    flurry().setUserId("u");
    flurry().startTimedEvent("T");
    // A context exists here, so it is the platform test that holds the calls back: startSession
    // finds no key for the device, and the others stop in call().
    EXPECT_EQ(calls, 0);
    flurry().setLogEnabled(false);
    loop.runUntilIdle();
    EXPECT_FALSE(traces("[Flurry] from the half"));
    // A new instance creates a new context, which dispatches the two events again; this time
    // logging is on when the loop delivers them.
    Flurry::resetForTesting();
    flurry().setLogEnabled(true);
    loop.runUntilIdle();
    EXPECT_TRUE(traces("[Flurry] from the half"));
}

TEST_F(FlurryTest, TheSdkConsoleNamesEachEventWithoutItsValuesWhateverTheClassLogging)
{
    flurry().setLogEnabled(false);
    flurry().logEvent("Main Screen");
    flurry().logEvent("Carousel Banner display", rt::Value::object({{"name", "player-42"}}));
    EXPECT_TRUE(traces("[device] Flurry: logged event Main Screen"));
    EXPECT_TRUE(traces("[device] Flurry: logged event Carousel Banner display"));
    for (const auto& line : traced)
        EXPECT_EQ(line.find("player-42"), std::string::npos) << line;
    EXPECT_FALSE(traces("[Flurry] Log event - Main Screen")) << "the class's own lines follow its switch";
}

} // namespace
} // namespace brimble
