/*
 * Tests the service registry with fake services, and the context that hands out the current
 * registry. A log capture records the warnings, which are compared as complete lines and in order,
 * so both a missing and an extra warning fail. The context keeps its registry between calls, so
 * its test resets it at both ends.
 */
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include "runtime/values/Error.h"

#include <gtest/gtest.h>

using namespace brim;
using namespace brim::testing;

TEST(BrimANEManager, SlotsStartEmptyOrAsConstructed)
{
    auto util = std::make_shared<FakeDeviceUtil>();
    auto network = std::make_shared<FakeNetworkInfo>();
    auto ids = std::make_shared<FakeDeviceIdProvider>();
    auto caps = std::make_shared<FakeAirCapabilities>();
    auto facebook = std::make_shared<FakeFacebook>();
    auto sso = std::make_shared<FakeSingleSignOn>();
    // Starts before either registry exists, so a warning from a constructor would be caught as
    // well.
    BrimLogCapture log;
    BrimANEManager empty;
    EXPECT_FALSE(empty.facebook());
    EXPECT_FALSE(empty.deviceIDProvider());
    EXPECT_FALSE(empty.pinterest());
    EXPECT_FALSE(empty.googleCloudStorageUploadManager());
    // The nullptr stands in the upload manager's place so that the sign-on service lands in its
    // own; the Pinterest slot is left to its default.
    BrimANEManager full(util, network, ids, caps, facebook, nullptr, sso);
    EXPECT_EQ(full.deviceUtil(), util);
    EXPECT_EQ(full.networkInfo(), network);
    EXPECT_EQ(full.deviceIDProvider(), ids);
    EXPECT_EQ(full.airCapabilities(), caps);
    EXPECT_EQ(full.facebook(), facebook);
    EXPECT_EQ(full.singleSignOn(), sso);
    EXPECT_TRUE(log.lines().empty());
}

TEST(BrimANEManager, ReplacingAFilledSlotWithAnotherObjectWarnsAndReplaces)
{
    BrimANEManager anes;
    auto first = std::make_shared<FakeFacebook>();
    auto second = std::make_shared<FakeFacebook>();
    BrimLogCapture log;
    anes.setFacebook(first);
    anes.setFacebook(first);
    EXPECT_TRUE(log.lines().empty()) << "setting an empty slot, or the same object again, is silent";
    anes.setFacebook(second);
    EXPECT_EQ(anes.facebook(), second);
    EXPECT_EQ(
        log.lines(), std::vector<std::string> {"[Warn][BrimSdk] - IFacebook has already been set! Overwriting..."});
    // Clears the first warning so that the next comparison sees only what the null causes.
    log.clear();
    // Null over a filled slot counts as a replacement: it warns and leaves the slot empty.
    anes.setFacebook(nullptr);
    EXPECT_FALSE(anes.facebook());
    EXPECT_EQ(
        log.lines(), std::vector<std::string> {"[Warn][BrimSdk] - IFacebook has already been set! Overwriting..."});
}

TEST(BrimANEManager, EachSlotWarnsUnderItsInterfaceName)
{
    // Leaves the Facebook, upload manager and Pinterest slots empty; the other five are filled.
    BrimANEManager anes(std::make_shared<FakeDeviceUtil>(), std::make_shared<FakeNetworkInfo>(),
        std::make_shared<FakeDeviceIdProvider>(), std::make_shared<FakeAirCapabilities>(), nullptr, nullptr,
        std::make_shared<FakeSingleSignOn>());
    BrimLogCapture log;
    anes.setDeviceUtil(std::make_shared<FakeDeviceUtil>());
    anes.setNetworkInfo(std::make_shared<FakeNetworkInfo>());
    anes.setDeviceIDProvider(std::make_shared<FakeDeviceIdProvider>());
    anes.setAirCapabilities(std::make_shared<FakeAirCapabilities>());
    anes.setSingleSignOn(nullptr);
    // This slot and the next are already empty, so setting null adds no line: seven setter calls
    // give five warnings.
    anes.setPinterest(nullptr);
    anes.setGoogleCloudStorageUploadManager(nullptr);
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> {
            "[Warn][BrimSdk] - IDeviceUtil has already been set! Overwriting...",
            "[Warn][BrimSdk] - INetworkInfo has already been set! Overwriting...",
            "[Warn][BrimSdk] - IDeviceIdProvider has already been set! Overwriting...",
            "[Warn][BrimSdk] - IAirCapabilities has already been set! Overwriting...",
            "[Warn][BrimSdk] - ISingleSignOn has already been set! Overwriting...",
        }));
}

TEST(BrimSdkContext, TheRegistryIsNeededBeforeUse)
{
    // Drops any registry set earlier in the same process, which would keep the expected error from
    // being thrown.
    BrimSdkContext::resetForTesting();
    try {
        BrimSdkContext::anes();
        FAIL() << "no registry yet";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "call .config before using any services.");
    }
    BrimANEManager anes;
    // The context is given the address of a local object, so it must be reset before that object
    // goes out of scope.
    BrimSdkContext::setANEManager(&anes);
    EXPECT_EQ(&BrimSdkContext::anes(), &anes);
    BrimSdkContext::resetForTesting();
}

TEST(BrimANEManager, StorageIsTheLibrarysOwnSingleton)
{
    StorageTestDirectory dirs;
    BrimANEManager anes;
    // The cast gives both sides the interface pointer type that storage() yields, so the same
    // object is compared through the same type.
    EXPECT_EQ(&anes.storage(), static_cast<IStorageManager*>(&StorageManager::instance()));
    // The registry on the left is a temporary, yet its storage is the same object, since it
    // belongs to the singleton and not to any registry.
    EXPECT_EQ(&BrimANEManager().storage(), &anes.storage());
}
