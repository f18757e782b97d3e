#include "logic/controller/AchievementController.h"

#include "core/log/Logger.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <optional>

namespace brimble {
namespace {

TEST(AchievementControllerTest, OnlyAValidReplyReachesTheCallback)
{
    rt::testing::ManualLoop loop;
    std::vector<std::string> logged;
    Logger::setConsole([&](const std::string& line) { logged.push_back(line); });
    AchievementController achievements;
    struct Case {
        const char* name;
        const char* body;
        int delivered; // -1: no call
        const char* log;
    } cases[] {
        {"an empty list", R"({"achievements":[]})", 0, ""},
        {"records only", R"({"achievements":[{"id":"a"},3,"x",{"id":"b"}]})", 2, "not a record"},
        {"an object", R"({"achievements":{"id":"a"}})", -1, "Achievements not properly formated"},
        {"a number", R"({"achievements":3})", -1, "Achievements not properly formated"},
        {"an error beside a list", R"({"error":"E","achievements":[]})", -1, "E"},
        {"not JSON", "nope", -1, "Wrong data sent"},
        {"empty", "", -1, "Wrong Data Received"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        std::optional<rt::Value> got;
        achievements.onProgressReceived(rt::Value(std::string(c.body)), [&](const rt::Value& list) { got = list; });
        if (c.delivered < 0)
            EXPECT_FALSE(got);
        else
            ASSERT_TRUE(got && got->isArray() && got->asArray()->length() == static_cast<std::size_t>(c.delivered));
        bool found = std::string(c.log).empty();
        for (const auto& line : logged)
            found = found || line.find(c.log) != std::string::npos;
        EXPECT_TRUE(found) << c.log;
    }
    Logger::resetForTesting();
}

} // namespace
} // namespace brimble
