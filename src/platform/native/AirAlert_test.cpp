/*
 * Drives AirAlert against the native half running in the test process. showAlert queues the
 * request, the manual loop delivers it, tap answers as a user would, and a second run of the loop
 * brings the status back to the callbacks. The tests therefore run the loop before they look at
 * what a call or a tap has caused.
 */
#include "platform/native/AirAlert.h"

#include "platform/native/halves/AirAlert.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class AirAlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // showAlert does nothing off a device, and getInstance throws without a registered half,
        // so both are set up before a test body runs.
        rt::Capabilities::useProfile("iPhone5");
        native::AirAlert::registerHalf();
    }
    void TearDown() override
    {
        // The singleton outlives a test. Resetting it here drops waiting callbacks that refer to
        // `ran` before the fixture is destroyed.
        AirAlert::resetForTesting();
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
    }
    native::AirAlert& half() { return native::AirAlert::sharedInstance(); }

    rt::testing::ManualLoop loop;
    std::vector<std::string> ran;
};

TEST_F(AirAlertTest, OneButtonAlertSaysOkAndItsTapClearsThePair)
{
    AirAlert::getInstance().showAlert("T", "M");
    EXPECT_TRUE(half().alerts().empty()); // shown from the platform's queue, after the call
    loop.runUntilIdle();
    ASSERT_EQ(half().alerts().size(), 1u);
    EXPECT_EQ(half().alerts()[0].cancelButton, std::optional<std::string>("OK"));
    // No second button was given, so the call carried three texts and the half has no other
    // button.
    EXPECT_FALSE(half().alerts()[0].otherButton);
    EXPECT_TRUE(half().tap(0));
    loop.runUntilIdle();
    EXPECT_EQ(AirAlert::getInstance().pendingForTesting(), 0u);
    EXPECT_FALSE(AirAlert::getInstance().shown);
}

TEST_F(AirAlertTest, TwoAlertsRunTheirOwnCallbacksNewestFirst)
{
    AirAlert& alert = AirAlert::getInstance();
    alert.showAlert(
        "A", "first", "no A", [&] { ran.push_back("no A"); }, "yes A", [&] { ran.push_back("yes A"); });
    alert.showAlert(
        "B", "second", "no B", [&] { ran.push_back("no B"); }, "yes B", [&] { ran.push_back("yes B"); });
    loop.runUntilIdle();
    ASSERT_EQ(half().alerts().size(), 2u);
    EXPECT_EQ(half().alerts()[1].otherButton, std::optional<std::string>("yes B"));
    // Index 1 goes to B, the newest alert. Its entry is popped, which leaves A on top for the next
    // tap.
    half().tap(1);
    loop.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string> {"yes B"});
    ASSERT_TRUE(alert.shown);
    EXPECT_EQ(alert.shown->title, "A");
    half().tap(0);
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string> {"yes B", "no A"}));
}

TEST_F(AirAlertTest, AnUnknownIndexRunsNoneAndOtherCodesChangeNothing)
{
    AirAlert& alert = AirAlert::getInstance();
    alert.showAlert(
        "A", "M", "no", [&] { ran.push_back("no"); }, "yes", [&] { ran.push_back("yes"); });
    loop.runUntilIdle();
    // Neither button has index 2. The entry is still taken off the stack, so the count falls to 0
    // with `ran` empty.
    half().tap(2);
    loop.runUntilIdle();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(alert.pendingForTesting(), 0u);
}

TEST_F(AirAlertTest, TheResponderAnswersAndTheDesktopShowsNothing)
{
    // The responder stands in for the user: it answers 1 when there is a second button, so "yes"
    // runs without a call to tap.
    half().setResponder([](const native::AirAlert::Shown& shown) {
        return shown.otherButton ? std::optional<unsigned>(1) : std::nullopt;
    });
    AirAlert::getInstance().showAlert(
        "T", "M", "no", [&] { ran.push_back("no"); }, "yes", [&] { ran.push_back("yes"); });
    loop.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string> {"yes"});

    // Support is read from the profile on each call, so the existing instance stops showing alerts
    // at once. "late" is never stored, and `ran` keeps its single entry.
    rt::Capabilities::useProfile("Desktop");
    EXPECT_FALSE(AirAlert::isSupported());
    AirAlert::getInstance().showAlert("T", "M", "OK", [&] { ran.push_back("late"); });
    loop.runUntilIdle();
    EXPECT_EQ(AirAlert::getInstance().pendingForTesting(), 0u);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(AirAlertTest, AMissingHalfThrowsAndKeepsNoInstance)
{
    rt::NativeExtensionRegistry::clear();
    EXPECT_THROW(AirAlert::getInstance(), rt::Error);
    native::AirAlert::registerHalf();
    EXPECT_NO_THROW(AirAlert::getInstance());
}

} // namespace
} // namespace brimble
