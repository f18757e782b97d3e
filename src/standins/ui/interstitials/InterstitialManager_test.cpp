/*
 * Drives one manager through a null, a valid and several malformed server lists, and checks the
 * stored table, the update count and the log lines after each. It also checks that the instance
 * pointer follows the manager's lifetime.
 */
#include "ui/interstitials/InterstitialManager.h"

#include "app/log/Logger.h"
#include "runtime/json/JSON.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

TEST(InterstitialManager, ServerTableSortedByPriorityAndNullIgnored)
{
    std::vector<std::string> printed;
    // The callback refers to the local vector, so it must not be called after this test returns.
    Logger::setConsole([&](const std::string& line) { printed.push_back(line); });
    {
        // Lives in an inner block so that its destructor has cleared the instance before the check
        // that follows the block.
        InterstitialManager manager({std::make_shared<Interstitial>("front")});
        EXPECT_EQ(InterstitialManager::instance(), &manager);

        // Null returns before the counter is raised, so only the log line shows the call.
        manager.updateInterstitialsFromBackend(rt::Value::null(), false);
        EXPECT_EQ(manager.updates(), 0);
        EXPECT_EQ(printed, (std::vector<std::string> {"[Info] - Interstitials data are null"}));

        manager.updateInterstitialsFromBackend(
            rt::JSON::parse(R"([{"id":"c","priority":3},{"id":"x","priority":"soon"},{"id":"a","priority":1}])"), true);
        ASSERT_EQ(manager.backEndInterstitials().size(), 3u);
        // The priority "soon" is not a number and sorts as 0, which puts x before a (1) and c (3).
        EXPECT_EQ(manager.backEndInterstitials()[0].get("id").toString(), "x");
        EXPECT_EQ(manager.backEndInterstitials()[1].get("id").toString(), "a");
        EXPECT_EQ(manager.backEndInterstitials()[2].get("id").toString(), "c");
        EXPECT_TRUE(manager.isVipOrPremium());

        // An object, a string, a number and a boolean are each refused before anything is stored,
        // so the count stays 1 and the flag stays true although false is passed.
        for (const char* wrong : {R"({"id":"b"})", R"("all")", "7", "true"}) {
            SCOPED_TRACE(wrong);
            printed.clear();
            manager.updateInterstitialsFromBackend(rt::JSON::parse(wrong), false);
            EXPECT_EQ(printed, (std::vector<std::string> {"[Error] - Interstitials data are not a list"}));
            EXPECT_EQ(manager.updates(), 1);
            EXPECT_EQ(manager.backEndInterstitials().size(), 3u);
            EXPECT_TRUE(manager.isVipOrPremium());
        }
    }
    EXPECT_EQ(InterstitialManager::instance(), nullptr);
    Logger::resetForTesting();
}

} // namespace
} // namespace brimble
