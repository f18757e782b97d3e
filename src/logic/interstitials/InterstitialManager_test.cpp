/*
 * Drives the interstitial manager through fake storage and a fake game, and checks both the entry
 * it picks and the history it leaves behind. A test lists the ids whose conditions hold in
 * `allowed`, hands settings to the manager as JSON, then reads a run of choices as a list of ids.
 * The manager loads its history when built, so a stored file has to be in place, or removed,
 * before the constructor runs. The last test needs no manager: it pins the order and starting
 * values of the built-in table.
 */
#include "logic/interstitials/InterstitialManager.h"

#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "logic/interstitials/InterstitialsDefinition.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

class InterstitialManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Log lines are collected in `printed`, so a test can look for an exact message.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        game.storage = std::make_shared<brim::StorageManager>();
        GameConstants::isMobile = true;
    }
    void TearDown() override
    {
        // The flag is a global that SetUp turned on, so it is put back here for the tests that
        // follow.
        GameConstants::isMobile = false;
        rt::testing::resetAll();
    }

    // Entries whose conditions read `allowed`.
    std::vector<std::shared_ptr<Interstitial>> table(std::initializer_list<const char*> ids)
    {
        // The conditions look up `allowed` when they are called, not when the table is built, so a
        // test may change the set later. They hold the fixture's pointer, so the entries must not
        // be called after it is gone. The id is copied into the condition as a string of its own.
        std::vector<std::shared_ptr<Interstitial>> list;
        for (const char* id : ids)
            list.push_back(
                std::make_shared<Interstitial>(id, [this, name = std::string(id)](const rt::Value&, const rt::Value&) {
                    return allowed.count(name) > 0;
                }));
        return list;
    }
    static rt::Value json(const char* text) { return rt::JSON::parse(text); }
    // The ids chosen by n calls; "-" for none.
    static std::vector<std::string> choices(InterstitialManager& manager, int n)
    {
        // With an active list, a call moves the opportunity count by one even when it yields "-",
        // so position i in the result is count i + 1 on a fresh history.
        std::vector<std::string> ids;
        for (int i = 0; i < n; ++i) {
            auto entry = manager.getInterstitialToDisplay();
            ids.push_back(entry ? entry->id() : "-");
        }
        return ids;
    }
    // Reads the file back from storage rather than the manager's live object, which proves that a
    // change was saved.
    rt::Value stored() { return game.storage->loadObject(InterstitialManager::HISTORY_FILE_URI); }

    // Declared before the game, so the directory is built first and destroyed last.
    brim::testing::StorageTestDirectory dirs;
    testing::FakeGame game;
    std::set<std::string> allowed;
    std::vector<std::string> printed;
};

TEST_F(InterstitialManagerTest, PeriodsAndOffsetsSpaceTheChoices)
{
    struct Case {
        const char* settings;
        std::vector<std::string> ids;
    };
    // Ids are listed by count from 1 to 9. With offset 0 the mark is 0 and the first show falls at
    // 0 + 6. With offset -1 the entry is due at once, at 1, and then again at 1 + 6 = 7. A missing
    // period acts as 0, and a priority that is no number ranks with a missing one.
    const Case cases[] = {
        // Period 6 without offset: the mark starts at 2, so the first show is at count 8.
        {R"([{"id":"a","period":6}])", {"-", "-", "-", "-", "-", "-", "-", "a", "-"}},
        {R"([{"id":"a","period":6,"offset":0}])", {"-", "-", "-", "-", "-", "a", "-", "-", "-"}},
        {R"([{"id":"a","period":6,"offset":-1}])", {"a", "-", "-", "-", "-", "-", "a", "-", "-"}},
        // Period 0 shows at every call; negative and unknown entries never.
        {R"([{"id":"a"},{"id":"b","period":-1},{"id":"zz","period":0}])",
            {"a", "a", "a", "a", "a", "a", "a", "a", "a"}},
        // Higher priority first; equal priorities keep the server's order.
        {R"([{"id":"a","period":0,"priority":1},{"id":"b","period":0,"priority":2},{"id":"c","period":0,"priority":2}])",
            {"b", "b", "b", "b", "b", "b", "b", "b", "b"}},
        {R"([{"id":"c","period":0,"priority":"x"},{"id":"b","period":0}])",
            {"c", "c", "c", "c", "c", "c", "c", "c", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The rows share one storage, so the instance and the file are cleared before the
        // constructor can load the count left by the previous row.
        InterstitialManager::resetForTesting();
        game.storage->remove(InterstitialManager::HISTORY_FILE_URI);
        allowed = {"a", "b", "c", "zz"};
        InterstitialManager manager(table({"a", "b", "c"}));
        manager.updateInterstitialsFromBackend(json(c.settings), false);
        EXPECT_EQ(choices(manager, 9), c.ids);
        // Calls that showed nothing are counted and saved too.
        EXPECT_EQ(stored().get("count").toInt32(), 9);
    }
}

TEST_F(InterstitialManagerTest, MarksAtTheEdgeOfTheirPeriod)
{
    // A stored count of 9 makes the next call number 10, exactly where one entry falls due and the
    // other misses by one.
    game.storage->storeObject(
        InterstitialManager::HISTORY_FILE_URI, json(R"({"count":9,"a":{"lastDisplay":5},"b":{"lastDisplay":4}})"));
    allowed = {"a", "b"};
    InterstitialManager manager(table({"a", "b"}));
    manager.updateInterstitialsFromBackend(
        json(R"([{"id":"a","period":6,"priority":2},{"id":"b","period":6}])"), false);
    // Count 10: b's mark 4 + 6 is reached, a's 5 + 6 is not.
    EXPECT_EQ(choices(manager, 1), (std::vector<std::string> {"b"}));
    // Being chosen is enough to move the mark to the current count; onDisplayed was not called.
    EXPECT_EQ(stored().get("b").get("lastDisplay").toInt32(), 10);
    // At count 11 a's mark is reached, 5 + 6, while b now waits until 10 + 6 = 16.
    EXPECT_EQ(choices(manager, 1), (std::vector<std::string> {"a"}));
}

TEST_F(InterstitialManagerTest, VipKeysAndMarksKeptAcrossAChange)
{
    allowed = {"a"};
    InterstitialManager manager(table({"a"}));
    manager.updateInterstitialsFromBackend(
        json(R"([{"id":"a","period":6,"periodVip":30,"offset":1,"offsetVip":20,"params":{"k":1}}])"), true);
    // The list is null before the first settings, so the test stops here rather than dereference
    // it below.
    ASSERT_NE(manager.interstitials(), nullptr);
    EXPECT_EQ(manager.interstitials()->at(0)->period, 30);
    EXPECT_EQ(manager.interstitials()->at(0)->lastDisplay, 20);
    EXPECT_EQ(manager.interstitials()->at(0)->params.get("k").toInt32(), 1);
    // The argument is a reference to the manager's own stored settings, so an update has to cope
    // with being given the value it already holds. The period changes to the ordinary 6, but the
    // mark stays at 20 and the ordinary offset of 1 is not applied.
    manager.updateInterstitialsFromBackend(manager.backEndInterstitials(), false);
    EXPECT_EQ(manager.interstitials()->at(0)->period, 6);
    EXPECT_EQ(manager.interstitials()->at(0)->lastDisplay, 20);
    // An id listed twice is active twice, with the later settings.
    manager.updateInterstitialsFromBackend(
        json(R"([{"id":"a","period":3},{"id":"a","period":4,"priority":1}])"), false);
    ASSERT_EQ(manager.interstitials()->size(), 2u);
    EXPECT_EQ(manager.interstitials()->at(0)->period, 4);
}

TEST_F(InterstitialManagerTest, ForcedPaidAdAndItsToggle)
{
    // With no condition true, a is ruled out despite its period of 0, which leaves room for the
    // forced ad.
    allowed = {};
    game.enabledTests = {"forcedAdEnabled"};
    InterstitialManager manager(table({"a", "ad"}));
    manager.updateInterstitialsFromBackend(
        json(R"([{"id":"a","period":0},{"id":"ad","period":50,"offset":40}])"), false);
    // On a device the ad comes whenever nothing else does, inside its period and without its condition.
    EXPECT_EQ(choices(manager, 2), (std::vector<std::string> {"ad", "ad"}));
    // Elsewhere every other call.
    GameConstants::isMobile = false;
    // The first call off a device yields nothing and the second yields the ad, so the alternation
    // begins with a skip.
    EXPECT_EQ(choices(manager, 4), (std::vector<std::string> {"-", "ad", "-", "ad"}));
    game.enabledTests = {};
    EXPECT_EQ(choices(manager, 2), (std::vector<std::string> {"-", "-"}));
    // Not configured: nothing to force.
    game.enabledTests = {"forcedAdEnabled"};
    GameConstants::isMobile = true;
    // The ad is still in the built-in table here but not in the server's list, and it is the
    // latter that counts.
    manager.updateInterstitialsFromBackend(json(R"([{"id":"a","period":0}])"), false);
    EXPECT_EQ(choices(manager, 1), (std::vector<std::string> {"-"}));
}

TEST_F(InterstitialManagerTest, BeforeSettingsNothingIsCountedAndARebuiltManagerKeepsItsPlace)
{
    allowed = {"a"};
    {
        InterstitialManager manager(table({"a"}));
        // No list is active yet, so this call returns null and leaves the count at 0.
        EXPECT_EQ(manager.getInterstitialToDisplay(), nullptr);
        EXPECT_EQ(manager.getHistory().get("count").toInt32(), 0);
        manager.updateInterstitialsFromBackend(json(R"([{"id":"a","period":100}])"), false);
        choices(manager, 3);
        manager.setAdvertisedPlaylistIndex(2);
        manager.onShuffle();
        manager.onAskRateApp();
        manager.onAskRateApp();
        manager.onFollowUs("someoneElse");
        manager.onFollowUs(InterstitialManager::twitterAccount);
    }
    // The first manager is gone, so all that is read below has come through storage.
    InterstitialManager again(table({"a"}));
    EXPECT_EQ(again.getHistory().get("count").toInt32(), 3);
    EXPECT_EQ(again.getAdvertisedPlaylistIndex(), 2);
    EXPECT_TRUE(again.getHistory().get("didShuffle").toBoolean());
    EXPECT_TRUE(again.getHistory().get("didFollowUs").toBoolean());
    EXPECT_EQ(again.getHistory().get("askedRateAppCount").toInt32(), 2);
    // Nothing was shown in three calls, so 33 is the starting mark of an entry without offset: a
    // third of the period of 100, rounded down, just as a period of 6 gave 2.
    EXPECT_EQ(again.getHistory().get("a").get("lastDisplay").toInt32(), 33);

    // A null list is logged and leaves an empty active list; a list of the wrong kind keeps it.
    again.updateInterstitialsFromBackend(json(R"([{"id":"a","period":0}])"), false);
    again.updateInterstitialsFromBackend(json(R"({"id":"a"})"), false);
    EXPECT_EQ(again.interstitials()->size(), 1u);
    // The two items that are not objects add nothing, while the entry with an unreadable period
    // still takes its place in the list.
    again.updateInterstitialsFromBackend(json(R"([7,"a",{"id":"a","period":"soon"}])"), false);
    EXPECT_EQ(again.interstitials()->size(), 1u);
    again.updateInterstitialsFromBackend(rt::Value::null(), false);
    EXPECT_EQ(again.interstitials()->size(), 0u);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "[Error] - Interstitials data are null"), printed.end());
}

TEST_F(InterstitialManagerTest, ABrokenHistoryStartsAfresh)
{
    // In turn: a missing count, fields of the wrong kind or range, a list, and a bare string. They
    // must all read as zero instead of failing the constructor.
    for (const char* history :
        {R"({"didShuffle":true})", R"({"count":"many","advertisedPlaylistIndex":-1})", "[1,2]", "\"x\""}) {
        SCOPED_TRACE(history);
        InterstitialManager::resetForTesting();
        game.storage->storeObject(InterstitialManager::HISTORY_FILE_URI, json(history));
        InterstitialManager manager(table({"a"}));
        EXPECT_EQ(manager.getHistory().get("count").toInt32(), 0);
        EXPECT_EQ(manager.getAdvertisedPlaylistIndex(), 0);
    }
    // A file that is no AMF at all.
    auto bytes = std::make_shared<rt::ByteArray>();
    bytes->writeUTFBytes("not amf");
    // Stored as raw bytes, so the loader meets text that was not written by storeObject.
    game.storage->storeBytes(InterstitialManager::HISTORY_FILE_URI, bytes);
    InterstitialManager manager(table({"a"}));
    EXPECT_EQ(manager.getHistory().get("count").toInt32(), 0);
}

// The positions are pinned because the table's order is part of its contract; inserting a row
// shifts the indexes below.
TEST(InterstitialsDefinition, TheTableAndItsRecords)
{
    auto table = InterstitialsDefinition::getInterstitials();
    ASSERT_EQ(table.size(), 24u);
    EXPECT_EQ(table[7]->id(), "tipShuffle");
    EXPECT_EQ(table[7]->displayClass, "ui.interstitials::TipShuffleInterstitial");
    EXPECT_EQ(table[23]->id(), "inviteFBFriendsforPlaylist");
    EXPECT_EQ(table[13]->id(), "followus");
    // Settings write the period, mark and parameters into the records, so two calls must not share
    // them.
    EXPECT_NE(InterstitialsDefinition::getInterstitials()[0], table[0]);
    for (const auto& entry : table) {
        // A negative period keeps an entry from being shown, so the table is inert until the
        // server configures it.
        EXPECT_EQ(entry->period, -1);
        EXPECT_EQ(entry->lastDisplay, -1);
        EXPECT_EQ(entry->isPaidAd(), entry->id() == "ad");
    }
    // This id counts as a paid ad although the built-in table has no such row.
    EXPECT_TRUE(Interstitial("canvasVideoAd").isPaidAd());
    // An entry built without a condition counts as true.
    EXPECT_TRUE(Interstitial("x").isConditionTrue(rt::Value::newObject()));
}

} // namespace
} // namespace brimble
