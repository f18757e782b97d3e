#include "logic/controller/InterstitialController.h"

#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "logic/ChatStatus.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/interstitials/InterstitialsDefinition.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/Sprite.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

using Table = std::vector<std::shared_ptr<Interstitial>>;

class InterstitialControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        game.storage = std::make_shared<brim::StorageManager>();
        game.screens = screens;
        game.user = std::make_shared<User>();
        QuizController::userHasClosedInterstitial().add([this] { ++closes; });
    }
    void TearDown() override
    {
        QuizController::userHasClosedInterstitial().removeAll();
        rt::testing::resetAll();
    }
    // A manager over entries that are always allowed, each shown at every call.
    std::unique_ptr<InterstitialManager> managerOf(const char* id)
    {
        auto manager = std::make_unique<InterstitialManager>(
            std::vector<std::shared_ptr<Interstitial>> {std::make_shared<Interstitial>(id)});
        manager->updateInterstitialsFromBackend(
            rt::JSON::parse(std::string(R"([{"id":")") + id + R"(","period":0}])"), false);
        return manager;
    }

    brim::testing::StorageTestDirectory dirs;
    testing::FakeGame game;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    InterstitialController controller;
    std::vector<std::string> printed;
    int closes {0};
};

// The thank-you entry: an active challenge with a VIP opponent, chat open and no message sent yet,
// once the two players have played more than three games together.
TEST_F(InterstitialControllerTest, TheThankYouNeedsMoreThanThreeGamesTogether)
{
    QuizController quiz;
    PvPController pvp;
    GameConstants::isChatActivated = true;
    auto status = std::make_shared<PvPStatus>();
    status->initWithOpponentData(
        rt::Value::object({{"opponentId", "vip"}, {"chatStatus", rt::Value::object({{"state", "OK"}})},
            {"opponentVipEndDate", 4102444800.0}}),
        false);
    pvp.setActivePvpStatus(status);
    EXPECT_FALSE(controller.shouldSayThankYou()) << "no challenge under way";
    quiz.pvpActive = true;
    for (int games = 1; games <= 4; ++games) {
        status->updatePlayerAndOpponentScores(games % 2 == 0);
        ASSERT_EQ(status->getChatStatus()->getState(), "OK");
        EXPECT_EQ(controller.shouldSayThankYou(), games > 3) << games << " games";
    }
    game.vip = true;
    EXPECT_FALSE(controller.shouldSayThankYou()) << "a VIP player is not thanked";
    GameConstants::resetToDefaults();
}

TEST_F(InterstitialControllerTest, NoEntryReleasesTheFlowOnce)
{
    InterstitialManager manager(Table {});
    controller.showInterstitial();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(game.events, (std::vector<std::string> {"No interstitial at the end of a challenge"}));
}

TEST_F(InterstitialControllerTest, ShownEntriesAreTrackedButThreeAndAnUnbuiltScreenReleasesTheFlow)
{
    screens->interstitialScreen = rt::Sprite::create();
    for (const char* id : {"getNatterly2", "getNatterly", "buyPlaylist", "buyTriedNewPlaylist"}) {
        SCOPED_TRACE(id);
        InterstitialManager::resetForTesting();
        auto manager = managerOf(id);
        game.events.clear();
        controller.showInterstitial();
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(game.events.size(), std::string(id) == "getNatterly2" ? 1u : 0u);
    }
    EXPECT_EQ(game.events, (std::vector<std::string> {}));
    screens->interstitialScreen = nullptr;
    auto manager = managerOf("tipShuffle");
    controller.showInterstitial();
    EXPECT_EQ(closes, 1);
}

TEST_F(InterstitialControllerTest, AdvertisedPlaylistsGoRound)
{
    InterstitialManager manager(Table {});
    manager.setAdvertisedPlaylistIndex(7);
    std::optional<AdvertisedPlaylist> got;
    auto keep = [&](const std::optional<AdvertisedPlaylist>& v) { got = v; };
    auto list = AdvertisedPlaylist::listFromJson(
        rt::JSON::parse(R"({"playlists":[{"id":"p0","name":"a"},{"id":"p1","name":"b"},{"id":"p2","name":"c"}]})"),
        "test");
    ASSERT_TRUE(list);
    controller.showAdvertisedPlaylist(*list, keep);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->id, "p1");
    EXPECT_EQ(manager.getAdvertisedPlaylistIndex(), 2);
    // An unreadable entry keeps its turn, and its turn shows nothing.
    list = AdvertisedPlaylist::listFromJson(
        rt::JSON::parse(R"({"playlists":[{"id":"p0","name":"a"},{"id":"p1"},3]})"), "test");
    ASSERT_TRUE(list);
    controller.showAdvertisedPlaylist(*list, keep);
    EXPECT_FALSE(got);
    EXPECT_EQ(manager.getAdvertisedPlaylistIndex(), 0);
    manager.setAdvertisedPlaylistIndex(2);
    controller.showAdvertisedPlaylist({}, keep);
    EXPECT_FALSE(got);
    EXPECT_EQ(manager.getAdvertisedPlaylistIndex(), 2);
    // Saved at once: a new manager reads the position.
    InterstitialManager::resetForTesting();
    InterstitialManager again(Table {});
    EXPECT_EQ(again.getAdvertisedPlaylistIndex(), 2);
}

TEST_F(InterstitialControllerTest, PlaylistPriceAndStarRecords)
{
    // Without a catalogue the price to afford is 249.
    game.user->setCash(248);
    EXPECT_FALSE(controller.userCanAffordAPlaylist());
    game.user->setCash(249);
    EXPECT_TRUE(controller.userCanAffordAPlaylist());

    controller.registerPlaylist("Rock", "pic", 4);
    EXPECT_TRUE(InterstitialsDefinition::fourStarRewardCondition(rt::Value::newObject(), rt::Value::newObject()));
    EXPECT_FALSE(InterstitialsDefinition::fiveStarRewardCondition(rt::Value::newObject(), rt::Value::newObject()));
    controller.storeStarInterstitialInfo(4);
    EXPECT_TRUE(controller.getPlaylistInfo().isNull());
    EXPECT_TRUE(game.user->getHasSeenFourStarInterstitial());
    EXPECT_FALSE(InterstitialsDefinition::fourStarRewardCondition(rt::Value::newObject(), rt::Value::newObject()));
    controller.registerPlaylist("Rock", "pic", 4);
    EXPECT_FALSE(InterstitialsDefinition::fourStarRewardCondition(rt::Value::newObject(), rt::Value::newObject()));
}

TEST_F(InterstitialControllerTest, Conditions)
{
    rt::Value history = rt::JSON::parse(R"({"count":0})");
    const rt::Value params = rt::Value::newObject();
    using D = InterstitialsDefinition;
    // Invitations for a playlist: a list of 29 passes, 30 not; an offer below 3 passes, 3 or text not.
    game.facebookLoggedIn = true;
    struct Flags {
        const char* flags;
        bool expected;
    };
    std::string list29 = "[", list30;
    for (int i = 0; i < 29; ++i)
        list29 += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    list30 = list29 + ",\"x\"]";
    list29 += "]";
    const std::string f29 = R"({"flags":{"InvitedFacebookFriendsForPlaylist":)" + list29 + "}}";
    const std::string f30 = R"({"flags":{"InvitedFacebookFriendsForPlaylist":)" + list30 + "}}";
    // A flag that is not a list reads as no friend invited, as the invite screen reads it.
    const Flags cases[] = {{f29.c_str(), true}, {f30.c_str(), false}, {R"({"flags":{}})", true},
        {R"({"flags":{"InvitedFacebookFriendsForPlaylist":"3 friends"}})", true},
        {R"({"flags":{"inviteFriendsOffer":2}})", true}, {R"({"flags":{"inviteFriendsOffer":3}})", false},
        {R"({"flags":{"inviteFriendsOffer":"2"}})", false}};
    for (const Flags& c : cases) {
        SCOPED_TRACE(c.flags);
        game.user = std::make_shared<User>();
        game.user->updateWithObject(rt::JSON::parse(c.flags), false);
        EXPECT_EQ(D::inviteFBFriendsForPlaylistCondition(history, params), c.expected);
    }
    game.facebookLoggedIn = false;
    EXPECT_FALSE(D::inviteFBFriendsForPlaylistCondition(history, params));

    // The time cap: 0 allows any entry once time has passed; equal elapsed time is refused.
    EXPECT_TRUE(D::canShowCappedInterstitial(history, "twitter"));
    history.set("likeus", rt::Value::object({{"lastTimestamp", rt::now() / 1000 - 10}}));
    GameConstants::capForSameInterstitialTimeFrame = 5;
    EXPECT_TRUE(D::canShowCappedInterstitial(history, "likeus"));
    GameConstants::capForSameInterstitialTimeFrame = 3600;
    EXPECT_FALSE(D::canShowCappedInterstitial(history, "likeus"));
    GameConstants::capForSameInterstitialTimeFrame = 0;
}

// The rating is asked for after a perfect game of a new player with more than thirty games in
// all, until the player rated or was asked more than five times.
TEST_F(InterstitialControllerTest, TheRatingIsAskedAfterAPerfectGameUntilRatedOrAskedSixTimes)
{
    QuizController quiz;
    auto status = std::make_shared<PvPStatus>();
    game.sessionProxy = std::make_shared<SessionProxy>();
    game.sessionProxy->setPvpStatusArray(SessionProxy::PvPStatusList {status});
    const struct {
        const char* name;
        const char* history;
        int games;
        int correct;
        bool newPlayer;
        bool asked;
    } rows[] {
        {"never asked", "{}", 31, 5, true, true},
        {"asked five times", R"({"askedRateAppCount":5})", 31, 5, true, true},
        {"asked six times", R"({"askedRateAppCount":6})", 31, 5, true, false},
        {"already rated", R"({"didRateApp":true})", 31, 5, true, false},
        {"thirty games", "{}", 30, 5, true, false},
        {"four right answers", "{}", 31, 4, true, false},
        {"not a new player", "{}", 31, 5, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        status->initWithOpponentData(rt::Value::object({{"opponentId", "o"}}), false);
        for (int i = 0; i < row.games; ++i)
            status->updatePlayerAndOpponentScores(i % 2 == 0);
        ASSERT_EQ(controller.challengesCount(), row.games);
        quiz.pvpActive = true;
        QuizController::propertiesOfGlobalInterestToBeUsedSparingly->numberCorrectAnswers = row.correct;
        game.newPlayer = row.newPlayer;
        EXPECT_EQ(
            InterstitialsDefinition::rateAppCondition(rt::JSON::parse(row.history), rt::Value::newObject()), row.asked);
    }
    QuizController::propertiesOfGlobalInterestToBeUsedSparingly->numberCorrectAnswers = 0;
}

} // namespace
} // namespace brimble
