#include "ui/SmileyManager.h"

#include "app/log/Logger.h"
#include "art/SymbolLibrary.h"
#include "logic/controller/SessionController.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace brimble {
namespace {

class SmileyManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level == Logger::LEVEL_ERROR)
                errors.push_back(title + " " + info);
        };
        SmileyManager::resetForTesting();
    }
    void TearDown() override
    {
        SmileyManager::resetForTesting();
        Logger::resetForTesting();
    }
    rt::testing::ManualLoop loop;
    std::vector<std::string> errors;
};

TEST_F(SmileyManagerTest, TheTableHasEveryNameOnce)
{
    const auto& table = SmileyManager::SMILEYS_REPLACEMENTS();
    ASSERT_EQ(table.size(), 102u);
    std::set<std::string> names;
    for (const auto& [name, code] : table)
        names.insert(name);
    EXPECT_EQ(names.size(), 102u);
    EXPECT_EQ(table.front(), (std::pair<std::string, std::string> {"_fist", "(fist)"}));
    // Colon and backslash.
    EXPECT_NE(std::find(table.begin(), table.end(), std::pair<std::string, std::string> {"____", ":\\"}), table.end());
}

TEST_F(SmileyManagerTest, ServesTheLocalSetBeforeAnySessionAndWhiteForAnUnknownName)
{
    auto first = SmileyManager::getSmiley("_heart");
    auto second = SmileyManager::getSmiley("_heart");
    ASSERT_NE(first->bitmapData(), nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->bitmapData(), second->bitmapData());
    EXPECT_EQ(first->bitmapData()->width(), 90);
    EXPECT_TRUE(first->smoothing());
    EXPECT_TRUE(errors.empty());

    auto unknown = SmileyManager::getSmiley("_nope");
    EXPECT_EQ(unknown->bitmapData()->width(), 45);
    EXPECT_EQ(unknown->bitmapData()->getPixel32(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(errors, std::vector<std::string> {"Smiley not found: _nope"});
}

TEST_F(SmileyManagerTest, LoadsOnceOnTheFirstSessionStart)
{
    SessionController sessions;
    SmileyManager::init();
    EXPECT_TRUE(SmileyManager::initialized());
    sessions.sessionStarted()->dispatch();
    auto afterFirst = SmileyManager::getSmiley("_sun")->bitmapData();
    sessions.sessionStarted()->dispatch();
    EXPECT_EQ(SmileyManager::getSmiley("_sun")->bitmapData(), afterFirst);
}

} // namespace
} // namespace brimble
