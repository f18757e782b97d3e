// The notification extension over its native half on the simulated phone: statuses and events,
// the native functions' arguments, the local schedule on the loop's clock, the launch record and
// the delegate's callbacks.
#include "platform/native/PushNotification.h"

#include "platform/native/PushNotificationEvent.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/AirPushNotification.h"
#include "platform/native/halves/LocalNotifications.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "platform/native/halves/StarterNotificationChecker.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brimble {
namespace {

using native::AirPushNotification;
using native::LocalNotification;
using native::LocalNotifications;
using native::StarterNotificationChecker;
using State = AirPushNotification::State;
using Result = AirPushNotification::BackgroundFetchResult;

// Seconds since 1970 at the manual loop's start.
constexpr std::int64_t START = static_cast<std::int64_t>(rt::Loop::DEFAULT_MANUAL_WALL_START / 1000);

// Gives each test a simulated phone with an empty folder of its own, a freshly registered native
// half, and records of the events and trace lines. The singleton is not made here, so a test can
// still change the profile, the native half or the kept files before its first extension() call.
class PushNotificationTest : public ::testing::Test {
protected:
    PushNotificationTest()
    {
        rt::testing::resetAll();
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-push-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the buffer has to be writable, and dir can
        // be taken from it only afterwards.
        EXPECT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        rt::Capabilities::useProfile("iPhone5");
        // The half and the device are process-wide, so they are cleared before use as well as
        // after. The folder is set after the device's reset, on the device the test will use.
        half().reset();
        native::SimulatedDevice::reset();
        native::SimulatedDevice::current().deviceDir = dir;
        native::DeviceLog::clear();
        // This has to come before the first extension() call, because the singleton asks for its
        // context once, in its constructor.
        AirPushNotification::registerHalf();
        rt::Trace::setSink([this](std::string_view line) { traced.emplace_back(line); });
    }
    ~PushNotificationTest() override
    {
        // The sink captures this fixture, so it is removed before the members it writes to are
        // destroyed.
        rt::Trace::setSink(nullptr);
        half().reset();
        native::SimulatedDevice::reset();
        rt::testing::resetAll();
        rt::NativeExtensionRegistry::clear();
        std::filesystem::remove_all(dir);
    }
    static AirPushNotification& half() { return AirPushNotification::sharedInstance(); }
    // Returns the singleton, and on the first call attaches a recorder for all six event types.
    // The flag keeps later calls from recording an event twice; a test that resets the singleton
    // must clear it, since the recorders went with the old object.
    PushNotification& extension()
    {
        PushNotification& push = PushNotification::getInstance();
        if (!listening) {
            listening = true;
            for (auto type : {PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT,
                     PushNotificationEvent::PERMISSION_REFUSED_EVENT,
                     PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT,
                     PushNotificationEvent::APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION_EVENT,
                     PushNotificationEvent::APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION_EVENT,
                     PushNotificationEvent::APP_STARTING_FROM_NOTIFICATION_EVENT})
                push.addEventListener(type, [this](PushNotificationEvent& e) { events.push_back(e); });
        }
        return push;
    }
    // The extension's own context, for calls with arguments the class never sends.
    rt::Value callNative(const std::string& name, const std::vector<rt::Value>& args)
    {
        // Made on first use and kept for the rest of the test. It is a context apart from the
        // singleton's under the same extension id, so badly typed arguments reach the native
        // functions without passing the class's typed methods.
        if (!context)
            context = rt::ExtensionContext::createExtensionContext(PushNotification::EXTENSION_ID);
        return context->call(name, args);
    }
    std::vector<std::string> idsScheduled() const
    {
        std::vector<std::string> ids;
        // The id of a notification is the first key of its user info; one without user info is
        // listed as "none". The order is that of the schedule, which the tests rely on.
        for (const LocalNotification& n : LocalNotifications::shared().scheduled())
            ids.push_back(n.userInfo ? n.userInfo->begin()->first : "none");
        return ids;
    }
    bool logged(const std::string& part) const
    {
        // Searches everything logged since the fixture was built, so a match may come from any
        // earlier step of the same test.
        for (const auto& line : native::DeviceLog::lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declared first and so destroyed last: the context and the records below go before the loop
    // does.
    rt::testing::ManualLoop loop;
    std::filesystem::path dir;
    std::shared_ptr<rt::ExtensionContext> context;
    bool listening {false};
    std::vector<PushNotificationEvent> events;
    std::vector<std::string> traced;
};

TEST_F(PushNotificationTest, StatusesBecomeEventsOnTheSingleton)
{
    extension();
    // 32 equal bytes, so that a token written out in plain hex would contain "abababab", which the
    // log check at the end looks for.
    const std::vector<std::uint8_t> token(32, 0xab);
    half().didRegisterForRemoteNotificationsWithDeviceToken(token);
    half().didFailToRegisterForRemoteNotificationsWithError("no entitlement");
    // The same callback gives three different events, chosen by the state passed in: active,
    // inactive or background.
    half().didReceiveRemoteNotification(
        rt::Value::object({{"type", "app.challenge"}, {"sender", "12345"}}), State::Active);
    half().didReceiveRemoteNotification(rt::Value::object({{"path", "/shop"}}), State::Inactive);
    half().didReceiveRemoteNotification(rt::Value::null(), State::Background);
    EXPECT_TRUE(events.empty()); // statuses come on a later turn
    loop.runUntilIdle();
    // Five callbacks give five events, in the order the callbacks were made.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type(), "permissiongivenwithtokenevent");
    EXPECT_EQ(events[0].token, AirPushNotification::tokenText(token));
    EXPECT_EQ(events[1].type(), "permissionRefusedEvent");
    EXPECT_EQ(events[1].errorCode, "NativeCodeError");
    EXPECT_EQ(events[1].errorMessage, "Failed to get token, error: no entitlement");
    EXPECT_EQ(events[2].type(), "NotificationReceivedWhenInForegroundEvent");
    EXPECT_EQ(rt::JSON::stringify(events[2].parameters), R"({"type":"app.challenge","sender":"12345"})");
    EXPECT_EQ(events[3].type(), "BroughtToForegroundFromNotificationEvent");
    EXPECT_EQ(events[4].type(), "StartedInBackgroundFromNotificationEvent");
    // No payload is "{}": an empty object, not null.
    ASSERT_TRUE(events[4].parameters.isObject());
    EXPECT_TRUE(events[4].parameters.asObject()->empty());
    // The device log names the token by fingerprint only.
    EXPECT_TRUE(logged("My token is: sha256:"));
    EXPECT_FALSE(logged("abababab"));
}

TEST_F(PushNotificationTest, ALevelThatIsNoJSONStillReportsWithoutParametersAndOtherCodesAreIgnored)
{
    // A half of the test's own in place of ours, which never sends such texts.
    rt::NativeExtension scripted;
    scripted.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        table.emplace_back("fetchStarterNotification", [](rt::NativeContext& context, const std::vector<rt::Value>&) {
            context.dispatchStatusEventAsync("LOGGING", "hello");
            context.dispatchStatusEventAsync("SOMETHING_ELSE", "{}");
            context.dispatchStatusEventAsync("APP_STARTING_FROM_NOTIFICATION", "{not json");
            return rt::Value::null();
        });
    };
    // Registered before the first extension() call, so the singleton's only context is built on
    // this half and not on the one the fixture registered under the same id.
    rt::NativeExtensionRegistry::registerExtension(PushNotification::EXTENSION_ID, std::move(scripted));
    extension().addListenerForStarterNotifications([](PushNotificationEvent&) {});
    loop.runUntilIdle();
    // Of the three statuses only the last becomes an event: LOGGING is traced and SOMETHING_ELSE
    // is dropped. The broken payload costs the event its parameters, not its delivery.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type(), "startingFromNotificationEvent");
    EXPECT_TRUE(events[0].parameters.isNull());
    ASSERT_EQ(traced.size(), 2u);
    // The traced line is the status's own text, a space and the level. Only the last six
    // characters are compared, so the wording of the status text is not fixed here.
    EXPECT_EQ(traced[0].substr(traced[0].size() - 6), " hello");
    EXPECT_EQ(traced[1], "[PushNotification Error] cannot parse the params string {not json");
}

TEST_F(PushNotificationTest, TheBadgeTakesWhole32BitNumbersOnly)
{
    auto badges = installRecorder(half().badgeRecorderSeam());
    extension().setBadgeNumberValue(3);
    // A fraction, a string, 2 to the 32nd and a missing argument are each refused outright, not
    // rounded or converted. The badge stays at 3 and the recorder gets no entry for them.
    callNative("setBadgeNb", {rt::Value(2.5)});
    callNative("setBadgeNb", {rt::Value("7")});
    callNative("setBadgeNb", {rt::Value(4294967296.0)});
    callNative("setBadgeNb", {});
    EXPECT_EQ(half().badgeNumber(), 3);
    // Zero is a valid badge and is recorded like any other number.
    extension().setBadgeNumberValue(0);
    EXPECT_EQ(badges->entries(), (std::vector<int> {3, 0}));
}

TEST_F(PushNotificationTest, SchedulingReplacesOnlyItsOwnId)
{
    // A notification without user info, kept from before: the id 0 takes it along.
    {
        // Written before the extension is first used, so the schedule starts with this entry. The
        // inner scope closes the stream, which puts the text on disk before anything reads it.
        std::ofstream kept(dir / LocalNotifications::FILE_NAME);
        kept
            << R"([{"fireDate":)" << START + 900
            << R"(,"alertBody":"old","alertAction":"View Details","soundName":"default","repeatInterval":0,"userInfo":null}])";
    }
    PushNotification& push = extension();
    const std::int64_t at = START + 3600;
    push.sendLocalNotification("Come back", at, "Brimble", PushNotification::RECURRENCE_NONE, 1001);
    push.sendLocalNotification("Still there?", at, "Brimble", PushNotification::RECURRENCE_NONE, 1002);
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"none", "1001", "1002"}));
    // Scheduling an id again removes the old entry and appends the new one, so 1001 moves behind
    // 1002 instead of keeping its place.
    push.sendLocalNotification("Come back now", at + 60, "Brimble", PushNotification::RECURRENCE_NONE, 1001);
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"none", "1002", "1001"}));
    // No id is passed, so the notification is filed under 0. That replaces an earlier 0 and also
    // the entry without user info: "none" disappears, and two weekly calls leave a single "0".
    push.sendLocalNotification("Weekly", at, "Brimble", PushNotification::RECURRENCE_WEEK);
    push.sendLocalNotification("Weekly again", at, "Brimble", PushNotification::RECURRENCE_WEEK);
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"1002", "1001", "0"}));
    const LocalNotification& weekly = LocalNotifications::shared().scheduled().back();
    EXPECT_EQ(weekly.alertBody, "Weekly again");
    EXPECT_EQ(weekly.alertAction, "View Details");
    EXPECT_EQ(weekly.repeatInterval, 2u);
    // The id is stored as a key with an empty value, which is the form idsScheduled() reads back.
    EXPECT_EQ(weekly.userInfo, (std::map<std::string, std::string> {{"0", ""}}));

    push.cancelLocalNotification(); // id 0 only
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"1002", "1001"}));
    push.cancelLocalNotification(1001);
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"1002"}));
}

TEST_F(PushNotificationTest, UnreadableArgumentsScheduleAndCancelNothing)
{
    extension().sendLocalNotification("Kept", START + 3600, "Brimble", 0, 7);
    struct Case {
        const char* name;
        std::vector<rt::Value> args;
    };
    // Each row is refused for one reason: a fire time that is not whole, a negative one, a null
    // message, or too few arguments. The last would have been filed under id 0, so an extra entry
    // would show.
    const std::vector<Case> refused = {
        {"fire time 2.5", {rt::Value("x"), rt::Value(2.5), rt::Value("t"), rt::Value(0), rt::Value(7)}},
        {"fire time -1", {rt::Value("x"), rt::Value(-1), rt::Value("t"), rt::Value(0), rt::Value(7)}},
        {"no message", {rt::Value::null(), rt::Value(100), rt::Value("t"), rt::Value(0), rt::Value(7)}},
        {"one argument", {rt::Value("x")}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        callNative("sendLocalNotification", c.args);
        EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"7"}));
    }
    // 7.5 is not cut down to 7 and -7 is not taken for 7, so the entry with id 7 survives both
    // calls.
    callNative("cancelLocalNotification", {rt::Value(7.5)});
    callNative("cancelLocalNotification", {rt::Value(-7)});
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"7"}));

    // A recurrence that is no interval fires once; the title never reaches the notification.
    callNative(
        "sendLocalNotification", {rt::Value("Once"), rt::Value(double(START + 60)), rt::Value("Title"), rt::Value(5)});
    const LocalNotification& once = LocalNotifications::shared().scheduled().back();
    EXPECT_EQ(once.repeatInterval, 0u);
    EXPECT_EQ(once.alertBody, "Once");
    EXPECT_EQ(once.userInfo, (std::map<std::string, std::string> {{"0", ""}}));
}

TEST_F(PushNotificationTest, TheScheduleFiresOnTheLoopClockAndOutlivesTheProcess)
{
    PushNotification& push = extension();
    auto shown = installRecorder(LocalNotifications::shared().recorderSeam());
    push.sendLocalNotification("Daily", START + 60, "Brimble", PushNotification::RECURRENCE_DAILY, 2000);
    push.sendLocalNotification("Once", START + 120, "Brimble", PushNotification::RECURRENCE_NONE, 3000);
    // The loop counts in milliseconds and the schedule in seconds: 59000 stops one second short of
    // the daily notification at START + 60, and the next 1000 reaches it exactly.
    loop.advance(59000);
    EXPECT_TRUE(shown->entries().empty());
    loop.advance(1000);
    ASSERT_EQ(shown->entries().size(), 1u);
    EXPECT_EQ(shown->entries()[0].alertBody, "Daily");
    // A repeating notification stays at the front of the schedule with its fire date moved on by
    // one interval, here a day.
    EXPECT_EQ(
        LocalNotifications::shared().scheduled().front().fireDate, LocalNotifications::nextFireDate(START + 60, 1));
    // This reaches START + 120. The single notification is shown and leaves the schedule, while
    // the daily one is not due again yet, so two have been shown in all.
    loop.advance(60000);
    EXPECT_EQ(shown->entries().size(), 2u);
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"2000"}));
    EXPECT_TRUE(logged("Local notification shown: 3000 \"Once\""));

    // The kept file is the owner's only, and a new run reads it back.
    struct stat info { };
    ASSERT_EQ(::stat((dir / LocalNotifications::FILE_NAME).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Emptying the object and pointing it at the same folder stands for a restart. Only the file
    // can bring the daily entry back, so this also shows that the file was rewritten after the
    // single one fired.
    LocalNotifications::shared().reset();
    LocalNotifications::shared().useFolder(dir);
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"2000"}));
}

TEST_F(PushNotificationTest, TheKeptScheduleIsOwnerOnlyUnderAnyUmaskAndAFailedWriteLeavesNothingBehind)
{
    PushNotification& push = extension();
    // With a umask of 0 the system takes no permission bits away, so the 0600 found below must
    // come from the mode the code itself asks for. The umask belongs to the whole process, so it
    // is put back right after the write.
    const mode_t before = ::umask(0);
    push.sendLocalNotification("Daily", START + 60, "Brimble", PushNotification::RECURRENCE_DAILY, 2000);
    ::umask(before);
    struct stat info { };
    ASSERT_EQ(::stat((dir / LocalNotifications::FILE_NAME).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Something in the file's way: the write fails, says so, and leaves no half-written file.
    std::filesystem::remove(dir / LocalNotifications::FILE_NAME);
    // A directory under the schedule's own name cannot be replaced by a file, which makes the
    // write fail whatever rights the test runs with.
    std::filesystem::create_directory(dir / LocalNotifications::FILE_NAME);
    push.sendLocalNotification("Once", START + 120, "Brimble", PushNotification::RECURRENCE_NONE, 3000);
    EXPECT_TRUE(logged("Local notification schedule could not be written"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    // The directory made above is the only entry left, so the failed write left no temporary file
    // beside it.
    EXPECT_EQ(left, (std::vector<std::string> {LocalNotifications::FILE_NAME}));
    EXPECT_EQ(idsScheduled(), (std::vector<std::string> {"2000", "3000"})) << "the schedule in memory holds";
}

TEST_F(PushNotificationTest, RepeatsKeepTheLocalWallClockTime)
{
    struct Case {
        std::uint32_t interval;
        int days;
    };
    // Interval 1 moves the date by 86400 seconds and 2 by 604800. 0 and the unknown 9 return the
    // date unchanged, which means no repeat.
    for (const Case& c : {Case {1, 1}, Case {2, 7}, Case {0, 0}, Case {9, 0}}) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(LocalNotifications::nextFireDate(START, c.interval) - START, c.days * 86400);
    }
    // A month and a year on, the same day of the month and the same time of day.
    std::time_t t = static_cast<std::time_t>(START);
    std::tm before {};
    localtime_r(&t, &before);
    // Months and years differ in length, so these are compared as local calendar fields, not as
    // seconds. The remainder by 12 takes December, month 11, on to January, month 0; a yearly
    // repeat keeps its month.
    for (std::uint32_t interval : {3u, 4u}) {
        std::time_t next = static_cast<std::time_t>(LocalNotifications::nextFireDate(START, interval));
        std::tm after {};
        localtime_r(&next, &after);
        EXPECT_EQ(after.tm_mday, before.tm_mday);
        EXPECT_EQ(after.tm_hour, before.tm_hour);
        EXPECT_EQ(after.tm_mon, interval == 3 ? (before.tm_mon + 1) % 12 : before.tm_mon);
    }
}

TEST_F(PushNotificationTest, AnUnreadableScheduleIsSetAsideAndReadAsEmpty)
{
    // Three ways to be unreadable: text that is not JSON, JSON that is not a list, and a list
    // whose entry has a fire date that is not a number.
    for (const char* content : {"{not json", R"({"a":1})", R"([{"fireDate":"soon"}])"}) {
        SCOPED_TRACE(content);
        // The object is emptied and the file set aside in the last round is removed, so each round
        // has to read its own content and set it aside again.
        LocalNotifications::shared().reset();
        std::filesystem::remove(dir / "local-notifications.json.unreadable");
        {
            std::ofstream kept(dir / LocalNotifications::FILE_NAME);
            kept << content;
        }
        LocalNotifications::shared().useFolder(dir);
        EXPECT_TRUE(LocalNotifications::shared().scheduled().empty());
        // The file is moved, not copied: its old name is free again, and the checks below find the
        // content unchanged under the new one.
        EXPECT_FALSE(std::filesystem::exists(dir / LocalNotifications::FILE_NAME));
        std::ifstream aside(dir / "local-notifications.json.unreadable");
        std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, content);
        EXPECT_TRUE(logged("Local notification schedule unreadable"));
    }
}

TEST_F(PushNotificationTest, TheLaunchRecordAnswersEveryFetchTheSame)
{
    // Launched without a notification: nothing.
    extension().addListenerForStarterNotifications([](PushNotificationEvent&) {});
    loop.runUntilIdle();
    EXPECT_TRUE(events.empty());

    // Puts a remote notification into the launch record, as if the application had been opened
    // from it. The listener added before is still attached, but it counts nothing.
    StarterNotificationChecker::applicationDidFinishLaunching(
        rt::Value::object({{StarterNotificationChecker::LAUNCH_OPTIONS_REMOTE_NOTIFICATION_KEY,
            rt::Value::object({{"path", "/shop"}})}}));
    int heard = 0;
    extension().addListenerForStarterNotifications([&heard](PushNotificationEvent&) { ++heard; });
    extension().addListenerForStarterNotifications([&heard](PushNotificationEvent&) { ++heard; });
    loop.runUntilIdle();
    // Reading the record does not use it up: two fetches give two events with the same payload.
    // The fixture's recorder is a single listener, so it holds one entry per answer.
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
        EXPECT_EQ(e.type(), "startingFromNotificationEvent");
        EXPECT_EQ(rt::JSON::stringify(e.parameters), R"({"path":"/shop"})");
    }
    // Both answers reach both listeners: each is an ordinary listener of the singleton.
    EXPECT_EQ(heard, 4);
}

TEST_F(PushNotificationTest, BeforeTheContextTheDelegateKeepsItsCallbacks)
{
    // No extension() call has been made yet, so there is no context to report to; the callback is
    // logged and left to the application.
    half().didReceiveRemoteNotification(rt::Value::object({{"path", "/shop"}}), State::Inactive);
    EXPECT_FALSE(half().delegateTakenOver());
    EXPECT_TRUE(logged("Remote notification left to the application delegate"));
    extension();
    EXPECT_TRUE(half().delegateTakenOver());
    loop.runUntilIdle();
    // Taking over later does not replay what came before: the earlier notification raises no event
    // even after the loop has run.
    EXPECT_TRUE(events.empty());
}

TEST_F(PushNotificationTest, DeliveriesWithAFetchCompletionAnswerItInTheBackgroundOnly)
{
    extension();
    struct Case {
        State state;
        const char* event;
        int completions;
    };
    // The last column is how often the fetch completion is called: once in the background, not at
    // all in the other two states.
    const std::vector<Case> cases = {
        {State::Active, "NotificationReceivedWhenInForegroundEvent", 0},
        {State::Inactive, "BroughtToForegroundFromNotificationEvent", 0},
        {State::Background, "StartedInBackgroundFromNotificationEvent", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Cleared each round, so the single event expected below belongs to this state alone.
        events.clear();
        std::vector<Result> results;
        half().didReceiveRemoteNotificationWithFetchCompletion(
            rt::Value::object({{"path", "/shop"}}), c.state, [&results](Result r) { results.push_back(r); });
        loop.runUntilIdle();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type(), c.event);
        // A count of 0 builds an empty list, so one comparison covers both the state that answers
        // and the states that do not.
        EXPECT_EQ(results, std::vector<Result>(static_cast<std::size_t>(c.completions), Result::NoData));
    }
}

TEST_F(PushNotificationTest, RegistrationKeepsOneTokenOrIsRefused)
{
    extension().registerForPushNotification("100000000005");
    loop.runUntilIdle();
    ASSERT_EQ(events.size(), 1u);
    const std::string first = events[0].token.value_or("");
    // "<" then eight groups of eight hex digits, ">".
    ASSERT_EQ(first.size(), 1 + 8 * 8 + 7 + 1);
    EXPECT_EQ(first.front(), '<');
    EXPECT_EQ(first[9], ' ');
    EXPECT_EQ(first.back(), '>');
    // The next run of the phone gives the same token from its folder.
    half().reset();
    PushNotification::resetForTesting();
    // The recorders were attached to the object just destroyed; without this the next extension()
    // call would attach none and events would stay empty.
    listening = false;
    events.clear();
    // The half has been reset, so it is registered again before the new singleton asks for its
    // context.
    AirPushNotification::registerHalf();
    extension().registerForPushNotification();
    loop.runUntilIdle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].token, first);

    native::SimulatedDevice::current().pushRegistrationRefused = true;
    events.clear();
    extension().registerForPushNotification();
    loop.runUntilIdle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type(), "permissionRefusedEvent");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the reason after it open.
    EXPECT_EQ(events[0].errorMessage->rfind("Failed to get token, error: ", 0), 0u);
    // The count began again with the half's reset: the first registration is not in it, while the
    // repeated and the refused one are.
    EXPECT_EQ(half().registrationRequests(), 2);
}

TEST_F(PushNotificationTest, OffADeviceNothingReachesTheNativeHalf)
{
    // Set before the first extension() call, because the constructor decides then whether to make
    // a context. The half is registered all the same, so it is the profile alone that stops the
    // calls.
    rt::Capabilities::useProfile("Desktop");
    auto badges = installRecorder(half().badgeRecorderSeam());
    PushNotification& push = extension();
    EXPECT_FALSE(push.hasContext());
    push.registerForPushNotification();
    push.setBadgeNumberValue(4);
    push.setIsAppInForeground(true);
    loop.runUntilIdle();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(badges->entries().empty());
    // Empty, not false: the half was not told anything about the foreground, even though the call
    // above passed true.
    EXPECT_EQ(half().appInForeground(), std::nullopt);
    EXPECT_EQ(half().registrationRequests(), 0);
}

// Needs no fixture: both functions are static and are tested on their arguments alone.
TEST(AirPushNotificationText, TokensAndPayloadsAsThePlatformWritesThem)
{
    std::vector<std::uint8_t> token;
    // Steps of 8 give 00, 08, 10, 18 for the first group, and the largest, 31 * 8 = 248, is f8 and
    // still fits a byte. Every byte differs, so a swapped or lost one would show.
    for (int i = 0; i < 32; ++i)
        token.push_back(static_cast<std::uint8_t>(i * 8));
    EXPECT_EQ(AirPushNotification::tokenText(token),
        "<00081018 20283038 40485058 60687078 80889098 a0a8b0b8 c0c8d0d8 e0e8f0f8>");
    // Null and undefined both become an empty object, so the receiving side always has JSON that
    // parses.
    EXPECT_EQ(AirPushNotification::payloadText(rt::Value::null()), "{}");
    EXPECT_EQ(AirPushNotification::payloadText(rt::Value::undefined()), "{}");
    EXPECT_EQ(AirPushNotification::payloadText(rt::Value::object({{"aps", rt::Value::object({{"badge", 2}})}})),
        R"({"aps":{"badge":2}})");
}

} // namespace
} // namespace brimble
