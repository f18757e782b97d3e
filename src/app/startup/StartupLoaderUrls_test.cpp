/*
 * Checks what each getter returns with nothing set, with a setting in place and after clearing it,
 * and how originOf cuts an address. The settings are shared by the whole process, so the fixture
 * resets them after each test.
 */
#include "app/startup/StartupLoaderUrls.h"

#include "brimsdk/constants/BrimSdkConfig.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

namespace {

using brimble::StartupLoaderUrls;

class StartupLoaderUrlsTest : public ::testing::Test {
protected:
    void TearDown() override { rt::testing::resetAll(); }
};

TEST_F(StartupLoaderUrlsTest, DefaultsFollowTheVersionCheckHostAndTheProdPlatform)
{
    EXPECT_EQ(StartupLoaderUrls::BRIMBLE_URL(), "https://api.brimble.example");
    EXPECT_EQ(StartupLoaderUrls::GRANDWELL_URL(), "https://platform-prod.brimble.example");
    // The platform library's one-server setting (the local servers) moves the default with it.
    brim::BrimSdkConfig::setServerOverride("https://127.0.0.1:4443");
    // GRANDWELL_URL() was already called above; the new address shows because the getter asks the
    // library again at each call and keeps no copy.
    EXPECT_EQ(StartupLoaderUrls::GRANDWELL_URL(), "https://127.0.0.1:4443");
}

TEST_F(StartupLoaderUrlsTest, SettingsWinUntilClearedAndLoseATrailingSlash)
{
    // The slash at the end is cut by the setter; the address in the next line has none and comes
    // back unchanged.
    StartupLoaderUrls::setBRIMBLE_URL("https://127.0.0.1:9001/");
    StartupLoaderUrls::setGRANDWELL_URL("https://127.0.0.1:9002");
    EXPECT_EQ(StartupLoaderUrls::BRIMBLE_URL(), "https://127.0.0.1:9001");
    EXPECT_EQ(StartupLoaderUrls::GRANDWELL_URL(), "https://127.0.0.1:9002");
    StartupLoaderUrls::setBRIMBLE_URL(std::nullopt);
    EXPECT_EQ(StartupLoaderUrls::BRIMBLE_URL(), "https://api.brimble.example");
}

TEST_F(StartupLoaderUrlsTest, OriginOfAUrl)
{
    struct Case {
        const char* url;
        const char* origin;
    };
    for (const Case& c : {Case {"https://api.brimble.example/version/", "https://api.brimble.example"},
             Case {"https://127.0.0.1:8443/version/?x=1", "https://127.0.0.1:8443"},
             Case {"https://host.example", "https://host.example"},
             Case {"https://host.example?q", "https://host.example"}, Case {"no-scheme/path", "no-scheme/path"}})
        EXPECT_EQ(StartupLoaderUrls::originOf(c.url), c.origin) << c.url;
}

} // namespace
