/*
 * Checks the identifiers' default answers, the handling of all-zero values, the timing settings
 * and the effect of a reset. The tests ask for all three ids through askAll(), drive a manual loop
 * and compare the recorded answers, whose order shows when each one came.
 */
#include "platform/native/AirDeviceId.h"

#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using brimble::AirDeviceId;
using Id = AirDeviceId::Identifier;
using Timing = AirDeviceId::Timing;

// The extension is one instance for the whole process, so it is reset on both sides of a test to
// keep settings and counts from leaking into the next.
class AirDeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override { AirDeviceId::resetForTesting(); }
    void TearDown() override { AirDeviceId::resetForTesting(); }

    // Asks for all three ids, recording each answer as "id=value" ("null" for none).
    void askAll()
    {
        auto record = [this](const char* name) {
            return [this, name](const std::optional<std::string>& v) {
                answers.push_back(std::string(name) + "=" + v.value_or("null"));
            };
        };
        AirDeviceId& ids = AirDeviceId::getInstance();
        ids.getID("org.quillbrooke", record("id"));
        ids.getIDFV(record("idfv"));
        ids.getIDFA(record("idfa"));
    }

    rt::testing::ManualLoop loop;
    std::vector<std::string> answers;
};

TEST_F(AirDeviceIdTest, OffADeviceAnswersSimulatorAndNoVendorOrAdvertisingIdOnALaterTurn)
{
    askAll();
    // Nothing may arrive inside the request itself; the answers appear only once the loop runs, in
    // the order they were asked for.
    EXPECT_TRUE(answers.empty());
    loop.runUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string> {"id=simulator", "idfv=null", "idfa=null"}));
    EXPECT_EQ(AirDeviceId::getInstance().lastSaltForTesting(), "org.quillbrooke");
}

TEST_F(AirDeviceIdTest, AllZeroVendorAndAdvertisingIdsAreNull)
{
    AirDeviceId& ids = AirDeviceId::getInstance();
    ids.setValueForTesting(Id::IDFV, AirDeviceId::ZERO_ID);
    ids.setValueForTesting(Id::IDFA, AirDeviceId::ZERO_ID);
    ids.setValueForTesting(Id::ID, AirDeviceId::ZERO_ID);
    askAll();
    loop.runUntilIdle();
    // The device id is passed on as reported: the platform library tells a useless one itself.
    EXPECT_EQ(
        answers, (std::vector<std::string> {"id=" + std::string(AirDeviceId::ZERO_ID), "idfv=null", "idfa=null"}));
}

// Uses a different timing for each id: the first answers inside askAll(), the second keeps the
// default and needs the loop, the third waits for its release.
TEST_F(AirDeviceIdTest, TimingPerIdentifierAndHeldAnswersReleasedOnRequest)
{
    AirDeviceId& ids = AirDeviceId::getInstance();
    ids.setTimingForTesting(Id::ID, Timing::AtOnce);
    ids.setTimingForTesting(Id::IDFA, Timing::Never);
    ids.setValueForTesting(Id::IDFA, "6D92078A-8246-4BA4-AE5B-76104861E7DC");
    askAll();
    EXPECT_EQ(answers, (std::vector<std::string> {"id=simulator"}));
    loop.runUntilIdle();
    // Even a minute of loop time must not free a held answer.
    loop.advance(60000);
    EXPECT_EQ(answers, (std::vector<std::string> {"id=simulator", "idfv=null"}));
    EXPECT_EQ(ids.releaseHeldForTesting(), 1);
    EXPECT_EQ(answers.back(), "idfa=6D92078A-8246-4BA4-AE5B-76104861E7DC");
    // The first release emptied the list, so nothing is answered twice.
    EXPECT_EQ(ids.releaseHeldForTesting(), 0);
}

// The reset falls between posting the answers and running the loop, so the tasks still run but
// find a newer generation and stay silent.
TEST_F(AirDeviceIdTest, AResetDropsAnswersStillPending)
{
    askAll();
    AirDeviceId::resetForTesting();
    loop.runUntilIdle();
    EXPECT_TRUE(answers.empty());
}

} // namespace
