#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/utils/BrimTools.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include "runtime/display/Stage.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace brim;
using namespace brim::testing;

namespace {

bool isGUID(const std::string& s)
{
    if (s.size() != 36)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'F')))
            return false;
    }
    return true;
}

} // namespace

class BrimToolsTest : public ::testing::Test {
protected:
    BrimToolsTest()
        : anes(deviceUtil, nullptr, ids, caps)
    {
        BrimSdkContext::setANEManager(&anes);
    }
    ~BrimToolsTest() override { BrimSdkContext::resetForTesting(); }

    StorageTestDirectory dirs;
    std::shared_ptr<FakeDeviceUtil> deviceUtil = std::make_shared<FakeDeviceUtil>();
    std::shared_ptr<FakeDeviceIdProvider> ids = std::make_shared<FakeDeviceIdProvider>();
    std::shared_ptr<FakeAirCapabilities> caps = std::make_shared<FakeAirCapabilities>();
    BrimANEManager anes;
    BrimLogCapture log;
    BrimTools tools;
};

TEST_F(BrimToolsTest, ASimulatorGetsAStoredGUIDThatWinsOnLaterLaunches)
{
    for (const char* unusable : {"simulator", "00000000-0000-0000-0000-000000000000"}) {
        SCOPED_TRACE(unusable);
        std::filesystem::remove(dirs.storage() / "brimDeviceId.txt");
        BrimTools launch;
        ids->id = unusable;
        std::optional<std::string> id = launch.getDeviceID();
        ASSERT_TRUE(id);
        EXPECT_TRUE(isGUID(*id)) << *id;
        // The file holds the id as one AMF 3 string: marker, length (36 << 1) | 1, the characters.
        std::vector<unsigned char> expected {0x06, 0x49};
        expected.insert(expected.end(), id->begin(), id->end());
        EXPECT_EQ(StorageTestDirectory::read(dirs.storage() / "brimDeviceId.txt"), expected);
        EXPECT_EQ(StorageManager::instance().loadText("brimDeviceId.txt"), id);

        ids->id = "real-device-id";
        int asked = ids->idCalls;
        EXPECT_EQ(launch.getDeviceID(), id);
        BrimTools nextLaunch;
        EXPECT_EQ(nextLaunch.getDeviceID(), id);
        EXPECT_EQ(ids->idCalls, asked) << "the stored id wins over the provider";
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BrimToolsTest, AUsableProviderIdIsCachedButNotStored)
{
    ids->id = "A1B2";
    EXPECT_EQ(tools.getDeviceID(), "A1B2");
    ids->id = "changed";
    EXPECT_EQ(tools.getDeviceID(), "A1B2");
    EXPECT_EQ(ids->idCalls, 1);
    EXPECT_FALSE(StorageManager::instance().exists("brimDeviceId.txt"));
    BrimTools nextLaunch;
    EXPECT_EQ(nextLaunch.getDeviceID(), "changed") << "the provider is asked again on the next launch";
}

TEST_F(BrimToolsTest, ADamagedDeviceIdFileIsReplaced)
{
    StorageTestDirectory::write(dirs.storage() / "brimDeviceId.txt", {0x06, 0x49, 'A'});
    ids->id = "simulator";
    std::optional<std::string> id = tools.getDeviceID();
    ASSERT_TRUE(id);
    EXPECT_TRUE(isGUID(*id));
    EXPECT_EQ(log.lines(),
        std::vector<std::string> {"[Error][BrimSdk] - Failed to load local data - Cannot parse local file for key "
                                  "\"brimDeviceId.txt\" (file corrupted)."});
    EXPECT_EQ(StorageManager::instance().loadText("brimDeviceId.txt"), id);
}

TEST_F(BrimToolsTest, TheDeviceIdsBlock)
{
    struct Row {
        const char* name;
        std::optional<std::string> idfa, idfv;
        rt::Value expected;
    };
    ids->id = "device-1";
    const Row rows[] = {
        {"both", "AD-1", "VN-1", rt::Value::object({{"IDFA", "AD-1"}, {"IDFV", "VN-1"}})},
        {"empty advertising id", "", "VN-1", rt::Value::object({{"IDFV", "VN-1"}})},
        {"advertising id only", "AD-1", std::nullopt, rt::Value::object({{"IDFA", "AD-1"}, {"ID", "device-1"}})},
        {"neither", std::nullopt, "", rt::Value::object({{"ID", "device-1"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ids->idfa = row.idfa;
        ids->idfv = row.idfv;
        rt::Value params = rt::Value::object({{"deviceIds", "replaced"}, {"other", 1}});
        tools.applyDeviceIDs(params);
        EXPECT_TRUE(params["deviceIds"].deepEquals(row.expected)) << params["deviceIds"].toString();
        EXPECT_EQ(params["other"], rt::Value(1));
    }
}

TEST_F(BrimToolsTest, DeviceFactsPerPlatform)
{
    struct Row {
        const char* profile;
        std::string model;
        std::string os, deviceModel, deviceType;
        bool ios, android, amazon;
    };
    const Row rows[] = {
        {"iPhone6", "iPhone7,2", "iOS 8.1.3", "iPhone7,2", "Adobe iOSiPhone7,2", true, false, false},
        {"Android", "Nexus 5", "Android API 19", "Nexus 5", "Android LinuxNexus 5", false, true, false},
        {"KindleFire", "Amazon Kindle Fire", "Android API 19", "Amazon Kindle Fire", "Android LinuxAmazon Kindle Fire",
            false, true, true},
        {"Desktop", "Desktop", "Linux", "Desktop", "Adobe LinuxDesktop", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        rt::Capabilities::useProfile(row.profile);
        deviceUtil->model = row.model;
        EXPECT_EQ(tools.os(), row.os);
        EXPECT_EQ(tools.deviceModel(), row.deviceModel);
        EXPECT_EQ(tools.deviceType(), row.deviceType);
        EXPECT_EQ(tools.getManufacturer(), rt::Capabilities::manufacturer());
        EXPECT_EQ(BrimTools::isiOS(), row.ios);
        EXPECT_EQ(tools.isAndroid(), row.android);
        EXPECT_EQ(tools.isAmazon(), row.amazon);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BrimToolsTest, IOSVersionTests)
{
    struct Row {
        const char* os;
        bool ios6, ios7;
    };
    const Row rows[] = {
        {"iPhone OS 6.1.4 iPhone5,2", true, false},
        {"iPhone OS 7.1.2 iPhone3,1", false, true},
        {"iPhone OS 8.1.3 iPhone7,2", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.os);
        rt::DeviceProfile profile = *rt::Capabilities::findProfile("iPhone5");
        profile.os = row.os;
        rt::Capabilities::setProfile(profile);
        EXPECT_EQ(BrimTools::isiOS6(), row.ios6);
        EXPECT_EQ(tools.isiOS7(), row.ios7);
    }
    rt::Capabilities::useProfile("iPadRetina");
    EXPECT_TRUE(tools.isNewIPad());
    rt::Capabilities::useProfile("iPad2");
    EXPECT_FALSE(tools.isNewIPad());
}

TEST_F(BrimToolsTest, TheIOSVersionPatterns)
{
    struct Row {
        const char* osText;
        const char* os;
        const char* deviceModel;
    };
    const Row rows[] = {
        {"iPhone OS 8.1.3 iPhone7,2", "iOS 8.1.3", "iPhone7,2"},
        {"iPhone OS 10.12.300 iPad Air 2", "iOS 10.12.300", "iPad Air 2"},
        {"Prefix iPhone OS 8.1.3 iPhone7,2", "iOS Prefix 8.1.3", "Prefix iPhone7,2"},
        {"iPhone OS 8.1 iPhone7,2", "iOS iPhone OS 8.1 iPhone7,2", "iPhone OS 8.1 iPhone7,2"},
        {"iPhone OS 8.1.3 ", "iOS 8.1.3", "iPhone OS 8.1.3 "},
        {"iPhone OS 8.1.3 a\nb", "iOS 8.1.3\nb", "a\nb"},
        {"iPhone OS 1.2 iPhone OS 8.1.3 X", "iOS iPhone OS 1.2 8.1.3", "iPhone OS 1.2 X"},
        {"iPadOS 13", "iOS iPadOS 13", "iPadOS 13"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.osText);
        rt::DeviceProfile profile = *rt::Capabilities::findProfile("iPhone5");
        profile.os = row.osText;
        rt::Capabilities::setProfile(profile);
        EXPECT_EQ(tools.os(), row.os);
        EXPECT_EQ(tools.deviceModel(), row.deviceModel);
    }
}

TEST_F(BrimToolsTest, AnOSTextThatDoesNotMatchStaysAsItIs)
{
    rt::DeviceProfile profile = *rt::Capabilities::findProfile("iPhone5");
    profile.os = "iPadOS 13";
    rt::Capabilities::setProfile(profile);
    EXPECT_EQ(tools.os(), "iOS iPadOS 13");
    EXPECT_EQ(tools.deviceModel(), "iPadOS 13");
}

TEST_F(BrimToolsTest, FailuresAreLoggedAndThePartialValueReturned)
{
    rt::Capabilities::useProfile("Android");
    anes.setAirCapabilities(nullptr);
    anes.setDeviceUtil(nullptr);
    log.clear();
    EXPECT_EQ(tools.os(), "Linux 3.4.0-g4b6bd75");
    EXPECT_EQ(tools.deviceModel(), std::nullopt);
    const std::string line = "[Error][BrimSdk] - BrimTools - Couldn't parse OS \"Linux 3.4.0-g4b6bd75\". Error: Error "
                             "#1009: Cannot access a property or method of a null object reference.";
    EXPECT_EQ(log.lines(), std::vector<std::string>(2, line));
}

TEST_F(BrimToolsTest, TheLocaleNameWithoutItsPOSIXEnding)
{
    EXPECT_EQ(BrimTools::trimLocaleName("en-US-POSIX"), "en-US");
    EXPECT_EQ(BrimTools::trimLocaleName("-POSIX"), "-POSIX");
    EXPECT_EQ(BrimTools::trimLocaleName("fr-FR"), "fr-FR");

    const char* saved = std::getenv("LC_ALL");
    std::string savedValue = saved ? saved : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(tools.getDeviceLocale(), "de-DE");
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(tools.getDeviceLocale(), "de-DE") << "kept once computed";
    EXPECT_EQ(BrimTools().getDeviceLocale(), "en-US");
    if (saved)
        ::setenv("LC_ALL", savedValue.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(BrimToolsTest, TheIOSKeyboardRectangle)
{
    struct Row {
        const char* name;
        int screenX, screenY;
        double stageWidth, stageHeight;
        rt::Rectangle expected;
    };
    const Row rows[] = {
        {"640x1136 portrait, shorter stage", 640, 1136, 640, 1096, {0, 664, 640, 432}},
        {"640x960 portrait, full stage", 640, 960, 640, 960, {0, 528, 640, 432}},
        {"640x1136 landscape", 640, 1136, 1136, 600, {0, 276, 1136, 324}},
        {"320x480 landscape", 320, 480, 480, 320, {0, 158, 480, 162}},
        {"iPad, any height", 768, 1000, 768, 1000, {0, 760, 768, 264}},
        {"retina iPad landscape", 1536, 2048, 2048, 1536, {0, 832, 2048, 704}},
        {"fractional difference is cut", 640, 960, 640, 959.5, {0, 528, 640, 432}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rt::DeviceProfile profile = *rt::Capabilities::findProfile("iPhone5");
        profile.screenResolutionX = row.screenX;
        profile.screenResolutionY = row.screenY;
        rt::Capabilities::setProfile(profile);
        auto stage = rt::Stage::create(row.stageWidth, row.stageHeight);
        rt::Rectangle r = tools.getiOSKeyboardRect(*stage);
        EXPECT_EQ(r.x, row.expected.x);
        EXPECT_EQ(r.y, row.expected.y);
        EXPECT_EQ(r.width, row.expected.width);
        EXPECT_EQ(r.height, row.expected.height);
    }
    rt::Capabilities::useProfile("iPhone6");
    auto stage = rt::Stage::create(750, 1334);
    try {
        tools.getiOSKeyboardRect(*stage);
        FAIL() << "750x1334 is not in the table";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Unknown iOS device");
    }
}

TEST_F(BrimToolsTest, MemoryLogLine)
{
    BrimTools::memLog();
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    const std::string lead = "[Info][BrimSdk] - Memory Usage - ";
    ASSERT_EQ(line.rfind(lead, 0), 0u) << line;
    std::string number = line.substr(lead.size(), line.size() - lead.size() - 3);
    EXPECT_EQ(line.substr(line.size() - 3), " MB");
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << line;
}
