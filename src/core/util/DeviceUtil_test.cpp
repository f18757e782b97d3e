/*
 * Checks DeviceUtil against the runtime's built-in profiles and against hand-made combinations of
 * texts and screen sizes. Each table row installs a profile, then check compares the eight yes/no
 * answers with the row's expectations. The installed profile is shared state of rt::Capabilities,
 * so the fixture resets it after each test.
 */
#include "core/util/DeviceUtil.h"

#include "runtime/loop/Capabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brimble::DeviceUtil;

class DeviceUtilTest : public ::testing::Test {
protected:
    // The profile is set through static calls and outlives the fixture; without this reset the
    // last row's device would still be installed when the next test starts.
    void TearDown() override { rt::Capabilities::resetForTesting(); }

    // Replaces the whole profile, so nothing carries over from the previous row. Fields not
    // assigned here keep the defaults of DeviceProfile.
    static void use(std::string manufacturer, std::string os, int x, int y)
    {
        rt::DeviceProfile p;
        p.name = "custom";
        p.manufacturer = std::move(manufacturer);
        p.os = std::move(os);
        p.screenResolutionX = x;
        p.screenResolutionY = y;
        rt::Capabilities::setProfile(std::move(p));
    }
};

// The tables fill this by position with bare booleans, so reordering the fields would still
// compile but change what each row expects.
struct Expect {
    bool android, ios, ipad, ios5, ios6, ios7, ios8, newIPad;
};

// EXPECT rather than ASSERT, so one run reports every wrong answer of a row and goes on to the
// next.
void check(const Expect& e)
{
    EXPECT_EQ(DeviceUtil::isAndroid(), e.android);
    EXPECT_EQ(DeviceUtil::isiOS(), e.ios);
    EXPECT_EQ(DeviceUtil::isiPad(), e.ipad);
    EXPECT_EQ(DeviceUtil::isiOS5(), e.ios5);
    EXPECT_EQ(DeviceUtil::isiOS6(), e.ios6);
    EXPECT_EQ(DeviceUtil::isiOS7(), e.ios7);
    EXPECT_EQ(DeviceUtil::isiOS8(), e.ios8);
    EXPECT_EQ(DeviceUtil::isNewIPad(), e.newIPad);
}

TEST_F(DeviceUtilTest, EveryBuiltInProfile)
{
    struct Row {
        const char* profile;
        Expect expect;
    };
    //                      android ios    ipad   ios5   ios6   ios7   ios8   newIPad
    std::vector<Row> rows = {
        {"iPhone4", {false, true, false, false, false, true, false, false}},
        {"iPhone5", {false, true, false, false, false, false, true, false}},
        {"iPhone6", {false, true, false, false, false, false, true, false}},
        {"iPhone6Plus", {false, true, false, false, false, false, true, false}},
        {"iPad2", {false, true, true, false, false, true, false, false}},
        {"iPadRetina", {false, true, true, false, false, false, true, true}},
        {"Android", {true, false, false, false, false, false, false, false}},
        {"KindleFire", {true, false, false, false, false, false, false, false}},
        {"Desktop", {false, false, false, false, false, false, false, false}},
    };
    // A built-in profile added without a row here makes the counts differ and stops the test
    // before the loop.
    ASSERT_EQ(rows.size(), rt::Capabilities::profiles().size());
    for (const auto& row : rows) {
        // The checks are the same code for each row, so the trace is what tells which profile
        // failed.
        SCOPED_TRACE(row.profile);
        rt::Capabilities::useProfile(row.profile);
        EXPECT_EQ(DeviceUtil::getManufacturer(), rt::Capabilities::manufacturer());
        check(row.expect);
    }
}

TEST_F(DeviceUtilTest, TextsAndScreens)
{
    struct Row {
        const char* name;
        const char* manufacturer;
        const char* os;
        int x, y;
        Expect expect;
    };
    // The last row guards the product test in isNewIPad: 1792 + 1792 is 3584, as for 2048 + 1536,
    // but the product is 3211264 instead of 3145728.
    std::vector<Row> rows = {
        {"iOS 7 minor version on an iPad", "Adobe iOS", "iPhone OS 7.1.2 iPad2,5", 768, 1024,
            {false, true, true, false, false, true, false, false}},
        {"high-resolution iPad in portrait", "Adobe iOS", "iPhone OS 8.1 iPad4,1", 1536, 2048,
            {false, true, true, false, false, false, true, true}},
        {"high-resolution iPad in landscape", "Adobe iOS", "iPhone OS 8.1 iPad4,1", 2048, 1536,
            {false, true, true, false, false, false, true, true}},
        {"1024 by 768 iPad", "Adobe iOS", "iPhone OS 6.1.3 iPad2,1", 1024, 768,
            {false, true, true, false, true, false, false, false}},
        {"iOS 5", "Adobe iOS", "iPhone OS 5.1.1 iPhone4,1", 640, 960,
            {false, true, false, true, false, false, false, false}},
        {"Android with an iPad-sized screen", "Android Linux", "Linux 3.4", 1536, 2048,
            {true, false, false, false, false, false, false, false}},
        {"checks are case-sensitive", "adobe ios", "iphone os 8 ipad", 1536, 2048,
            {false, false, false, false, false, false, false, false}},
        {"same sum, other product", "Adobe iOS", "iPhone OS 8.1", 1792, 1792,
            {false, true, false, false, false, false, true, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        use(row.manufacturer, row.os, row.x, row.y);
        check(row.expect);
    }
}

} // namespace
