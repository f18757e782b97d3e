/*
 * Switches the runtime through several device profiles and checks the model and system version
 * read back for each.
 */
#include "platform/native/AirCapabilities.h"

#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(AirCapabilitiesTest, ModelAndOSVersionComeFromTheDeviceProfile)
{
    rt::testing::ManualLoop loop;
    struct Case {
        const char* profile;
        const char* model;
        const char* osVersion;
    };
    // The Desktop case covers the fallback: no part of its system text starts with a digit, so the
    // whole text comes back.
    for (const Case& c : {Case {"iPhone6", "iPhone7,2", "8.1.3"}, Case {"iPad2", "iPad2,1", "7.1.2"},
             Case {"Android", "Nexus 5", "3.4.0-g4b6bd75"}, Case {"Desktop", "Desktop", "Linux"}}) {
        rt::Capabilities::useProfile(c.profile);
        EXPECT_EQ(brimble::AirCapabilities::instance().getDeviceModel(), c.model) << c.profile;
        EXPECT_EQ(brimble::AirCapabilities::instance().getOSVersion(), c.osVersion) << c.profile;
    }
}

} // namespace
