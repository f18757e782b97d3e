/*
 * Tests the device-id object off a device, where fixed or test-set answers serve, and on simulated
 * devices with a registered native half. Both fixtures drop the shared object before and after
 * each test, so no kept id or waiting callback crosses over. A manual loop decides when posted
 * answers arrive, which lets a test check the state before and after a turn. On the simulated
 * device the ids are also checked across resets, which stand for a new start of the program.
 */
#include "platform/native/AirDeviceId.h"

#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using brimble::AirDeviceId;
using Id = AirDeviceId::Identifier;
using Timing = AirDeviceId::Timing;

// No native half is registered and no device profile is chosen here, so requests take the fixed
// answers unless a test changes their value or timing.
class AirDeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override { AirDeviceId::resetForTesting(); }
    void TearDown() override { AirDeviceId::resetForTesting(); }

    // Asks for all three ids, recording each answer as "id=value" ("null" for none).
    void askAll()
    {
        // Makes one callback per identifier. The name is captured by value because the callbacks
        // may run long after askAll() has returned.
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

    // Posted answers wait until a test runs this loop, so nothing arrives between two checks by
    // itself.
    rt::testing::ManualLoop loop;
    std::vector<std::string> answers;
};

TEST_F(AirDeviceIdTest, OffADeviceAnswersSimulatorAndNoVendorOrAdvertisingIdOnALaterTurn)
{
    askAll();
    // Nothing may arrive during the request itself; the default timing is a later turn.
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

TEST_F(AirDeviceIdTest, TimingPerIdentifierAndHeldAnswersReleasedOnRequest)
{
    AirDeviceId& ids = AirDeviceId::getInstance();
    // Only the timing changes, so the id keeps its default value "simulator". The vendor id is
    // left alone and answers on a later turn.
    ids.setTimingForTesting(Id::ID, Timing::AtOnce);
    ids.setTimingForTesting(Id::IDFA, Timing::Never);
    ids.setValueForTesting(Id::IDFA, "6D92078A-8246-4BA4-AE5B-76104861E7DC");
    askAll();
    EXPECT_EQ(answers, (std::vector<std::string> {"id=simulator"}));
    loop.runUntilIdle();
    // Moving the clock on shows that a request under Timing::Never is not answered by some
    // time-out.
    loop.advance(60000);
    EXPECT_EQ(answers, (std::vector<std::string> {"id=simulator", "idfv=null"}));
    EXPECT_EQ(ids.releaseHeldForTesting(), 1);
    EXPECT_EQ(answers.back(), "idfa=6D92078A-8246-4BA4-AE5B-76104861E7DC");
    // The first release emptied the list, so a second one must not answer the same request again.
    EXPECT_EQ(ids.releaseHeldForTesting(), 0);
}

TEST_F(AirDeviceIdTest, AResetDropsAnswersStillPending)
{
    askAll();
    AirDeviceId::resetForTesting();
    // The posted tasks still run here, but each finds its token expired and leaves its callback
    // uncalled.
    loop.runUntilIdle();
    EXPECT_TRUE(answers.empty());
}

} // namespace

#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/AirDeviceId.h"
#include "platform/native/halves/MacAddressUID.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/net/NetworkInfo.h"

#include <filesystem>
#include <fstream>

namespace {

using brimble::native::MacAddressUID;
using brimble::native::SimulatedDevice;

// hashString() takes the text first and the key second; swapping the two would give other digests.
// The result is lowercase hexadecimal.
TEST(MacAddressUIDTest, HashesAsHmacSha256)
{
    // RFC 4231, test cases 1 and 2.
    EXPECT_EQ(MacAddressUID::hashString("Hi There", std::string(20, '\x0b')),
        "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(MacAddressUID::hashString("what do ya want for nothing?", "Jefe"),
        "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

class DeviceIdOnDeviceTest : public ::testing::Test {
protected:
    // The simulated device is reset first, as the settings made afterwards would otherwise be
    // lost. The interface loop accepts an address text of 17 characters, six pairs of digits and
    // five separators (6 * 2 + 5), and the last match wins. Without a match macInterface keeps its
    // reset value.
    void SetUp() override
    {
        SimulatedDevice::reset();
        dir = std::filesystem::temp_directory_path() / ("brimble-device-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        SimulatedDevice::current().deviceDir = dir;
        // The id comes from an interface with a hardware address, when this machine has one.
        for (const auto& i : rt::NetworkInfo::findInterfaces())
            if (i.hardwareAddress.size() == 17)
                SimulatedDevice::current().macInterface = i.name;
        // The half and the profile have to be in place before the first getInstance(), because the
        // constructor creates the context and does not try again later.
        brimble::native::AirDeviceId::registerHalf();
        rt::Capabilities::useProfile("iPhone5");
        AirDeviceId::resetForTesting();
    }
    void TearDown() override
    {
        // The object goes first, while the half it was made with is still registered.
        AirDeviceId::resetForTesting();
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
        SimulatedDevice::reset();
        std::filesystem::remove_all(dir);
    }
    // Serves only requests answered within the call: the callback writes to a local variable,
    // which is gone once this returns. The starting text "unanswered" tells a callback that never
    // ran from one that gave null.
    std::optional<std::string> answer(void (AirDeviceId::*get)(AirDeviceId::Callback))
    {
        std::optional<std::string> out {"unanswered"};
        (AirDeviceId::getInstance().*get)([&out](const std::optional<std::string>& v) { out = v; });
        return out;
    }

    rt::testing::ManualLoop loop;
    std::filesystem::path dir;
};

TEST_F(DeviceIdOnDeviceTest, TheIdIsTheSaltedHashAskedOnceAndNeverLoggedInClear)
{
    // Cleared so that the check at the end sees only lines logged by this test.
    brimble::native::DeviceLog::clear();
    std::optional<std::string> first;
    std::optional<std::string> second;
    AirDeviceId::getInstance().getID("org.quillbrooke", [&](const std::optional<std::string>& v) { first = v; });
    // The salt differs on purpose. The second answer still equals the first, because the id is
    // kept after the first request and the new salt is not sent to the half.
    AirDeviceId::getInstance().getID("other.salt.text", [&](const std::optional<std::string>& v) { second = v; });
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    if (!SimulatedDevice::current().macInterface.empty()) {
        // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal digits.
        EXPECT_EQ(first->size(), 64u);
        EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
    } else {
        // With no usable interface the half reports the all-zero id, and getID() passes it on,
        // unlike the other two requests.
        EXPECT_EQ(*first, AirDeviceId::ZERO_ID);
    }
    for (const auto& line : brimble::native::DeviceLog::lines())
        EXPECT_EQ(line.find(*first), std::string::npos) << line;
}

TEST_F(DeviceIdOnDeviceTest, VendorAndAdvertisingIdsAreKeptUUIDs)
{
    auto idfv = answer(&AirDeviceId::getIDFV);
    ASSERT_TRUE(idfv);
    EXPECT_TRUE(brimble::native::AirDeviceId::isUUID(*idfv));
    // The reset drops the id kept in the object, so the next answer has to come from what the half
    // stored in the device folder.
    AirDeviceId::resetForTesting();
    EXPECT_EQ(answer(&AirDeviceId::getIDFV), idfv); // the same on the next start

    // A kept file that holds no UUID is replaced.
    std::ofstream(dir / "idfa") << "not a uuid\n";
    auto idfa = answer(&AirDeviceId::getIDFA);
    ASSERT_TRUE(idfa);
    EXPECT_TRUE(brimble::native::AirDeviceId::isUUID(*idfa));
    // Guards against one stored id being handed out for both requests.
    EXPECT_NE(idfa, idfv);

    SimulatedDevice::current().adTrackingLimited = true;
    // The advertising id read above is still kept in the object; without a reset it would be
    // returned and the new setting would not show.
    AirDeviceId::resetForTesting();
    EXPECT_EQ(answer(&AirDeviceId::getIDFA), std::nullopt);
    EXPECT_EQ(answer(&AirDeviceId::getIDFA), std::nullopt);
}

TEST_F(DeviceIdOnDeviceTest, AndroidAnswersTheAdvertisingIdByStatusToEveryWaitingCallback)
{
    rt::Capabilities::useProfile("Android");
    // The next getInstance() builds its context under the Android profile, with no advertising id
    // kept yet.
    AirDeviceId::resetForTesting();
    std::vector<std::optional<std::string>> got;
    for (int i = 0; i < 3; ++i)
        AirDeviceId::getInstance().getIDFA([&got](const std::optional<std::string>& v) { got.push_back(v); });
    // Outside iOS the answer comes as a status event, so all three callbacks are still waiting.
    EXPECT_TRUE(got.empty());
    // This counts what callers asked for, not native calls: the three requests share the single
    // native call made for the first.
    EXPECT_EQ(AirDeviceId::getInstance().requestCountForTesting(Id::IDFA), 3);
    loop.runUntilIdle();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0] && brimble::native::AirDeviceId::isUUID(*got[0]));
    // One status serves the whole list, so each callback gets the same id.
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(got[2], got[0]);
}

TEST_F(DeviceIdOnDeviceTest, WithoutADeviceFolderThereIsNoVendorId)
{
    // Clearing the folder here is early enough, as no request has been made yet in this test.
    SimulatedDevice::current().deviceDir.clear();
    EXPECT_EQ(answer(&AirDeviceId::getIDFV), std::nullopt);
}

// On Android the advertising id service answers "none" when there is no id, at once and for every
// later request: nobody waits for a time-out.
TEST_F(DeviceIdOnDeviceTest, AndroidWithoutADeviceFolderAnswersNoAdvertisingIdAtOnce)
{
    SimulatedDevice::current().deviceDir.clear();
    rt::Capabilities::useProfile("Android");
    AirDeviceId::resetForTesting();
    std::vector<std::optional<std::string>> got;
    AirDeviceId::getInstance().getIDFA([&got](const std::optional<std::string>& v) { got.push_back(v); });
    loop.runUntilIdle();
    ASSERT_EQ(got.size(), 1u);
    // Null has to be delivered as an answer; a callback left waiting would fail the size check
    // above.
    EXPECT_EQ(got[0], std::nullopt);
    AirDeviceId::getInstance().getIDFA([&got](const std::optional<std::string>& v) { got.push_back(v); });
    // The loop is not run between the request and this check, so the second answer must have come
    // within the call, from the value the first status left behind.
    ASSERT_EQ(got.size(), 2u) << "the answer is kept";
    EXPECT_EQ(got[1], std::nullopt);
}

} // namespace
