/*
 * Runs the controller against an in-memory storage and a fake game, so that the events logged, the
 * writes and the reads can be counted. The first tests call the controller directly. The last two
 * go through TrackingController, which is never handed a controller yet tags its events with the
 * running test.
 */
#include "logic/controller/ABTestingController.h"

#include "logic/controller/TrackingController.h"
#include "logic/vo/ABTest.h"
#include "runtime/json/JSON.h"
#include "testing/MemoryStorage.h"
#include "testing/core/FakeGame.h"
#include "testing/platform/FakePlatformServices.h"

#include <gtest/gtest.h>

#include <string>

namespace brimble {
namespace {

using testing::MemoryStorage;

class ABTestingControllerTest : public ::testing::Test {
protected:
    testing::FakeGame game;
    // Declared before abTests, whose initializer takes it: members are built in the order of their
    // declaration.
    std::shared_ptr<MemoryStorage> storage {std::make_shared<MemoryStorage>()};
    ABTestingController abTests {storage};
};

TEST_F(ABTestingControllerTest, StopStartAndTheSameNameAgain)
{
    abTests.loadCurrentTestFromObject(rt::JSON::parse(R"({"name":"a"})"));
    EXPECT_EQ(game.events, (std::vector<std::string> {"ABTest Start a"}));
    // Taken after the first load, so the comparison below covers the second load alone.
    const int writes = storage->writes;
    // The name decides, not the content: new data under the name "a" logs no event and writes
    // nothing.
    abTests.loadCurrentTestFromObject(rt::JSON::parse(R"({"name":"a","data":{"x":1}})"));
    EXPECT_EQ(game.events.size(), 1u);
    EXPECT_EQ(storage->writes, writes);
    abTests.loadCurrentTestFromObject(rt::JSON::parse(R"({"name":"b"})"));
    EXPECT_EQ(game.events, (std::vector<std::string> {"ABTest Start a", "ABTest Stop a", "ABTest Start b"}));
    EXPECT_EQ(storage->objects[ABTestingController::CURRENT_TEST_STORAGE_KEY].get("name").toString(), "b");
    // A null payload ends the running test: "b" is stopped, nothing starts, and a null replaces
    // the stored record.
    abTests.loadCurrentTestFromObject(rt::Value::null());
    EXPECT_EQ(game.events.back(), "ABTest Stop b");
    EXPECT_TRUE(storage->objects[ABTestingController::CURRENT_TEST_STORAGE_KEY].isNull());
    EXPECT_EQ(abTests.currentTest(), nullptr);
}

TEST_F(ABTestingControllerTest, TheStoredTestIsReadOnceAndAnEmptyStorageIsRemembered)
{
    storage->objects[ABTestingController::CURRENT_TEST_STORAGE_KEY] = rt::JSON::parse(R"({"name":"kept"})");
    // A second controller on the same storage plays the part of the next run: it has nothing in
    // memory and must find "kept" by reading.
    ABTestingController fresh(storage);
    ASSERT_TRUE(fresh.currentTest());
    EXPECT_EQ(fresh.currentTest()->name(), "kept");
    EXPECT_TRUE(fresh.isTestEnabled("kept"));

    auto empty = std::make_shared<MemoryStorage>();
    ABTestingController none(empty);
    // Five questions cost one read, because the first empty answer is remembered.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(none.currentTest(), nullptr);
    EXPECT_EQ(empty->reads, 1);
    // Storing a test again makes it the answer at once.
    none.loadCurrentTestFromObject(rt::JSON::parse(R"({"name":"n"})"));
    ASSERT_TRUE(none.currentTest());
    EXPECT_EQ(none.currentTest()->name(), "n");
}

TEST_F(ABTestingControllerTest, DeployedTestsReplaceTheListAndSkipNamelessOnes)
{
    // The middle entry has no name, so it yields no test, and the loop must still go on to "d2".
    abTests.loadDeployedTestsFromObjects(rt::JSON::parse(R"([{"name":"d1"},{"data":1},{"name":"d2"}])"));
    EXPECT_TRUE(abTests.isTestEnabled("d1"));
    EXPECT_TRUE(abTests.isTestEnabled("d2"));
    // Null means no news about deployed tests, so "d1" stays enabled.
    abTests.loadDeployedTestsFromObjects(rt::Value::null());
    EXPECT_TRUE(abTests.isTestEnabled("d1"));
    // A real list replaces the earlier one as a whole and is not merged into it, so "d1" is gone
    // afterwards.
    abTests.loadDeployedTestsFromObjects(rt::JSON::parse(R"([{"name":"d3"}])"));
    EXPECT_FALSE(abTests.isTestEnabled("d1"));
    EXPECT_TRUE(abTests.isTestEnabled("d3"));
    EXPECT_FALSE(abTests.isTestEnabled("other"));
}

// Keeps each event's properties.
class PropertiesTracker : public testing::FakeTracker {
public:
    void logEvent(const std::string& type, const rt::Value& data) override
    {
        FakeTracker::logEvent(type, data);
        properties.push_back(data);
    }
    // One entry for each delivery, in order. A tracker that was added twice gets two entries for
    // one event.
    std::vector<rt::Value> properties;
};

TEST_F(ABTestingControllerTest, AnalyticsEventsCarryTheRunningTest)
{
    TrackingController tracking;
    auto tracker = std::make_shared<PropertiesTracker>();
    tracking.addTracker(tracker);
    // The same tracker is added again on purpose: the list does not drop duplicates, so each call
    // below is expected to arrive twice.
    tracking.addTracker(tracker);
    tracking.logEvent("x");
    ASSERT_EQ(tracker->properties.size(), 2u);
    // With no running test, an event logged without data arrives with null and no object is made
    // for it.
    EXPECT_TRUE(tracker->properties[0].isNull());

    abTests.loadCurrentTestFromObject(rt::JSON::parse(R"({"name":"t"})"));
    rt::Value mine = rt::Value::object({{"k", "v"}});
    tracking.logEvent("y", mine);
    // The tag is written into the caller's own object, not into a copy, so mine itself shows it
    // after the call.
    EXPECT_EQ(mine.get("currentAbTest").toString(), "t");
    tracking.logEvent("z");
    // This event brought no data, so an object had to be made to carry the tag.
    EXPECT_EQ(tracker->properties.back().get("currentAbTest").toString(), "t");

    tracking.setUserId("g-1");
    tracking.setUserInfo(30, "f");
    EXPECT_EQ(std::count(tracker->calls.begin(), tracker->calls.end(), "userId:g-1"), 2);
    EXPECT_EQ(std::count(tracker->calls.begin(), tracker->calls.end(), "userInfo:30:f"), 2);
}

TEST_F(ABTestingControllerTest, TheGamesOneTrackerHearsTheTestStoredOnTheDevice)
{
    TrackingController tracking;
    auto tracker = std::make_shared<PropertiesTracker>();
    tracking.addTracker(tracker);

    // Nothing stored: the events go on as they came, and the device is read once.
    auto empty = std::make_shared<MemoryStorage>();
    // Held by pointer so that it can be destroyed midway, before the next controller is made. The
    // fixture's abTests exists at the same time, yet the events are expected to consult this later
    // one, as the read count of its storage shows.
    auto none = std::make_unique<ABTestingController>(empty);
    rt::Value mine = rt::Value::object({{"k", "v"}});
    tracking.logEvent("a", mine);
    tracking.logEvent("b");
    ASSERT_EQ(tracker->properties.size(), 2u);
    // Comparing identities proves that the very same object was passed on, which equal contents
    // would not show.
    EXPECT_EQ(tracker->properties[0].identity(), mine.identity());
    EXPECT_FALSE(mine.hasOwn("currentAbTest"));
    EXPECT_TRUE(tracker->properties[1].isNull());
    // Two events were logged, but the second finds the empty answer already known.
    EXPECT_EQ(empty->reads, 1);
    none.reset();

    // A test kept from an earlier run is read at the first event and tags it.
    storage->objects[ABTestingController::CURRENT_TEST_STORAGE_KEY] = rt::JSON::parse(R"({"name":"kept"})");
    ABTestingController fresh(storage);
    tracking.logEvent("c");
    ASSERT_EQ(tracker->properties.size(), 3u);
    EXPECT_EQ(tracker->properties[2].get("currentAbTest").toString(), "kept");
}

} // namespace
} // namespace brimble
