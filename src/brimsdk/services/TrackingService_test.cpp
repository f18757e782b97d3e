// Tracking on the manual clock, its batches received by the local platform server.

#include "brimsdk/services/TrackingService.h"

#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimTrackingEvent.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/LoginService.h"
#include "runtime/loop/NativeApplication.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/LoginTestLibrary.h"

#include <algorithm>
#include <cmath>

namespace brim {
namespace {

using brimble::testing::ScriptedReply;
using rt::Value;

// The tests look at the service from two ends: queue() shows what still waits, and the server's
// log shows what has arrived. A test takes a logMark before it tracks anything, so that batches of
// the set-up before the mark are not counted.
class TrackingServiceTest : public testing::LoginTestLibrary {
protected:
    TrackingService& tracking() { return Brim::tracking(); }
    // The tracking service hears of a signed-in user.
    void signIn()
    {
        // The order matters: the me record exists and its id is set before loggedIn goes out, so a
        // listener that asks for the signed-in player during the dispatch finds one.
        auto me = Brim::accountService().processMeData(Value::object({{"userId", "t-1"}, {"authToken", "tok-t1"}}));
        Brim::setMeID(me->id());
        Brim::loginService().loggedIn->dispatch(me);
    }
    std::vector<std::string> queuedNames()
    {
        // Reads the names from each event's data, in queue order, so a test can check the order of
        // sending as well as the content.
        std::vector<std::string> names;
        for (const auto& event : tracking().queue())
            names.push_back(event->getField("_data").get("eventName").toString());
        return names;
    }
    // The records received since `since`, leaving out the session starts (the configuration's
    // own may arrive late).
    std::vector<Value> received(int64_t since)
    {
        // Since session starts are dropped here, every count a test waits for or compares covers
        // its own events alone.
        std::vector<Value> out;
        for (const auto& record : receivedEvents(since)) {
            if (record.get("eventName").toString() != "sessionStart")
                out.push_back(record);
        }
        return out;
    }
    std::vector<std::string> receivedNames(int64_t since)
    {
        std::vector<std::string> names;
        for (const auto& record : received(since))
            names.push_back(record.get("eventName").toString());
        return names;
    }
    bool waitForReceived(int64_t since, std::size_t count)
    {
        // Stops at `count` or more, so it proves arrival and not the exact number; a test that
        // needs the exact number checks the size of received() afterwards.
        return loop->runUntil([&] { return received(since).size() >= count; });
    }
};

TEST_F(TrackingServiceTest, NamesRecordsAndTheBatchBeforeSignIn)
{
    configure();
    const int64_t since = server.logMark();
    ASSERT_TRUE(tracking().installId());
    EXPECT_EQ(StorageManager::instance().loadText(TrackingService::INSTALL_ID), tracking().installId());
    EXPECT_TRUE(tracking().installId()->ends_with("Brimble"));

    // Nobody signed in: each event leaves at once.
    tracking().trackEvent("Frontend Log", Value::object({{"title", "x"}}));
    // Waiting for the first event before tracking the second fixes the arrival order, which the
    // checks of records[0] and records[1] rely on.
    ASSERT_TRUE(waitForReceived(since, 1));
    tracking().trackEvent("three word name");
    ASSERT_TRUE(waitForReceived(since, 2));
    BrimLogCapture log;
    // An event without a name is dropped with one log line and never reaches the queue. The
    // capture begins just before this call, so the count of one belongs to it.
    tracking().trackEvent("");
    EXPECT_TRUE(tracking().queue().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("logged event must have a name!"), std::string::npos);

    auto records = received(since);
    ASSERT_EQ(records.size(), 2u);
    // Only the first space of a name becomes an underscore: "Frontend Log" is sent as
    // "Frontend_Log", but "three word name" as "three_word name".
    EXPECT_EQ(records[0].get("eventName").toString(), "Frontend_Log");
    EXPECT_EQ(records[0].get("title").toString(), "x");
    EXPECT_EQ(records[1].get("eventName").toString(), "three_word name");
    EXPECT_EQ(records[1].asObject()->entries().size(), 2u) << "null data: the name and the time only";
    // The manual clock counts milliseconds while events carry whole seconds, so the start value is
    // divided by 1000 and floored, giving the 1401624000 seen in the texts below. The clock is not
    // advanced in this test, so event, batch and session share that second.
    const double seconds = std::floor(rt::Loop::DEFAULT_MANUAL_WALL_START / 1000);
    EXPECT_EQ(records[1].get("eventTime").toNumber(), seconds);
    auto batches = server.log(since, "platform", "/api/tracking/event/batch");
    ASSERT_FALSE(batches.empty());
    const auto& batch = batches.back();
    EXPECT_EQ(batch.field("appId"), "Brimble");
    // A session id is the install id followed directly by the second in which the session began.
    EXPECT_EQ(batch.field("sessionId"), *tracking().installId() + "1401624000");
    EXPECT_EQ(batch.field("batchTime"), "1401624000");
    // Inside the JSON of "eventData" the time is a bare number, without quotes.
    EXPECT_NE(batch.field("eventData")->find("\"eventTime\":1401624000"), std::string::npos);
    // Delivered events leave the store.
    ASSERT_TRUE(
        loop->runUntil([] { return Store::instance().getModelsOfType(BrimTrackingEvent::staticClassInfo()).empty(); }));
}

TEST_F(TrackingServiceTest, SignedInEventsWaitForTheTimerAndEqualIdsAreBothSent)
{
    configure();
    signIn();
    // The interval must equal the step by which the clock is advanced below, or the tick that
    // sends the queue would not fall due there.
    tracking().setBatchTimer(true, 10000);
    const int64_t since = server.logMark();
    tracking().trackEvent("pageView", Value::object({{"page", "a"}}));
    tracking().trackEvent("pageView", Value::object({{"page", "b"}}));
    ASSERT_EQ(tracking().queue().size(), 2u);
    // An event's id is its name plus the second, so two page views in the same second share one.
    // The store is keyed by id and keeps a single model, while the queue holds both events;
    // sending has to work from the queue or page "a" or "b" would be lost.
    EXPECT_EQ(tracking().queue()[0]->id(), "pageView1401624000");
    EXPECT_EQ(tracking().queue()[1]->id(), tracking().queue()[0]->id());
    int stored = 0;
    for (const auto& model : Store::instance().getModelsOfType(BrimTrackingEvent::staticClassInfo()))
        stored += model->id() == "pageView1401624000" ? 1 : 0;
    EXPECT_EQ(stored, 1);
    // The condition is never true, so the loop runs until its limit of 100. That gives a batch
    // sent too early the chance to arrive and fail the next check.
    loop->runUntil([] { return false; }, 100);
    EXPECT_TRUE(received(since).empty());

    loop.advance(10000);
    ASSERT_TRUE(waitForReceived(since, 2));
    auto records = received(since);
    EXPECT_EQ(records[0].get("page").toString(), "a");
    EXPECT_EQ(records[1].get("page").toString(), "b");
    EXPECT_TRUE(tracking().queue().empty());
    // A tick with nothing queued posts nothing.
    const auto batches = server.log(since, "platform", "/api/tracking/event/batch").size();
    loop.advance(10000);
    loop->runUntil([] { return false; }, 100);
    EXPECT_EQ(server.log(since, "platform", "/api/tracking/event/batch").size(), batches);
}

TEST_F(TrackingServiceTest, ASessionSurvivesNineSecondsInTheBackgroundNotTen)
{
    configure();
    signIn();
    rt::NativeApplication& application = rt::NativeApplication::instance();
    std::vector<std::string> started;
    // The listener is added after sign-in, so `started` lists only sessions begun by the steps
    // below.
    tracking().sessionStarted->add([&](const std::string& id) { started.push_back(id); });
    const std::string first = *tracking().sessionId();

    application.deactivate();
    loop.advance(9000);
    application.activate();
    EXPECT_EQ(tracking().sessionId(), first);
    EXPECT_TRUE(started.empty());

    // The time away is measured anew from each deactivation: the earlier 9 seconds do not add to
    // these 10.
    application.deactivate();
    loop.advance(10000);
    application.activate();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(tracking().sessionId(), started[0]);
    // The clock has moved 9 + 10 = 19 seconds since the start, hence 1401624000 + 19 in the new
    // id.
    EXPECT_EQ(started[0], *tracking().installId() + "1401624019");
    EXPECT_EQ(queuedNames(), std::vector<std::string> {"sessionStart"});
}

TEST_F(TrackingServiceTest, AFailedBatchGoesBehindTheNewerEvents)
{
    configure();
    signIn();
    // The configuration's own session-start batch must be answered first, or the scripted
    // failure may go to it instead.
    ASSERT_TRUE(loop->runUntil([] { return BrimServerRequest::currentCalls().empty(); }));
    // The delay leaves the batch unanswered while "third" and "fourth" are tracked, so there are
    // newer events in the queue when the failure comes in.
    server.script(
        ScriptedReply("platform", "/api/tracking/event/batch").withBody(R"({"error":"SERVER_ERROR"})").withDelay(300));
    tracking().trackEvent("first");
    // The last argument sends the whole queue at once, so "first" leaves in the same batch as
    // "second" without waiting for the timer.
    tracking().trackEvent("second", Value::null(), true);
    EXPECT_TRUE(tracking().queue().empty());
    tracking().trackEvent("third");
    tracking().trackEvent("fourth");
    // Four means the two newer events plus the two handed back by the failed batch, which keep
    // their own order behind the newer ones.
    ASSERT_TRUE(loop->runUntil([&] { return tracking().queue().size() == 4; }));
    EXPECT_EQ(queuedNames(), (std::vector<std::string> {"third", "fourth", "first", "second"}));
}

TEST_F(TrackingServiceTest, LoggingOutSendsTheQueueAndTheNextEventStartsASession)
{
    configure();
    signIn();
    const int64_t since = server.logMark();
    tracking().trackEvent("beforeLogout");
    // Taken before the dispatch, since logging out clears the session id. The batch sent on the
    // way out must still carry the old one.
    const auto session = tracking().sessionId();
    Brim::loginService().loggingOut->dispatch();
    EXPECT_FALSE(tracking().sessionId());
    ASSERT_TRUE(waitForReceived(since, 1));
    EXPECT_EQ(server.log(since, "platform", "/api/tracking/event/batch").back().field("sessionId"), session);

    // Session ids differ only by their second. Without this step the new session would begin in
    // the same second and get the same id as the old one.
    loop.advance(1000);
    tracking().trackEvent("afterLogout");
    // The missing session is started before the event is queued, so "sessionStart" stands ahead of
    // the event that caused it.
    EXPECT_EQ(queuedNames(), (std::vector<std::string> {"sessionStart", "afterLogout"}));
    EXPECT_NE(tracking().sessionId(), session);
}

TEST_F(TrackingServiceTest, AnEventTrackedWhileTheLibraryLoadsIsSentOnce)
{
    BrimSdkConfig::setServerOverride(server.url("platform"));
    const int64_t since = server.logMark();
    auto configured = Brim::config("Brimble", "desktop", "2.4.0", "prod", anes, {}, false, true);
    // The test means something only while the configuration is still running, so that "early" is
    // tracked before it completes.
    ASSERT_FALSE(configured->isComplete());
    tracking().trackEvent("early");
    ASSERT_TRUE(settle(configured));
    // "late" serves as an end mark: once it has arrived, a second copy of "early" sent ahead of it
    // would be in the log too, and the count below would show it.
    tracking().trackEvent("late");
    ASSERT_TRUE(loop->runUntil([&] {
        auto names = receivedNames(since);
        return std::find(names.begin(), names.end(), "late") != names.end();
    }));
    auto names = receivedNames(since);
    EXPECT_EQ(std::count(names.begin(), names.end(), "early"), 1);
}

} // namespace
} // namespace brim
