/*
 * Checks the library's constants and the choice of server URL. The constant checks need no set-up,
 * while the URL tests share a fixture that clears the process-wide settings after each test, so no
 * test sees another's hosts or environment.
 */
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/constants/BrimSdkConstants.h"
#include "brimsdk/constants/BrimSdkErrors.h"
#include "brimsdk/constants/BrimSdkFeedback.h"
#include "brimsdk/constants/BrimSdkStorageConstants.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

using namespace brim;

TEST(BrimSdkConstants, NamesThatDifferFromTheirCodes)
{
    EXPECT_EQ(BrimSdkErrors::NOT_CONNECTED, "NOT_CONNECTED_ERROR");
    EXPECT_EQ(BrimSdkErrors::USERNAME_ALREADY_TAKEN, "ALREADY_TAKEN");
    EXPECT_EQ(BrimSdkErrors::PENDING_REMINDER_ERROR_SENDING, "SENDING_FAILED");
    EXPECT_EQ(BrimSdkFeedback::USERNAME_TOO_SHORT_ERROR, "usernameTooShort");
    // The two headers spell this text separately, so this check fails if one is changed without
    // the other.
    EXPECT_EQ(BrimSdkFeedback::ALREADY_TAKEN, BrimSdkErrors::USERNAME_ALREADY_TAKEN);
    EXPECT_EQ(BrimSdkConstants::API_VERSION, "1.3.0");
    EXPECT_EQ(BrimSdkConstants::DEVICE_ID_SALT.size(), 15u);
    EXPECT_EQ(BrimSdkStorageConstants::DEVICE_ID_LOCAL_STORAGE_KEY, "brimDeviceId.txt");
    EXPECT_EQ(BrimSdkStorageConstants::DB_VERSION, "6");
}

class BrimSdkConfigTest : public ::testing::Test {
protected:
    // Runs after a failed expectation too, so hosts, override and environment do not leak into the
    // next test.
    void TearDown() override { rt::testing::resetAll(); }
};

TEST_F(BrimSdkConfigTest, TheEnvironmentChoosesTheServer)
{
    BrimSdkConfig::setStagingURL("https://staging.example");
    BrimSdkConfig::setHostPattern("api-", ".example");
    BrimSdkContext::setEnvironment("stage");
    EXPECT_EQ(BrimSdkConfig::SERVER_URL(), "https://staging.example");
    BrimSdkContext::setEnvironment("prod");
    EXPECT_EQ(BrimSdkConfig::SERVER_URL(), "https://api-prod.example");
    BrimSdkContext::setEnvironment("dev");
    EXPECT_EQ(BrimSdkConfig::SERVER_URL(), "https://api-dev.example");
    // The environment is still "dev" here, so the next check shows that the override wins over the
    // host pattern.
    BrimSdkConfig::setServerOverride("https://127.0.0.1:41235");
    EXPECT_EQ(BrimSdkConfig::SERVER_URL(), "https://127.0.0.1:41235");
}

// The platform requests' base: staging when either the library's environment or the early one is
// "stage"; the early one stands in while the library's is empty.
TEST_F(BrimSdkConfigTest, ThePlatformRequestsGoToStagingWhenEitherEnvironmentSaysSo)
{
    BrimSdkConfig::setStagingURL("https://staging.example");
    BrimSdkConfig::setHostPattern("api-", ".example");
    struct Case {
        std::optional<std::string> environment;
        std::optional<std::string> early;
        const char* url;
    };
    // The second row shows that an early "stage" is enough even when the library says "prod". The
    // fourth shows that an empty text counts as unset, so "dev" stands in for it, and the fifth
    // that a set "prod" beats an early "dev". With neither set, the pattern yields "api-null".
    const Case cases[] = {
        {"stage", std::nullopt, "https://staging.example"},
        {"prod", "stage", "https://staging.example"},
        {std::nullopt, "stage", "https://staging.example"},
        {std::string(), "dev", "https://api-dev.example"},
        {"prod", "dev", "https://api-prod.example"},
        {std::nullopt, std::nullopt, "https://api-null.example"},
    };
    // EXPECT does not end the test, so the remaining rows still run after a mismatch; the streamed
    // text tells which row failed.
    for (const Case& c : cases) {
        BrimSdkContext::setEnvironment(c.environment);
        BrimSDKRequest::preInitEnvironment = c.early;
        EXPECT_EQ(BrimSDKRequest::_sdkUrl(), c.url)
            << c.environment.value_or("(none)") << " " << c.early.value_or("(none)");
        // _sdkUrl may consult the early environment but must not write it into the context.
        EXPECT_EQ(BrimSdkContext::environment(), c.environment) << "the library's environment stays";
    }
    // A static that outlives the test, so it is left empty whatever the last row was.
    BrimSDKRequest::preInitEnvironment = std::nullopt;
}

TEST_F(BrimSdkConfigTest, BuiltInHostsAreDistinctPerEnvironment)
{
    // Sets no hosts, so the built-in defaults are what is tested here.
    BrimSdkContext::setEnvironment("prod");
    std::string prod = BrimSdkConfig::SERVER_URL();
    BrimSdkContext::setEnvironment("dev");
    std::string dev = BrimSdkConfig::SERVER_URL();
    BrimSdkContext::setEnvironment("stage");
    std::string stage = BrimSdkConfig::SERVER_URL();
    EXPECT_NE(prod, dev);
    EXPECT_NE(prod, stage);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(prod.rfind("https://", 0), 0u);
    EXPECT_NE(prod.find("prod"), std::string::npos);
    EXPECT_NE(prod.back(), '/');
}
