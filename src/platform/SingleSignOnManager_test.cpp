#include "platform/SingleSignOnManager.h"

#include "core/settings/GameConstants.h"
#include "platform/native/SingleSignOn.h"
#include "platform/native/halves/Keychain.h"
#include "platform/native/halves/SingleSignOn.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace brimble {
namespace {

namespace fs = std::filesystem;
using native::Keychain;
using Answer = std::optional<std::optional<std::string>>;
// An answer that came, and is null.
const Answer NULL_ANSWER {std::in_place};

class SingleSignOnManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("sso-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        rt::Capabilities::useProfile("iPhone5");
        Keychain::shared().configure(Keychain::Backend::Files, folder);
        native::SingleSignOn::registerHalf();
        rt::Trace::setSink([this](std::string_view line) { traced.emplace_back(line); });
    }
    void TearDown() override
    {
        rt::Trace::setSink(nullptr);
        SingleSignOn::resetForTesting();
        Keychain::shared().reset();
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
        GameConstants::isInHouse = false;
        fs::remove_all(folder);
    }
    // What a read answers once the loop has delivered the native half's status; none: no answer.
    Answer read(SingleSignOnManager& manager)
    {
        Answer answer;
        manager.getLoginCredentials([&](const std::optional<std::string>& value) { answer = value; });
        loop.runUntilIdle();
        return answer;
    }

    rt::testing::ManualLoop loop;
    fs::path folder;
    std::vector<std::string> traced;
};

TEST_F(SingleSignOnManagerTest, CredentialsAreStoredOncePerRunUntilRemoved)
{
    SingleSignOnManager manager;
    EXPECT_TRUE(manager.isSupported());
    EXPECT_EQ(read(manager), NULL_ANSWER) << "no item reads as null";

    manager.setLoginCredentials("{\"userId\":\"first\"}");
    manager.setLoginCredentials("{\"userId\":\"second\"}");
    EXPECT_EQ(read(manager), Answer("{\"userId\":\"first\"}"));

    manager.removeLoginCredentials();
    EXPECT_EQ(read(manager), NULL_ANSWER);
    manager.setLoginCredentials("{\"userId\":\"third\"}");
    EXPECT_EQ(read(manager), Answer("{\"userId\":\"third\"}"));
}

TEST_F(SingleSignOnManagerTest, TheFirstStoreOfARunReplacesAnEarlierRunsItem)
{
    const std::string group = SingleSignOnManager::accessGroup();
    Keychain::shared().setAccessGroup(group);
    ASSERT_EQ(Keychain::shared().add("SSO", "from the last run"), Keychain::Status::Success);

    SingleSignOnManager manager;
    EXPECT_EQ(read(manager), Answer("from the last run"));
    manager.setLoginCredentials("from this run");
    EXPECT_EQ(read(manager), Answer("from this run"));
    EXPECT_TRUE(fs::exists(Keychain::shared().fileFor(group)));
    EXPECT_EQ(group, "BRIMTEAM01.com.corvane");
}

TEST_F(SingleSignOnManagerTest, TheTextNullReadsAsNullAndEveryPendingReadTakesTheFirstAnswer)
{
    SingleSignOnManager manager;
    manager.setLoginCredentials("null");
    std::vector<Answer> answers(2);
    manager.getLoginCredentials([&](const std::optional<std::string>& v) { answers[0] = v; });
    manager.getLoginCredentials([&](const std::optional<std::string>& v) { answers[1] = v; });
    loop.runUntilIdle();
    EXPECT_EQ(answers[0], NULL_ANSWER);
    EXPECT_EQ(answers[1], NULL_ANSWER);
}

TEST_F(SingleSignOnManagerTest, InHouseBuildsUseTheSecondTeam)
{
    GameConstants::isInHouse = true;
    EXPECT_EQ(SingleSignOnManager::accessGroup(), "BRIMTEAM02.com.corvane");
    SingleSignOnManager manager;
    manager.setLoginCredentials("in house");
    EXPECT_EQ(Keychain::shared().accessGroup(), "BRIMTEAM02.com.corvane");
    EXPECT_TRUE(fs::exists(Keychain::shared().fileFor(std::string("BRIMTEAM02.com.corvane"))));
}

TEST_F(SingleSignOnManagerTest, ANullValueRemovesTheItem)
{
    SingleSignOn sso("G.com.corvane");
    sso.setValueForKey("SSO", std::string("kept"));
    sso.setValueForKey("SSO", std::nullopt);
    Answer answer;
    sso.getValueForKey("SSO", [&](const std::optional<std::string>& v) { answer = v; });
    loop.runUntilIdle();
    EXPECT_EQ(answer, NULL_ANSWER);
    EXPECT_FALSE(fs::exists(Keychain::shared().fileFor(std::string("G.com.corvane"))));
}

TEST_F(SingleSignOnManagerTest, ASecondExtensionInstanceThrows)
{
    SingleSignOn first("G.com.corvane");
    try {
        SingleSignOn second("G.com.corvane");
        FAIL() << "a second instance was made";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "is a single instance, use .instance to preform operations after .init.");
    }
}

TEST_F(SingleSignOnManagerTest, OffADeviceOrWithoutItsHalfNothingIsKeptAndReadsNeverAnswer)
{
    {
        rt::Capabilities::useProfile("Desktop");
        SingleSignOnManager manager;
        EXPECT_FALSE(manager.isSupported());
        manager.setLoginCredentials("x");
        EXPECT_EQ(read(manager), Answer());
    }
    rt::Capabilities::useProfile("iPhone5");
    rt::NativeExtensionRegistry::clear();
    SingleSignOnManager manager;
    EXPECT_TRUE(manager.isSupported());
    manager.setLoginCredentials("x");
    EXPECT_EQ(read(manager), Answer());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(traced,
        std::vector<std::string>({"[SingleSignOn] ERROR - Extension context is null. Please check if "
                                  "extension.xml is setup correctly."}));
}

} // namespace
} // namespace brimble
