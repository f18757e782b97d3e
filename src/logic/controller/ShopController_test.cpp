/*
 * Runs the shop, the purchase manager and the playlist catalogue against a local game server, and
 * checks three sides of each step: what the screens were told, what the player object holds, and
 * what the server logged or recorded. A common fixture signs in a new player and turns a manual
 * loop, so time passes for the client when a test advances it or sets a controller's clock. Tests
 * start an action, run the loop until its future or the calls on their way are finished, then
 * compare. Lost replies are made by scripts queued at the server, which is shared between tests,
 * so settings and scripts have to be put back. Some reply shapes are fed straight to the
 * controller's handlers without a request.
 */
#include "logic/controller/ShopController.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimServerContext.h"
#include "brimsdk/server/ServerRequest.h"
#include "brimsdk/utils/BrimLogger.h"
#include "catalogue/BuiltInCatalogue.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/SessionController.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/PowerUpPack.h"
#include "logic/vo/ShopHomeContent.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/GameServerPlayer.h"
#include "testing/NoModelDatabase.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace brimble {
namespace {

// The shop controller with its clock in the test's hands.
class ClockedShop : public ShopController {
public:
    // Starting at 0 is enough for the first opening to ask the server: the controller's last
    // refresh time begins at minus infinity, so the time passed since then is infinite.
    double time {0};

protected:
    double now() const override { return time; }
};

// The playlist catalogue with the same hand-set clock. A test decides both the time and the moment
// of each refresh, which makes it possible to count requests exactly.
class ClockedMusicShop : public MusicShopController {
public:
    double time {0};

protected:
    double now() const override { return time; }
    // Work put off until later is dropped, not run. A refresh started by a timer would otherwise
    // add requests to the ones a test counts.
    void schedule(std::function<void()>, std::string) override { }
};

// A new player signed in against the local game server, with the shop's controllers and a
// recording screen manager.
class ShopFixture : public ::testing::Test {
protected:
    // The order matters: the server call manager must exist before it is pointed at the local
    // server, and the user before signing in fills it. All members are constructed before this
    // body runs, so the screens declared further down can be handed over here.
    ShopFixture()
        : server(testing::DevServer::shared())
    {
        rt::testing::resetAll();
        // Both loggers write into the one list, which is printed when a test fails and searched by
        // tests that expect, or forbid, a piece of text.
        Logger::setConsole([this](const std::string& line) { logLines.push_back(line); });
        // The lambda holds this fixture, so the sink must not outlive it. The earlier sink is kept
        // here and given back in the destructor.
        previousSink = brim::BrimLogger::setSink([this](const std::string& line) { logLines.push_back(line); });
        brim::Store::instance().setDatabase(std::make_shared<testing::NoModelDatabase>());
        game.serverCalls = std::make_shared<ServerCallManager>();
        testing::useLocalGameServer(server, configured, *game.serverCalls);
        game.user = std::make_shared<User>();
        game.screens = screens;
        game.offersProxy = std::make_shared<OffersProxy>();
        game.purchases = std::make_shared<PlaylistPurchaseManager>();
        // The server is shared by all fixtures of the run, so a price or sale changed by an
        // earlier test would still be there without this reset.
        server.control("POST", "/game/catalogue", R"({"reset":true})");
        signIn();
        // Taken after signing in, so that the sign-in requests don't appear in what sent()
        // returns.
        mark = server.logMark();
    }
    // A derived fixture's shop is already destroyed when this body runs, since C++ destroys the
    // derived part first. Replies that arrive while the loop is drained here therefore meet a
    // controller that is gone, the case its `_alive` member exists for.
    ~ShopFixture() override
    {
        if (HasFailure()) {
            for (const auto& line : logLines)
                std::printf("%s\n", line.c_str());
        }
        // Calls still out are finished before the local server is left, so none is carried over
        // into the next test.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        testing::leaveLocalGameServer(server);
        brim::BrimLogger::setSink(previousSink);
        rt::testing::resetAll();
    }

    // A function of its own because GoogleTest's ASSERT macros need a function returning void,
    // which a constructor is not. A fatal failure here also keeps the test body from running.
    void signIn()
    {
        // Static, so it counts on across tests: the first player is "shopper1", the next
        // "shopper2". With a shared server, a repeated name could bring back a player who already
        // owns playlists or has spent coins.
        static int players = 0;
        rt::Value record = testing::signInNewPlayer(server, *game.serverCalls, "shopper" + std::to_string(++players),
            [this](const std::function<bool()>& done) { return loop->runUntil(done); });
        ASSERT_TRUE(record.isObject());
        game.userId = record.get("id").toString();
        // Without the starter playlists: the shop's purchases are the player's only ones.
        server.control("POST", "/game/players/" + game.userId, R"({"genres":[]})");
        // The client's player starts with the same coins, power-ups and free playlists as the
        // server's record. Tests that later set only one side do so to see which of the two values
        // wins.
        game.user->setUserId(game.userId);
        game.user->setServerToken(record.get("token").toString());
        // Kept so that a test can search the log lines for it.
        token = record.get("token").toString();
        game.user->setCash(record.get("cash").toInt32());
        game.user->setPowerups(record.get("powerups").toInt32());
        game.user->setNumberOfFreePlaylistsAvailable(record.get("numberOfFreePlaylistsAvailable").toInt32());
    }

    // The game server's record of the player now.
    rt::Value serverRecord()
    {
        // This sends a request of its own. Tests that count requests for the player's record must
        // take their log mark after calling it and read their count before calling it again. When
        // the request fails, the returned value is left as constructed.
        auto future = TriggerFuture<rt::Value>::create();
        game.serverCalls->getUserData(
            rt::Value::object({{"userId", game.userId}}), ServerCallManager::futureToCallback(future));
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        rt::Value out;
        // The loop has run until the future is complete, and the value is read right after this
        // call: the callback has to run at once on a completed future.
        future->onSuccess([&](const rt::Value& v) { out = v.get("user"); });
        return out;
    }

    // True once no server call is out. It does not move the client's clock, so a call whose reply
    // is held back by a script needs the timeout advanced first.
    bool settle()
    {
        return loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
    }

    // Presses a button of the last two-button popup, which must be there.
    void press(bool yes)
    {
        ASSERT_FALSE(screens->popups.empty());
        // A copy, not a reference: the button's callback may open another popup, and the list
        // growing could move the element whose function is still running.
        auto popup = screens->popups.back();
        ASSERT_EQ(popup.kind, "twoButton");
        (yes ? popup.yes : popup.no)();
    }

    // A playlist as a screen would hand it over. The price is only the client's figure and may
    // differ from the server's; 0 marks one taken with a free playlist.
    std::shared_ptr<Genre> genre(const std::string& id, int price)
    {
        auto out = std::make_shared<Genre>();
        out->createFromObject(rt::Value::object(
            {{"genreId", rt::Value(id)}, {"genreName", rt::Value("Playlist " + id)}, {"price", price}}));
        return out;
    }

    // Counts since the fixture's mark, so they add up over a whole test. Where only one step is of
    // interest, the tests take the size before it and compare with that.
    std::vector<testing::LoggedRequest> sent(const std::string& path) const { return server.log(mark, "game", path); }
    // Whether every script queued has been used: the server has taken the request.
    bool scriptTaken() const
    {
        // Tells that a request has arrived even when the request log does not show it, as with a
        // purchase dropped under a long delay. Tests wait for this before they advance the clock,
        // or the timeout could run out before the server had seen anything.
        return rt::JSON::parse(server.control("GET", "/scripts")).get("scripts").asArray()->items.empty();
    }

    testing::DevServer& server;
    // Declared ahead of the game and the controllers, so it is constructed before them and
    // destroyed after them.
    rt::testing::ManualLoop loop;
    std::shared_ptr<TriggerFuture<rt::Value>> configured = TriggerFuture<rt::Value>::create();
    testing::FakeGame game;
    // Hands the player's session token to the game server calls.
    SessionController sessionController;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::vector<std::string> logLines;
    brim::BrimLogger::Sink previousSink;
    std::string token;
    int64_t mark {0};
};

// The player's own profile page, told of each playlist switch.
class RecordingProfiles : public ProfileController {
public:
    // Does not call the base method, so nothing but the record is made. The text takes the genre's
    // own state at the moment of the call: "2597939 off" means the genre was already inactive when
    // the page was told.
    void updateUserPlaylistActivation(const std::shared_ptr<Genre>& genre) override
    {
        told.push_back(genre->getId().value_or("") + (genre->isActivated() ? " on" : " off"));
    }
    std::vector<std::string> told;
};

// The shop is constructed after the fixture's constructor has finished, so it finds the game, the
// user and the signed-in session in place.
class ShopControllerTest : public ShopFixture {
protected:
    ClockedShop shop;
};

// Expected popup texts are looked up by key, so the tests compare with whatever the translations
// hold and don't break when a wording changes.
std::string text(const char* key)
{
    return TranslationManager::getText(key);
}

// Follows the offers from the first opening through the refresh limit to a purchase, then to one
// refused for lack of coins.
TEST_F(ShopControllerTest, PowerUpOffersRefreshEveryFifteenMinutesAndBuyWithCoins)
{
    shop.openPowerupShop("test", true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(game.events.front(), "Open Power Up Shop");
    std::optional<PowerUpPacks> offers = game.offersProxy->getPowerupsList();
    ASSERT_TRUE(offers);
    ASSERT_GE(offers->size(), 4u);
    EXPECT_GT(offers->front().price, 0);
    // Exactly 900000 ms later the stored list is pushed again; a millisecond later it is asked for.
    for (const auto& [time, requests] : std::vector<std::pair<double, size_t>> {{900000, 1}, {900001, 2}}) {
        shop.time = time;
        shop.openPowerupShop("test", false);
        ASSERT_TRUE(settle());
        // The request of the first opening is included. One request at 900000 means this opening
        // sent none, because the time passed must be greater than the period, not equal to it; two
        // at 900001 means it sent one.
        EXPECT_EQ(sent("/user/powerup/get").size(), requests) << time;
    }

    // Coins equal to the price buy the offer; the counts become the server's.
    const PowerUpPack offer = offers->front();
    const int price = static_cast<int>(offer.price);
    // Only the client's counter is changed; the server still holds the new player's 250 coins.
    // This is the lowest balance at which the purchase may be sent.
    game.user->setCash(price);
    int powerups = game.user->powerups();
    auto bought = shop.makePowerUpPurchase(offer);
    EXPECT_TRUE(bought.status);
    ASSERT_TRUE(loop->runUntil([&] { return bought.future->isComplete(); }));
    ASSERT_TRUE(settle());
    // Subtracting the price locally would leave 0 here. The expected 250 minus the price shows
    // that the counter takes the balance from the server's reply.
    EXPECT_EQ(game.user->cash(), 250 - price);
    EXPECT_EQ(game.user->powerups(), powerups + static_cast<int>(offer.amount));

    // Short coins: nothing is sent, the coin sheet opens.
    game.user->setCash(price - 1);
    auto refused = shop.makePowerUpPurchase(offer);
    EXPECT_FALSE(refused.status);
    // A refusal still hands back a future, and one already complete, so a caller that waits on it
    // is not left hanging.
    EXPECT_TRUE(refused.future->isComplete());
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showBuyCoinsPopUp"), 1);
    // The one request is the earlier purchase.
    EXPECT_EQ(sent("/user/powerup/add").size(), 1u);
}

TEST_F(ShopControllerTest, OffersOfTheWrongShapeAreDroppedAndCountsOfTheWrongKindKept)
{
    // Of the four offers only "a" is whole. The second has a number as its product id, the third
    // has no price and the fourth has its price as text. Each bad entry is dropped on its own,
    // without losing the good one beside it.
    shop.onPowerUpsListReceived(rt::Value(std::string(
        R"({"powerupList":[{"productId":"a","price":5,"amount":1},{"productId":7,"price":5,"amount":1},{"productId":"b","amount":1},{"productId":"c","price":"5","amount":1}]})")));
    ASSERT_TRUE(game.offersProxy->getPowerupsList());
    ASSERT_EQ(game.offersProxy->getPowerupsList()->size(), 1u);
    game.user->setCash(10);
    game.user->setPowerups(3);
    // Neither a text nor an object can be taken as a count, so both counters keep what they had:
    // 10 coins and 3 power-ups.
    shop.onPurchasedPowerUp(rt::Value::object({{"cash", "lots"}, {"powerup", rt::Value::newObject()}}));
    EXPECT_EQ(game.user->cash(), 10);
    EXPECT_EQ(game.user->powerups(), 3);
    // Unknown region codes sort by the code itself, so the order stays strict.
    EXPECT_LT(ShopController::sortWithCountryNames("xx-AA", "xx-BB"), 0);
    EXPECT_GT(ShopController::sortWithCountryNames("xx-BB", "xx-AA"), 0);
    EXPECT_EQ(ShopController::sortWithCountryNames("xx-AA", "xx-AA"), 0);
}

// Walks one player through the manager's outcomes in order: cancelled, bought, refused and free.
// Later steps build on earlier ones, since the playlist bought first is the one refused afterwards
// as already owned.
TEST_F(ShopControllerTest, PlaylistPurchasesThroughTheManager)
{
    const std::string rock = "74152"; // a shop playlist at 249 coins
    auto& purchases = *game.purchases;
    // Without free playlists the purchase has to be paid in coins.
    game.user->setNumberOfFreePlaylistsAvailable(0);

    // Re-entry while the confirmation is open is dropped; "no" ends the purchase.
    purchases.makePlaylistPurchase(genre(rock, 249), "Shop-Home", "DefaultPurchaseScenario");
    purchases.makePlaylistPurchase(genre(rock, 249), "Shop-Home", "DefaultPurchaseScenario");
    ASSERT_EQ(screens->popups.size(), 1u);
    EXPECT_EQ(screens->popups[0].kind, "twoButton");
    press(false);
    // The "no" must also release the manager. Otherwise the next call would be dropped like the
    // second one above.
    EXPECT_FALSE(purchases.purchaseInProgress());
    EXPECT_TRUE(sent("/user/genre/add").empty());

    // "yes": the server charges, the player owns it; ref and tracker come from the screen's reference.
    purchases.makePlaylistPurchase(genre(rock, 249), "Shop-Home", "DefaultPurchaseScenario");
    press(true);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(purchases.purchaseInProgress());
    // 250 coins less 249.
    EXPECT_EQ(game.user->cash(), 1);
    EXPECT_TRUE(game.user->isOwningGenreId(rock));
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "hasBoughtPlaylist"), 1);
    auto buy = std::find(game.events.begin(), game.events.end(), "Buy Playlist");
    ASSERT_NE(buy, game.events.end());
    // The events and their properties are parallel lists, so the position of the event gives its
    // properties.
    rt::Value tracking = game.eventProperties[static_cast<size_t>(buy - game.events.begin())];
    // The screen's reference "Shop-Home" is divided at the dash: "Shop" becomes the ref and "Home"
    // the tracker.
    EXPECT_EQ(tracking.get("ref").toString(), "Shop");
    EXPECT_EQ(tracking.get("tracker").toString(), "Home");
    EXPECT_EQ(tracking.get("coins").toString(), "249");
    ASSERT_EQ(sent("/user/genre/add").size(), 1u);
    EXPECT_FALSE(sent("/user/genre/add")[0].field("purchasedWithFreeOffer"));

    // Error replies: a popup each, no challenge offered, nothing changed.
    struct Case {
        std::string genreId;
        int price;
        int cash;
        // Null means that the purchase must stop before the confirmation, so there is no popup
        // text to expect.
        const char* body;
    };
    // The coins are set on the client only, while the server still holds 1. In the first and third
    // case 500 covers the price, so the refusal comes from the server; in the second, 198 against
    // 199 is one coin short and the client stops by itself.
    const Case cases[] = {
        {rock, 249, 500, "PURCHASE_PLAYLIST_ALREADY_OWNED_POPUP_BODY"},
        {"185399", 199, 198, nullptr}, // short coins: the coin sheet, nothing sent
        {"424242", 10, 500, "PURCHASE_ERROR_POPUP_BODY"}, // MissingGenre
    };
    for (const auto& c : cases) {
        game.popups.clear();
        game.user->setCash(c.cash);
        game.user->setNumberOfFreePlaylistsAvailable(0);
        size_t before = sent("/user/genre/add").size();
        size_t twoButtons = screens->popups.size();
        // The scenario that goes on to a challenge is used on purpose: only with it does the
        // absence of a further popup show that a failed purchase ends there.
        purchases.makePlaylistPurchase(genre(c.genreId, c.price), "Shop", "PurchaseAndStartChallengeScenario");
        // With short coins the player is not even asked to confirm, and the manager is free again
        // at once, without a reply to wait for.
        if (!c.body) {
            EXPECT_EQ(screens->popups.size(), twoButtons) << c.genreId;
            EXPECT_EQ(sent("/user/genre/add").size(), before) << c.genreId;
            EXPECT_FALSE(purchases.purchaseInProgress());
            continue;
        }
        press(true);
        ASSERT_TRUE(settle());
        ASSERT_EQ(game.popups.size(), 1u) << c.genreId;
        EXPECT_EQ(game.popups[0].title, text("PURCHASE_ERROR_POPUP_TITLE"));
        EXPECT_EQ(game.popups[0].message, text(c.body)) << c.genreId;
        // No offer to start a challenge with a playlist that was not bought.
        EXPECT_EQ(screens->popups.size(), twoButtons + 1) << c.genreId;
        EXPECT_EQ(game.user->cash(), c.cash);
        EXPECT_FALSE(purchases.purchaseInProgress());
    }

    // A price of 0 goes through with a free playlist: nothing charged, the free count the server's.
    game.user->setNumberOfFreePlaylistsAvailable(2);
    // Differs from the server's balance of 1, so the check below can tell a counter taken from the
    // reply from one left alone.
    game.user->setCash(7);
    purchases.makePlaylistPurchase(genre("2597939", 0), "Shop", "DefaultPurchaseScenario");
    press(true);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(game.user->isOwningGenreId("2597939"));
    EXPECT_EQ(game.user->cash(), 1); // the server's balance: nothing charged
    EXPECT_EQ(game.user->getNumberOfFreePlaylistsAvailable(), 1);
    // The free purchase is tracked under a reference of its own, not under the "Shop" passed in.
    EXPECT_EQ(game.eventProperties.back().get("ref").toString(), "freePlaylistFromFacebookOffer");
}

// Here the connection is dropped without a delay, so the calls end without the clock being
// advanced. The player's record then shows that nothing was charged: the 250 coins stay and the
// manager is released.
TEST_F(ShopControllerTest, ADroppedPurchaseReplyEndsThePurchase)
{
    server.script(testing::ScriptedReply("game", "/user/genre/add").dropped().untilCleared());
    auto& purchases = *game.purchases;
    purchases.makePlaylistPurchase(genre("74152", 249), "Shop", "DefaultPurchaseScenario");
    press(true);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(purchases.purchaseInProgress());
    EXPECT_EQ(game.user->cash(), 250);
    // The script stays active until it is cleared, so the second purchase would be dropped as
    // well.
    server.clearScripts();
    // The next purchase is sent.
    purchases.makePlaylistPurchase(genre("74152", 249), "Shop", "DefaultPurchaseScenario");
    press(true);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(game.user->isOwningGenreId("74152"));
    // What counts is that a further request went out after the failed one, so the check sets a
    // lower limit and not an exact number.
    EXPECT_GE(sent("/user/genre/add").size(), 2u);
}

// How a purchase's reply is lost: held back after the server charged, or before it did; the
// client gives up after 30 s either way.
struct LostReply {
    const char* name;
    // Whether the server carried out the purchase before the reply was held back. It decides what
    // each check expects: one side must end as bought, the other as not bought.
    bool charged;
};
// The charged case has to stay first: two tests take it by its index 0, and they need a purchase
// that the server did make.
const LostReply lostReplies[] = {
    {"held back after charging", true},
    {"lost before charging", false},
};

// The server's delay runs in real time and the client's timeout on the manual loop, so a test
// makes the client give up by advancing the loop and does not sit through the delay.
testing::ScriptedReply losing(const LostReply& how, const char* path)
{
    testing::ScriptedReply script("game", path);
    if (how.charged)
        script.handledFirst();
    else
        script.dropped();
    // Longer than the client waits (in real time, while the client's clock is the test's).
    return script.withDelay(120000);
}

class LostPurchaseTest : public ShopControllerTest {
protected:
    // A purchase made says nothing; one not made says so, and its OK leaves the player in the shop.
    void expectToldOfLostPurchase(const LostReply& how)
    {
        // A purchase that the record shows as made is treated like any other success, so the lost
        // reply is not mentioned to the player.
        if (how.charged) {
            EXPECT_TRUE(game.popups.empty());
        } else {
            ASSERT_EQ(game.popups.size(), 1u);
            EXPECT_EQ(game.popups[0].title, text("PURCHASE_ERROR_POPUP_TITLE"));
            EXPECT_EQ(game.popups[0].message, text("PURCHASE_ERROR_POPUP_BODY"));
            // No callback on the popup means that closing it leads nowhere else; the count of
            // "showMainScreen" below confirms it.
            EXPECT_FALSE(game.popups[0].callback);
        }
        EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showMainScreen"), 0);
        server.clearScripts();
    }
};

// Runs one power-up purchase for each way of losing the reply, with repeated taps at both stages
// of the wait, and compares the counters with the server's record at the end.
TEST_F(LostPurchaseTest, APowerUpIsSettledByThePlayersRecord)
{
    // Made by hand, not taken from the offers. Its price and amount must agree with what the
    // server charges and gives for this product, because the checks below count with 50 and 3.
    PowerUpPack pack;
    pack.productId = "powerup_3";
    pack.price = 50;
    pack.amount = 3;
    for (const auto& how : lostReplies) {
        SCOPED_TRACE(how.name);
        game.popups.clear();
        screens->calls.clear();
        // The server's balance is not the one on screen: the check's answer shows it.
        rt::Value before = serverRecord();
        // The server gets 10 coins fewer than the screen shows. In the first round that is 240
        // against 250: after the charge the counter must show 190, where subtracting the price
        // locally would give 200. In the second round, 180 against 190, it must drop to 180
        // although nothing was bought.
        const int cash = before.get("cash").toInt32() - 10;
        const int powerups = before.get("powerups").toInt32();
        server.control("POST", "/game/players/" + game.userId, "{\"cash\":" + std::to_string(cash) + "}");
        game.user->setCash(cash + 10);
        game.user->setPowerups(powerups);
        // Taken after the record was read, so that request is not counted as the shop's own.
        const int64_t from = server.logMark();
        auto posted = [&](const char* path) { return server.log(from, "game", path).size(); };
        server.script(losing(how, "/user/powerup/add"));

        auto bought = shop.makePowerUpPurchase(pack);
        ASSERT_TRUE(bought.status);
        EXPECT_TRUE(screens->loadingScreenShown()) << "the player sees the purchase is out";
        // A second tap while it is out is the same purchase.
        EXPECT_EQ(shop.makePowerUpPurchase(pack).future, bought.future);
        ASSERT_TRUE(loop->runUntil([&] { return scriptTaken(); }));
        if (how.charged) {
            // The request must also be in the log, so that the purchase has reached the server
            // before the client gives up. Advancing earlier could turn this round into the
            // uncharged one.
            ASSERT_TRUE(loop->runUntil([&] { return posted("/user/powerup/add") == 1; }));
        }
        EXPECT_FALSE(bought.future->isComplete());
        // Makes the client give up on the reply. From here the purchase is settled by asking for
        // the player's record, and the future stays open until that answer is in.
        loop->advance(ServerCall::CALL_TIMEOUT_MS);
        // And one while the player's record is asked for.
        EXPECT_EQ(shop.makePowerUpPurchase(pack).future, bought.future);
        ASSERT_TRUE(loop->runUntil([&] { return bought.future->isComplete(); }));
        ASSERT_TRUE(settle());

        // A request lost before charging is never logged: the server's balance shows it bought
        // nothing, and no other request reached it.
        EXPECT_EQ(posted("/user/powerup/add"), how.charged ? 1u : 0u) << "bought once";
        // Read before serverRecord() is called again below, which would add a request.
        EXPECT_EQ(posted("/user/data/"), 1u) << "the player's record asked for";
        EXPECT_FALSE(screens->loadingScreenShown());
        const int charged = how.charged ? 50 : 0;
        const int given = how.charged ? 3 : 0;
        EXPECT_EQ(serverRecord().get("cash").toInt32(), cash - charged);
        // The counters follow the server's record.
        EXPECT_EQ(game.user->cash(), cash - charged);
        EXPECT_EQ(game.user->powerups(), powerups + given);
        bool succeeded = false;
        // The future is complete by now, so a callback that does not run means that it failed.
        bought.future->onSuccess([&] { succeeded = true; });
        EXPECT_EQ(succeeded, how.charged);
        expectToldOfLostPurchase(how);
    }
}

// The same two losses for a playlist, where both the manager and the shop keep a purchase from
// being sent twice.
TEST_F(LostPurchaseTest, APlaylistIsSettledByThePlayersRecord)
{
    auto& purchases = *game.purchases;
    game.user->setNumberOfFreePlaylistsAvailable(0);
    // One for each round: after the charged round the first is owned, so buying it again would be
    // refused for that reason and not test the loss.
    const char* playlists[] = {"74152", "185399"};
    int index = 0;
    for (const auto& how : lostReplies) {
        SCOPED_TRACE(how.name);
        const std::string id = playlists[index++];
        game.popups.clear();
        screens->calls.clear();
        // Both sides start at the same 500, so a server balance below 500 at the end can only come
        // from this purchase.
        server.control("POST", "/game/players/" + game.userId, R"({"cash":500})");
        game.user->setCash(500);
        const int64_t from = server.logMark();
        auto posted = [&](const char* path) { return server.log(from, "game", path).size(); };
        server.script(losing(how, "/user/genre/add"));

        // 100 is the client's price, enough to get past its coin check. What the server takes may
        // differ, so the test compares with the balance in the record and does not expect 400.
        purchases.makePlaylistPurchase(genre(id, 100), "Shop", "DefaultPurchaseScenario");
        press(true);
        EXPECT_TRUE(screens->loadingScreenShown());
        // Tapped again while it is out: neither the manager nor the shop sends it twice.
        auto tapAgain = [&] {
            const size_t popups = screens->popups.size();
            purchases.makePlaylistPurchase(genre(id, 100), "Shop", "DefaultPurchaseScenario");
            EXPECT_EQ(screens->popups.size(), popups);
            // Goes past the manager straight to the shop, to show that the shop itself holds back
            // a repeat. Its empty callback has nothing to check; the request count below does
            // that.
            shop.purchasePlaylistOnServer(genre(id, 100), "Shop", [](const rt::Value&) {});
        };
        tapAgain();
        ASSERT_TRUE(loop->runUntil([&] { return scriptTaken(); }));
        if (how.charged) {
            ASSERT_TRUE(loop->runUntil([&] { return posted("/user/genre/add") == 1; }));
        }
        EXPECT_TRUE(purchases.purchaseInProgress());
        loop->advance(ServerCall::CALL_TIMEOUT_MS);
        // Tapped once more after the timeout, while the player's record is being asked for: the
        // purchase still counts as out at that stage.
        tapAgain();
        ASSERT_TRUE(loop->runUntil([&] { return !purchases.purchaseInProgress(); }));
        ASSERT_TRUE(settle());

        EXPECT_EQ(posted("/user/genre/add"), how.charged ? 1u : 0u) << "bought once";
        EXPECT_EQ(posted("/user/data/"), 1u);
        EXPECT_FALSE(screens->loadingScreenShown());
        rt::Value record = serverRecord();
        const int balance = record.get("cash").toInt32();
        EXPECT_EQ(game.user->cash(), balance);
        EXPECT_EQ(game.user->isOwningGenreId(id), how.charged);
        // Even with the repeated taps the bought playlist is announced a single time.
        EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "hasBoughtPlaylist"), how.charged ? 1 : 0);
        EXPECT_EQ(balance < 500, how.charged);
        expectToldOfLostPurchase(how);
    }
}

// Both answers are lost here, the purchase's and the record's. The purchase then stays in doubt
// under its key, and the next try has to clear that up before anything new is sent.
TEST_F(LostPurchaseTest, WhenNotEvenTheRecordComesTheNextTryAsksFirst)
{
    PowerUpPack pack;
    pack.productId = "powerup_3";
    pack.price = 50;
    pack.amount = 3;
    const int cash = game.user->cash();
    const int powerups = game.user->powerups();
    server.script(losing(lostReplies[0], "/user/powerup/add"));
    // Used up by one request, so the record asked for on the second try comes from the server as
    // it really is.
    server.script(testing::ScriptedReply("game", "/user/data/").withStatus(500).withBody("{}"));
    auto first = shop.makePowerUpPurchase(pack);
    ASSERT_TRUE(loop->runUntil([&] { return sent("/user/powerup/add").size() == 1; }));
    loop->advance(ServerCall::CALL_TIMEOUT_MS);
    ASSERT_TRUE(loop->runUntil([&] { return first.future->isComplete(); }));
    ASSERT_TRUE(settle());
    // Nobody can say whether it was made: the player is told so and stays in the shop.
    EXPECT_FALSE(screens->loadingScreenShown());
    // The server has charged 50 coins, but the client has no way to know and keeps its old count.
    EXPECT_EQ(game.user->cash(), cash);
    ASSERT_EQ(game.popups.size(), 1u);
    // A different title from the one for a purchase known not to be made: this one says that the
    // server could not answer.
    EXPECT_EQ(game.popups[0].title, text("SERVER_ERROR_POPUP_TITLE"));
    EXPECT_FALSE(game.popups[0].callback);
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showMainScreen"), 0);

    // Tried again, the record shows the first one made: it is not bought twice.
    game.popups.clear();
    auto again = shop.makePowerUpPurchase(pack);
    EXPECT_TRUE(screens->loadingScreenShown());
    ASSERT_TRUE(loop->runUntil([&] { return again.future->isComplete(); }));
    ASSERT_TRUE(settle());
    bool succeeded = false;
    again.future->onSuccess([&] { succeeded = true; });
    EXPECT_TRUE(succeeded);
    // Still the first request. The second try succeeded on the strength of the record alone, which
    // also brings the counters to 50 coins fewer and 3 power-ups more.
    EXPECT_EQ(sent("/user/powerup/add").size(), 1u);
    EXPECT_EQ(game.user->cash(), cash - 50);
    EXPECT_EQ(game.user->powerups(), powerups + 3);
    EXPECT_TRUE(game.popups.empty());
    // Settled: the next one is a purchase of its own.
    auto third = shop.makePowerUpPurchase(pack);
    ASSERT_TRUE(loop->runUntil([&] { return third.future->isComplete(); }));
    EXPECT_EQ(sent("/user/powerup/add").size(), 2u);
    // Two purchases in all, 50 coins each: the one settled late and this one.
    EXPECT_EQ(game.user->cash(), cash - 100);
    server.clearScripts();
}

// The fixture took the starter playlists away, so the one bought here is the player's only one and
// the server refuses to switch it off.
TEST_F(ShopControllerTest, ActivationFailureRollsTheSwitchBack)
{
    auto& purchases = *game.purchases;
    purchases.makePlaylistPurchase(genre("74152", 249), "Shop", "DefaultPurchaseScenario");
    press(true);
    ASSERT_TRUE(settle());
    auto owned = game.user->getGenreById("74152");
    ASSERT_TRUE(owned);
    // Cleared so that the count below holds only what the refused switch caused.
    screens->calls.clear();
    size_t popups = screens->popups.size();
    // The player's last active playlist cannot be switched off.
    auto off = shop.setPlaylistActivation(owned, false);
    ASSERT_TRUE(loop->runUntil([&] { return off->isComplete(); }));
    // The screen is told the activation state again, which puts the switch back after the refusal.
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "setPlaylistActivationState"), 1);
    ASSERT_EQ(screens->popups.size(), popups + 1);
    EXPECT_EQ(screens->popups.back().text, text("ERROR_TOO_FEW_GENRES_FOR_USER"));
    // Switching on what is on already.
    auto on = shop.setPlaylistActivation(owned, true);
    ASSERT_TRUE(loop->runUntil([&] { return on->isComplete(); }));
    EXPECT_EQ(screens->popups.back().text, text("ERROR_GENRE_ALREADY_ACTIVATED"));
}

// Switches a playlist off for nothing, then on again under a cost: first one coin too high, then
// exactly affordable.
TEST_F(ShopControllerTest, SwitchingOnUnderAnActivationCostNeedsTheCoins)
{
    auto& purchases = *game.purchases;
    // Set on both sides, so that two playlists can be paid for and the client's coin check agrees
    // with the server's.
    server.control("POST", "/game/players/" + game.userId, R"({"cash":1000})");
    game.user->setCash(1000);
    // Two are needed: with a single playlist, switching it off would be refused as the last active
    // one.
    for (const char* id : {"74152", "2597939"}) {
        purchases.makePlaylistPurchase(genre(id, 249), "Shop", "DefaultPurchaseScenario");
        press(true);
        ASSERT_TRUE(settle());
    }
    auto owned = game.user->getGenreById("2597939");
    ASSERT_TRUE(owned);
    ASSERT_TRUE(game.user->isOwningGenreId("74152"));
    // Constructing it is enough to be told of the switches; it is not handed to the shop.
    RecordingProfiles profiles;
    // The test changes the genre itself before asking the server, as the recorded text is read
    // from the genre's own state.
    owned->deactivate();
    auto off = shop.setPlaylistActivation(owned, false);
    ASSERT_TRUE(loop->runUntil([&] { return off->isComplete(); }));
    EXPECT_EQ(profiles.told, std::vector<std::string> {"2597939 off"});
    const int cash = game.user->cash();
    // One coin more than the player has. The cost is set on the server, not passed to the shop.
    server.control("POST", "/game/settings", "{\"activationCost\":" + std::to_string(cash + 1) + "}");
    screens->calls.clear();
    auto on = shop.setPlaylistActivation(owned, true);
    ASSERT_TRUE(loop->runUntil([&] { return on->isComplete(); }));
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showBuyCoinsPopUp"), 1);
    EXPECT_EQ(game.user->cash(), cash);
    // At exactly the cost the playlist goes on and the coins go.
    server.control("POST", "/game/settings", "{\"activationCost\":" + std::to_string(cash) + "}");
    owned->activate();
    auto again = shop.setPlaylistActivation(owned, true);
    ASSERT_TRUE(loop->runUntil([&] { return again->isComplete(); }));
    EXPECT_EQ(game.user->cash(), 0);
    EXPECT_EQ(profiles.told, (std::vector<std::string> {"2597939 off", "2597939 on"}))
        << "a refused switch tells nobody";
    // The fixture's constructor resets the catalogue but not this setting, so a cost left here
    // would reach the tests that follow on the shared server.
    server.control("POST", "/game/settings", "{\"activationCost\":0}");
}

// --- the playlist information page and free playlists ------------------------------------------------

// The screen manager keeping what the information page is handed.
class PageRecorder : public testing::RecordingScreenManager {
public:
    // One songs reply as the page received it, with both flags, so that a test can look at each
    // page apart.
    struct Songs {
        SongList songs;
        bool hasReachedEnd {false};
        bool looping {false};
    };
    std::vector<std::string> refs;
    std::vector<std::shared_ptr<Genre>> details;
    std::vector<Songs> pages;

    // Like the two overrides below, it keeps the arguments and then passes the call on, so the
    // base class's list of calls stays complete.
    void showPlaylistInfo(const std::string& id, const std::string& ref, bool on) override
    {
        refs.push_back(ref);
        RecordingScreenManager::showPlaylistInfo(id, ref, on);
    }
    void updatePlaylistInfoWithDetails(const std::shared_ptr<Genre>& genre) override
    {
        details.push_back(genre);
        RecordingScreenManager::updatePlaylistInfoWithDetails(genre);
    }
    void updatePlaylistInfoWithSongs(const SongList& songs, bool hasReachedEnd, bool looping) override
    {
        pages.push_back({songs, hasReachedEnd, looping});
        RecordingScreenManager::updatePlaylistInfoWithSongs(songs, hasReachedEnd, looping);
    }
};

class ShopPagesTest : public ShopFixture {
protected:
    // Replaces the screens in both places: the game's, which the controllers talk to, and the
    // fixture's, which press() reads. The shop is a member and already constructed at this point,
    // so it has to look up the screens when it uses them.
    ShopPagesTest()
    {
        game.screens = pages;
        screens = pages;
    }

    // Looks for a piece of text anywhere in a line, in the output of both loggers.
    bool logged(const std::string& piece) const
    {
        return std::any_of(
            logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; });
    }

    std::shared_ptr<PageRecorder> pages {std::make_shared<PageRecorder>()};
    ClockedShop shop;
};

TEST_F(ShopPagesTest, PlaylistInfoOpensWithItsReferenceAndShowsTheServersDetails)
{
    // The caller's reference, as a text or inside a tracking object.
    struct Case {
        rt::Value tracking;
        const char* ref;
    };
    // A plain text is the reference itself; in an object it is the "ref" field, and a missing or
    // empty one gives an empty reference. Other fields, such as "from", don't disturb it.
    const Case cases[] = {
        {rt::Value("Shop-Home"), "Shop-Home"},
        {rt::Value::newObject(), ""},
        {rt::Value::object({{"ref", ""}}), ""},
        {rt::Value::object({{"ref", "Profile"}, {"from", "row"}}), "Profile"},
    };
    for (const auto& c : cases) {
        pages->details.clear();
        shop.showPlaylistInfo("74152", c.tracking, true, true);
        // Checked before the loop runs, so the loading screen must go up within the call and not
        // with the reply.
        EXPECT_TRUE(pages->loadingScreenShown());
        ASSERT_TRUE(settle());
        EXPECT_FALSE(pages->loadingScreenShown());
        EXPECT_EQ(pages->refs.back(), c.ref);
        EXPECT_EQ(game.events.back(), "Open Playlist Info");
        EXPECT_EQ(game.eventProperties.back().get("ref").toString(), c.ref);
        EXPECT_EQ(game.eventProperties.back().get("playlistId").toString(), "74152");
        ASSERT_EQ(pages->details.size(), 1u) << c.ref;
    }
    // The details: not owned, the first page of songs.
    auto shown = pages->details.back();
    EXPECT_EQ(shown->getId(), "74152");
    EXPECT_FALSE(shown->isOwned());
    ASSERT_TRUE(shown->getSongs());
    EXPECT_EQ(shown->getSongs()->size(), 5u);

    // Bought, the same page shows it owned; without the loading screen none is shown.
    game.purchases->makePlaylistPurchase(genre("74152", 249), "Shop", "DefaultPurchaseScenario");
    press(true);
    ASSERT_TRUE(settle());
    pages->calls.clear();
    shop.showPlaylistInfo("74152", rt::Value("Shop"), false, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "showLoadingScreen"), 0);
    // The same playlist was shown as not owned above, so the page follows what the player owns at
    // the time of the reply.
    EXPECT_TRUE(pages->details.back()->isOwned());

    // A playlist the server does not know: the details error popup, nothing handed to the page.
    size_t before = pages->details.size();
    shop.showPlaylistInfo("424242", rt::Value("Shop"), true, true);
    ASSERT_TRUE(settle());
    // The page was opened, but without details it must not be handed an empty genre.
    EXPECT_EQ(pages->details.size(), before);
    EXPECT_FALSE(pages->loadingScreenShown());
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, text("OPPONENT_DETAILS_ERROR_POPUP_TITLE"));
    EXPECT_TRUE(logged("MissingGenre"));
}

TEST_F(ShopPagesTest, DetailsAndSongRepliesOfEveryShape)
{
    struct Case {
        const char* body;
        // Two kinds of bad reply are told apart: one with no text or no readable JSON is only
        // logged, while one that can be read but carries an error or no proper content also shows
        // the popup.
        bool popup;
        int pagesHanded;
        const char* logLine;
    };
    // Details replies.
    const Case details[] = {
        {"", false, 0, "no body"},
        {"{not json", false, 0, "Wrong data sent"},
        {R"({"error":"MissingGenre"})", true, 0, "MissingGenre"},
        {R"({"details":5})", true, 0, nullptr},
        {R"({"details":{"genreId":"9","genreName":"Nine"}})", false, 1, nullptr},
    };
    for (const auto& c : details) {
        game.popups.clear();
        pages->details.clear();
        logLines.clear();
        shop.onPlaylistInfoReceived(rt::Value(std::string(c.body)));
        EXPECT_EQ(game.popups.size(), c.popup ? 1u : 0u) << c.body;
        EXPECT_EQ(pages->details.size(), static_cast<size_t>(c.pagesHanded)) << c.body;
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine)) << c.body;
        }
    }
    // Works because the list is cleared for each case and the good reply comes last; the cases
    // must keep that order.
    EXPECT_EQ(pages->details.back()->getId(), "9");

    // Song page replies: "hasReachedEnd" and "looping" false when absent.
    const Case songs[] = {
        {"", false, 0, "no body"},
        {"{not json", false, 0, "Wrong data sent"},
        {R"({"error":"MissingGenre"})", true, 0, "MissingGenre"},
        {R"({"songs":5})", true, 0, nullptr},
        {R"({"songs":[]})", false, 1, nullptr},
        {R"({"songs":[],"hasReachedEnd":true,"looping":true})", false, 1, nullptr},
    };
    for (const auto& c : songs) {
        game.popups.clear();
        pages->pages.clear();
        logLines.clear();
        shop.onSongsForPlaylistInfoFetched(rt::Value(std::string(c.body)));
        EXPECT_EQ(game.popups.size(), c.popup ? 1u : 0u) << c.body;
        EXPECT_EQ(pages->pages.size(), static_cast<size_t>(c.pagesHanded)) << c.body;
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine)) << c.body;
        }
    }
    EXPECT_FALSE(pages->pages.empty());
    EXPECT_TRUE(pages->pages.back().hasReachedEnd);
    EXPECT_TRUE(pages->pages.back().looping);
    // Sent after a reply with both flags true, so it also shows that the flags are not carried
    // over from one page to the next.
    shop.onSongsForPlaylistInfoFetched(rt::Value(std::string(R"({"songs":[]})")));
    EXPECT_FALSE(pages->pages.back().hasReachedEnd);
    EXPECT_FALSE(pages->pages.back().looping);
}

TEST_F(ShopPagesTest, SongPagesOfFiveUntilTheEnd)
{
    // Page 0 repeats the details' songs; pages go on by five until the server says the end is reached.
    shop.showPlaylistInfo("74152", rt::Value("Shop"), false, true);
    ASSERT_TRUE(settle());
    ASSERT_EQ(pages->details.size(), 1u);
    const auto& first = *pages->details[0]->getSongs();
    std::vector<size_t> sizes;
    // The limit of 50 only keeps the test from running on if the end is never reported; the loop
    // normally leaves at the break.
    for (int page = 0; page < 50; ++page) {
        shop.fetchSongsForPlaylistInfo("74152", page);
        ASSERT_TRUE(settle());
        // Each fetch hands over exactly one page, so after page 0 there is one and after page 1
        // there are two.
        ASSERT_EQ(pages->pages.size(), static_cast<size_t>(page + 1));
        EXPECT_EQ(game.events.back(), "Go to Page Playlist Info");
        EXPECT_EQ(game.eventProperties.back().get("page").toInt32(), page);
        const auto& reply = pages->pages.back();
        sizes.push_back(reply.songs.size());
        EXPECT_FALSE(reply.looping);
        if (reply.hasReachedEnd)
            break;
    }
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_TRUE(pages->pages.back().hasReachedEnd);
    // Leaves out the last page, which may be shorter. With sizes 5, 5 and 3, the first two are
    // checked here and the 3 against the limits below.
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], 5u) << i;
    EXPECT_GE(sizes.back(), 1u);
    EXPECT_LE(sizes.back(), 5u);
    const auto& page0 = pages->pages[0].songs;
    ASSERT_EQ(page0.size(), first.size());
    EXPECT_TRUE(game.popups.empty());
    // The song requests carry the page; the loading screen is left alone.
    auto requests = sent("/music/playlists/song-details/");
    ASSERT_EQ(requests.size(), sizes.size());
    EXPECT_EQ(requests[1].field("page"), "1");
    EXPECT_EQ(requests[1].field("genreId"), "74152");

    // An unknown playlist: the details error popup.
    shop.fetchSongsForPlaylistInfo("424242", 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, text("OPPONENT_DETAILS_ERROR_POPUP_TITLE"));
}

// Goes from unusable replies to a refusal by the server, a successful claim and a repeated one.
// Throughout, failures appear in the log or not at all, but never as a popup.
TEST_F(ShopPagesTest, FreePlaylistForConnectingOncePerPlayer)
{
    // Replies of every shape: only a whole one changes the count and thanks the player.
    const int start = game.user->getNumberOfFreePlaylistsAvailable();
    struct Case {
        const char* body;
        const char* logLine;
    };
    // Fed to the handler directly, so none of these counts among the requests at the end.
    const Case bad[] = {
        {"", "no body"},
        {"{not json", "Wrong data sent"},
        {R"({"error":"GENERIC_ERROR"})", "GENERIC_ERROR"},
        {R"({"cash":3})", "wrong data"},
        {R"({"freePlaylists":"two"})", "freePlaylists"},
    };
    for (const auto& c : bad) {
        logLines.clear();
        shop.onFreePlaylistAdded(rt::Value(std::string(c.body)));
        EXPECT_EQ(game.user->getNumberOfFreePlaylistsAvailable(), start) << c.body;
        EXPECT_TRUE(logged(c.logLine)) << c.body;
    }
    EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "showShopFreePlaylistThanksPopUp"), 0);
    EXPECT_TRUE(game.popups.empty());

    // A player without a social-network id is refused by the server, silently.
    shop.addFreePlaylistAvailable();
    ASSERT_TRUE(settle());
    EXPECT_EQ(game.user->getNumberOfFreePlaylistsAvailable(), start);
    EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "showShopFreePlaylistThanksPopUp"), 0);

    // Connected: one more free playlist, the playlist tab and the thanks; a second claim is refused.
    server.control("POST", "/game/players/" + game.userId, R"({"fuid":"fb-free-1"})");
    // The first claim raises the count by one and opens the shop with the thanks. The second is
    // refused: the count stays at start + 1 and neither screen call is made.
    for (int claim = 0; claim < 2; ++claim) {
        pages->calls.clear();
        shop.addFreePlaylistAvailable();
        ASSERT_TRUE(settle());
        EXPECT_EQ(game.user->getNumberOfFreePlaylistsAvailable(), start + 1) << claim;
        int thanks = claim == 0 ? 1 : 0;
        EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "showShopFreePlaylistThanksPopUp"), thanks);
        EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "showShopScreen"), thanks);
    }
    EXPECT_EQ(serverRecord().get("numberOfFreePlaylistsAvailable").toInt32(), start + 1);
    // One claim before the player was connected and two after.
    EXPECT_EQ(sent("/user/freePlaylist/add").size(), 3u);
    EXPECT_TRUE(game.popups.empty());
}

// The gift goes through the same settling as a purchase: the server gave it, the reply is lost,
// and the record tells the client so.
TEST_F(ShopPagesTest, ALostFreePlaylistReplyIsSettledByThePlayersRecord)
{
    const int start = game.user->getNumberOfFreePlaylistsAvailable();
    server.control("POST", "/game/players/" + game.userId, R"({"fuid":"fb-free-lost"})");
    server.script(losing(lostReplies[0], "/user/freePlaylist/add"));
    // The callbacks hold this list by reference, so the test must wait until both have been heard
    // before it ends.
    std::vector<bool> heard;
    shop.addFreePlaylistAvailable([&](bool given) { heard.push_back(given); });
    EXPECT_TRUE(pages->loadingScreenShown());
    ASSERT_TRUE(loop->runUntil([&] { return sent("/user/freePlaylist/add").size() == 1; }));
    loop->advance(ServerCall::CALL_TIMEOUT_MS);
    // Asked again while the first is still out: not sent, and it hears the first one's answer.
    shop.addFreePlaylistAvailable([&](bool given) { heard.push_back(given); });
    ASSERT_TRUE(loop->runUntil([&] { return heard.size() == 2; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(heard, (std::vector<bool> {true, true}));
    EXPECT_EQ(sent("/user/freePlaylist/add").size(), 1u);
    EXPECT_EQ(game.user->getNumberOfFreePlaylistsAvailable(), start + 1);
    // Two callers were answered, but the player is thanked once, because there was one claim.
    EXPECT_EQ(std::count(pages->calls.begin(), pages->calls.end(), "showShopFreePlaylistThanksPopUp"), 1);
    EXPECT_FALSE(pages->loadingScreenShown());
    EXPECT_TRUE(game.popups.empty());
    server.clearScripts();
}

// --- as a new player meets the shop ------------------------------------------------------------------

class ShopCatalogueE2E : public ShopFixture {
protected:
    ClockedShop shop;
    ClockedMusicShop catalogue;
};

// A whole visit in one go: browsing, a power-up, a paid playlist, free playlists until they run
// out, and a last look through the log. The balances follow from each other, so the order of the
// steps matters.
TEST_F(ShopCatalogueE2E, ANewPlayerBrowsesAndBuys)
{
    // The shop tab's three documents, on the manual clock.
    auto home = catalogue.refreshHomePageIfNecessary();
    auto categories = catalogue.refreshCategoriesIfNecessary();
    auto list = catalogue.refreshPlaylistsCatalogIfNecessary();
    ASSERT_TRUE(loop->runUntil([&] { return home->isComplete() && categories->isComplete() && list->isComplete(); }));
    EXPECT_EQ(catalogue.playlists().size(), 695u);
    EXPECT_EQ(catalogue.categories().size(), 14u);
    ASSERT_TRUE(catalogue.homeContent());
    EXPECT_FALSE(catalogue.newReleases().empty());
    // The category links' pictures are loaded as their addresses stand: a bare file name loads nothing.
    int links = 0;
    const rt::Value sections = catalogue.homeContent()->getHomeSections();
    for (std::size_t i = 0; i < sections.asArray()->length(); ++i) {
        // Other kinds of section are passed over; only this one holds the category links.
        if (sections.at(i).get("type").toString() != "sections")
            continue;
        const rt::Value data = sections.at(i).get("data");
        for (std::size_t j = 0; j < data.asArray()->length(); ++j, ++links) {
            std::string url = data.at(j).get("urls").get("en").toString();
            EXPECT_NE(url.find("://"), std::string::npos) << url;
            EXPECT_NE(url.find("/images/facebook/"), std::string::npos) << url;
        }
    }
    // Without this, a reply with no links would pass all the checks inside the loops.
    EXPECT_GT(links, 0);
    for (const char* path : {"/user/genre/categories", "/user/genre/shop", "/user/genre/list"}) {
        auto requests = sent(path);
        ASSERT_EQ(requests.size(), 1u) << path;
        EXPECT_EQ(requests[0].method, "GET");
    }
    EXPECT_EQ(sent("/user/genre/list")[0].field("userId"), game.userId);
    EXPECT_EQ(catalogue.getPlaylistById("74152")->name(), "Classic Rock");

    // Within 15 minutes, with the data there, the stored future serves; 900001 ms later a request goes.
    catalogue.time = 900000;
    // The futures are compared as pointers: the same one back means that no new request was
    // started.
    EXPECT_EQ(catalogue.refreshPlaylistsCatalogIfNecessary(), list);
    catalogue.time = 900001;
    auto again = catalogue.refreshPlaylistsCatalogIfNecessary();
    EXPECT_NE(again, list);
    EXPECT_EQ(catalogue.refreshPlaylistsCatalogIfNecessary(), again); // still pending: the same future
    ASSERT_TRUE(loop->runUntil([&] { return again->isComplete(); }));

    // A power-up, counted as the server says.
    shop.openPowerupShop("test", true);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(game.offersProxy->getPowerupsList() && !game.offersProxy->getPowerupsList()->empty());
    const PowerUpPack offer = game.offersProxy->getPowerupsList()->front();
    auto bought = shop.makePowerUpPurchase(offer);
    ASSERT_TRUE(loop->runUntil([&] { return bought.future->isComplete(); }));
    ASSERT_TRUE(settle());
    rt::Value record = serverRecord();
    // Compared with the server's own record, so the test does not depend on the offer's price.
    EXPECT_EQ(game.user->cash(), record.get("cash").toInt32());
    EXPECT_EQ(game.user->powerups(), record.get("powerups").toInt32());

    // A playlist bought after "yes", then refused as owned.
    int cash = game.user->cash();
    game.user->setNumberOfFreePlaylistsAvailable(0);
    // The first round buys, the second is refused as owned. The popups are cleared at the start of
    // each round, so the one found below belongs to the refusal, and the coins go down by 199
    // once.
    for (int round = 0; round < 2; ++round) {
        game.popups.clear();
        game.purchases->makePlaylistPurchase(genre("185399", 199), "Shop", "DefaultPurchaseScenario");
        press(true);
        ASSERT_TRUE(settle());
    }
    EXPECT_TRUE(game.user->isOwningGenreId("185399"));
    EXPECT_EQ(game.user->cash(), cash - 199);
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].message, text("PURCHASE_PLAYLIST_ALREADY_OWNED_POPUP_BODY"));

    // A free playlist claimed while the server's record holds none is refused, coins unchanged.
    for (int i = 0; i < 2; ++i) {
        // The client's count is set again for each claim, while the server's goes down. These two
        // claims use up what the server's record holds.
        game.user->setNumberOfFreePlaylistsAvailable(1);
        game.purchases->makePlaylistPurchase(
            genre(i ? "357451722" : "507503143", 0), "Shop", "DefaultPurchaseScenario");
        press(true);
        ASSERT_TRUE(settle());
    }
    int before = game.user->cash();
    game.popups.clear();
    // The client now believes in one free playlist that the server does not have, so the refusal
    // has to come from the server.
    game.user->setNumberOfFreePlaylistsAvailable(1);
    game.purchases->makePlaylistPurchase(genre("589872520", 0), "Shop", "DefaultPurchaseScenario");
    press(true);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(game.user->isOwningGenreId("589872520"));
    EXPECT_EQ(game.user->cash(), before);
    EXPECT_EQ(serverRecord().get("cash").toInt32(), before);
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].message, text("PURCHASE_ERROR_POPUP_BODY"));

    // No log line carries the session token.
    ASSERT_FALSE(token.empty());
    for (const auto& line : logLines)
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    // The three GETs are logged, the token in their address masked.
    for (const char* path : {"user/genre/categories", "user/genre/shop", "user/genre/list"}) {
        // Shows that the addresses really were logged; otherwise the search for the token above
        // could pass on lines that were never written.
        EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.find(path) != std::string::npos;
        })) << path;
    }
}

// The size of the catalogue decides whether it counts as loaded: 200 playlists are not enough, 201
// are.
TEST_F(ShopCatalogueE2E, TwoHundredStoredPlaylistsAskAgainTwoHundredAndOneDoNot)
{
    for (int count : {200, 201}) {
        // Starts each round with an empty store and a new controller, so the second count does not
        // begin with the first one's playlists.
        brim::Store::instance().purgeStore();
        ClockedMusicShop shelf;
        rt::Value records = rt::Value::newArray();
        for (int i = 0; i < count; ++i)
            records.asArray()->items.push_back(rt::Value::object({{"genreId", rt::Value("g" + std::to_string(i))},
                {"genreName", rt::Value("Playlist " + std::to_string(i))}}));
        std::string body = rt::JSON::stringify(
            rt::Value::object({{"hash", rt::Value("h" + std::to_string(count))}, {"playlists", records}}));
        // Kept until cleared because the round with 200 asks twice and must get the same answer
        // both times.
        server.script(testing::ScriptedReply("game", "/user/genre/list").withBody(body).untilCleared());
        size_t before = sent("/user/genre/list").size();
        auto first = shelf.refreshPlaylistsCatalogIfNecessary();
        ASSERT_TRUE(loop->runUntil([&] { return first->isComplete(); }));
        EXPECT_EQ(shelf.playlists().size(), static_cast<size_t>(count));
        EXPECT_EQ(shelf.isCatalogLoaded(), count > 200);
        // A minute later: only a catalogue of more than 200 is fresh.
        shelf.time = 60000;
        auto second = shelf.refreshPlaylistsCatalogIfNecessary();
        EXPECT_EQ(second == first, count > 200) << count;
        ASSERT_TRUE(loop->runUntil([&] { return second->isComplete(); }));
        // With 201 the first request serves both calls; with 200 the second call sends its own.
        EXPECT_EQ(sent("/user/genre/list").size() - before, count > 200 ? 1u : 2u) << count;
        server.clearScripts("game", "/user/genre/list");
    }
}

TEST_F(ShopCatalogueE2E, ANewPlayersCatalogueHashIsTheBuiltInOne)
{
    auto list = catalogue.refreshPlaylistsCatalogIfNecessary();
    ASSERT_TRUE(loop->runUntil([&] { return list->isComplete(); }));
    // An empty list of changes alters nothing and is used just to read the current hash from the
    // reply.
    std::string hash
        = rt::JSON::parse(server.control("POST", "/game/catalogue", R"({"changes":[]})")).get("hash").toString();
    EXPECT_EQ(hash, catalogue::catalogueHash());
    // A sale ending in an hour changes the catalogue and its hash.
    std::string changed
        = rt::JSON::parse(server.control("POST", "/game/catalogue",
                              R"({"changes":[{"genreId":"74152","price":199,"basePrice":249,"saleEndsIn":3600}]})"))
              .get("hash")
              .toString();
    EXPECT_NE(changed, hash);
    // Forced, because the clock has not moved and the full catalogue is loaded: a plain call would
    // hand back the first future with the old price.
    auto again = catalogue.refreshPlaylistsCatalogIfNecessary(true);
    ASSERT_TRUE(loop->runUntil([&] { return again->isComplete(); }));
    EXPECT_EQ(catalogue.getPlaylistById("74152")->price(), 199);
    // The sale was given as 3600 seconds from now. The date must be an absolute time, which a
    // value of 3600 passed through unchanged would not satisfy.
    EXPECT_GT(catalogue.getPlaylistById("74152")->saleEndDate(), 1700000000);
}

} // namespace
} // namespace brimble
