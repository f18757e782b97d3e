/*
 * Runs the settings and region controllers against recording fakes, and against shared local
 * servers where the posted fields or the server's verdict matter. Each fixture wires a FakeGame
 * with the collaborators its tests need. A test then calls the controller and, if the answer is
 * asynchronous, turns the manual loop until a future, popup or flag reports completion. Checks
 * read recorded calls, events, popups, log lines and, for posts, the server's own log. Much of the
 * state is static, including the logger console, the storage manager and the device profile, so
 * fixtures reset it, and their callbacks capture the fixture itself.
 */
#include "logic/controller/SettingsController.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/services/AccountService.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/RegionController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/OffersProxy.h"
#include "runtime/files/File.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/LoginTestLibrary.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace brimble {
namespace {

// Matches by substring, so a caller can give a fixed prefix and leave out a variable tail, as with
// "Couldn't load language setting: ". The result is false for an empty list, which lets the same
// helper prove that something was not logged.
bool contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// A device storage that refuses every write.
class RefusingStorage : public brim::IStorageManager {
public:
    void storeBytes(std::string_view, const std::shared_ptr<rt::ByteArray>&) override { refuse(); }
    void storeText(std::string_view, const std::optional<std::string>&) override { refuse(); }
    void storeObject(std::string_view, const rt::Value&) override { refuse(); }
    // Reads behave like an empty store instead of throwing, so a test using this class exercises
    // the failure of the write alone.
    std::shared_ptr<rt::ByteArray> loadBytes(std::string_view) override { return nullptr; }
    std::optional<std::string> loadText(std::string_view) override { return std::nullopt; }
    rt::Value loadObject(std::string_view) override { return rt::Value::null(); }
    void remove(std::string_view) override { }
    void removeFile(std::string_view) override { }
    bool exists(std::string_view) override { return false; }
    rt::File resolvePath(std::string_view key) override { return rt::File(std::string(key)); }

private:
    // The text matters: the language test expects it to reappear behind the controller's own
    // prefix, as "Couldn't save language setting: disk full".
    static void refuse() { throw std::runtime_error("disk full"); }
};

// Base for tests that need no server. The callbacks registered in the constructor write to lines
// and announced through this. The destructor body resets the globals while those members still
// exist, because members are destroyed after the body has run.
class SettingsControllerTest : public ::testing::Test {
protected:
    SettingsControllerTest()
    {
        // The reset has to come before the console and the language listener are installed, since
        // resetting afterwards could drop them again.
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { lines.push_back(line); });
        game.screens = screens;
        // The storage manager is a singleton that this pointer must not delete, hence the empty
        // deleter. The pointer is just a borrowed view, so it has to be taken again after the
        // singleton is reset, as the restart test does.
        game.storage = std::shared_ptr<brim::IStorageManager>(&brim::StorageManager::instance(), [](auto*) {});
        game.user = std::make_shared<User>();
        game.user->setUserId("u-1");
        SettingsController::updatedLanguage().add([this](const std::string& code) { announced.push_back(code); });
    }
    ~SettingsControllerTest() override { rt::testing::resetAll(); }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    std::vector<std::string> lines;
    std::vector<std::string> announced;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    testing::FakeGame game;
    SettingsController controller;
};

// Covers both sources of the language. Before a choice the device decides, and asking must not
// store anything. After a choice the stored value wins over the device.
TEST_F(SettingsControllerTest, TheLanguageIsTheDevicesUntilOneIsChosenAndSurvivesARestart)
{
    EXPECT_EQ(SettingsController::language(), rt::Capabilities::language());
    EXPECT_FALSE(game.storage->exists(SettingsController::LANGUAGE_STORAGE_KEY)) << "nothing written before a choice";

    SettingsController::setLanguage("fr");
    EXPECT_EQ(announced, std::vector<std::string> {"fr"});
    // Plays the restart: the manager is reset and fetched anew while the test directory stays in
    // place, so "fr" has to come back from what was stored and not from the old instance.
    brim::StorageManager::resetForTesting();
    game.storage = std::shared_ptr<brim::IStorageManager>(&brim::StorageManager::instance(), [](auto*) {});
    EXPECT_EQ(SettingsController::language(), "fr");
}

// Covers a read that fails and a write that fails. Neither may throw out of the controller; each
// leaves a log line and the language in use stays usable.
TEST_F(SettingsControllerTest, ADamagedOrRefusedLanguageFallsBackAndIsLogged)
{
    {
        // The inner block closes the stream before the language is read, so the damaged bytes are
        // on disk by then. Truncating removes whatever the file held before.
        std::ofstream damaged(game.storage->resolvePath(SettingsController::LANGUAGE_STORAGE_KEY).nativePath(),
            std::ios::binary | std::ios::trunc);
        // The last hex escape ends at the "g" because that is no hex digit. A word starting with a
        // to f would be swallowed into the escape and change the bytes.
        damaged << "\x0a\x0b\xff\x01garbage";
    }
    EXPECT_EQ(SettingsController::language(), rt::Capabilities::language());
    EXPECT_TRUE(contains(lines, "Couldn't load language setting: "));

    game.storage = std::make_shared<RefusingStorage>();
    SettingsController::setLanguage("de");
    // The announcement has to follow a successful store. Listeners that heard "de" here would
    // switch texts to a language that is gone at the next start.
    EXPECT_TRUE(announced.empty()) << "a refused store keeps the texts";
    EXPECT_TRUE(contains(lines, "Couldn't save language setting: disk full"));
}

// An empty event in a row means that no event at all may be logged, not that the event goes
// unchecked. The call column holds the screen manager's name, which can differ from the
// controller's: showSelectPlaylistRegionScreen arrives as showPlaylistRegionScreen.
TEST_F(SettingsControllerTest, EachScreenOpensWithItsTrackingEvent)
{
    struct Case {
        std::function<void()> open;
        std::string call;
        std::string event;
    } cases[] {
        {[&] { controller.showSettingsScreen(); }, "showSettingsScreen", "Open Settings"},
        {[&] { controller.showLegalTermsScreen(); }, "showLegalTermsScreen", "Open Legal"},
        {[&] { controller.showSelectLocaleScreen(); }, "showSelectLocaleScreen", ""},
        {[&] { controller.showSelectPlaylistRegionScreen(); }, "showPlaylistRegionScreen", ""},
        {[&] { controller.showEmailUsernameInputScreen(); }, "showEmailUsernameInputScreen", ""},
        {[&] { controller.showInterstitials(); }, "showInterstitials", ""},
        {[&] { controller.showAdvancedSettings(); }, "showAdvancedSettings", "Open Advance Settings"},
    };
    for (const auto& c : cases) {
        // Both records are emptied for each row, because the events are compared as a whole list
        // and those of an earlier row would make the comparison fail.
        screens->calls.clear();
        game.events.clear();
        c.open();
        EXPECT_TRUE(contains(screens->calls, c.call)) << c.call;
        EXPECT_EQ(game.events, c.event.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.event})
            << c.call;
    }
}

// The fixture signs no platform user in, so the guard must stop the call before the screen opens
// and before the tracking event is logged. Checking both lists catches a guard placed between the
// two.
TEST_F(SettingsControllerTest, AccountSettingsWithoutAPlatformUserOnlyLogs)
{
    controller.showAccountSettingsScreen();
    EXPECT_TRUE(contains(lines, "Couldn't open account settings screen because Brim.me or Brim.me.profile is null"));
    EXPECT_TRUE(screens->calls.empty());
    EXPECT_TRUE(game.events.empty());
}

// No platform account is set up here, so the update fails, and it does so before the call returns:
// the loop is not turned. Comparing the whole call list proves that the loading screen is shown
// once and removed once, in that order.
TEST_F(SettingsControllerTest, AFailedPasswordUpdateRemovesTheLoadingScreenAndSaysSo)
{
    controller.updatePassword("new secret");
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showLoadingScreen", "removeLoadingScreen"}));
    ASSERT_EQ(screens->popups.size(), 1u);
    // Titles appear as T(KEY) in these tests, so the check is on the translation key and does not
    // depend on any wording.
    EXPECT_EQ(screens->popups[0].title, "T(UPDATE_ERROR_POPUP_TITLE)");
    EXPECT_FALSE(contains(lines, "new secret")) << "the password is never logged";
}

TEST_F(SettingsControllerTest, LocalSettingsGoToThePlayerRecord)
{
    controller.saveSoundsFX(false);
    EXPECT_FALSE(game.user->getSoundsFX());
    controller.setShouldShowOpponentAnswer(false);
    EXPECT_FALSE(SettingsController::getShouldShowOpponentAnswer());
    // The sense flips on the way to the record: "don't show again" set to true must read back as a
    // show flag of false.
    SettingsController::saveDontShowChatConfirmationPowerUpAgain(true);
    EXPECT_FALSE(game.user->getShowChatConfirmationPowerUp());
}

// "Unchanged" is judged against the player record, and one key is stored inverted:
// shouldRemainOffline false equals isOnlineStatusShown true. With push already on as well, neither
// key differs, so the callback gets a null reply and true. The answers list also proves that it is
// called exactly once, without the loop being turned.
TEST_F(SettingsControllerTest, UnchangedAdvancedSettingsAnswerAtOnceAndSendNothing)
{
    game.user->setIsOnlineStatusShown(true);
    game.user->setIsPushNotifEnabled(true);
    std::vector<bool> answers;
    controller.setShouldSaveAdvanceSettingsOnServer(
        rt::Value::object({{"shouldPush", true}, {"shouldRemainOffline", false}}),
        [&](const rt::Value& reply, bool saved) {
            EXPECT_TRUE(reply.isNull());
            answers.push_back(saved);
        });
    EXPECT_EQ(answers, std::vector<bool> {true});
    EXPECT_TRUE(game.calls.empty()) << "no loading screen: nothing is posted";
}

// Against the local game server: what is posted, and what a failed post leaves.
class AdvancedSettingsPostTest : public SettingsControllerTest {
protected:
    // The base constructor has already run its reset, so the settings made here survive it.
    // Passing serverUrl to onCheckVersion gives the call manager its address directly, without a
    // version request having to be answered first.
    AdvancedSettingsPostTest()
        : server(testing::DevServer::shared())
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.network = &network;
        game.serverCalls = std::make_shared<ServerCallManager>();
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
    }
    // The server is shared between tests, so leftover scripts would hit the next one. They are
    // cleared first, then the loop drains the calls still open. This body runs before the members
    // and the base fixture are torn down, so late replies still find them alive.
    ~AdvancedSettingsPostTest() override
    {
        server.clearScripts("game");
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
    }

    // Creates a platform user through the server's control channel, trades its auth token for a
    // game record and copies the id and token into the local player. The name is pasted into the
    // JSON unescaped, so it must be free of quotes and backslashes. A failed ASSERT leaves just
    // this helper, and the calling test carries on.
    void signIn(const std::string& name)
    {
        auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + name + R"("})"));
        rt::Value record;
        // Up to three tries. A failed call leaves record a non-object, which is what keeps the
        // loop going, and the ASSERT behind it reports when all three have failed.
        for (int attempt = 0; attempt < 3 && !record.isObject(); ++attempt) {
            auto grando
                = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
            ASSERT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
            grando->onSuccess([&](const rt::Value& v) { record = v.isObject() ? v.get("user") : rt::Value(); });
        }
        ASSERT_TRUE(record.isObject());
        game.userId = record.get("id").toString();
        game.user->updateWithObject(record, false);
        game.user->setUserId(game.userId);
        game.user->setServerToken(record.get("token").toString());
    }

    // Saves and waits for the answer: whether the post was taken.
    bool save(const rt::Value& data)
    {
        // The optional separates "no answer yet" from an answer of false, which a plain bool could
        // not do while the loop waits.
        std::optional<bool> answer;
        controller.setShouldSaveAdvanceSettingsOnServer(data, [&](const rt::Value&, bool saved) { answer = saved; });
        EXPECT_TRUE(loop->runUntil([&] { return answer.has_value(); }));
        return answer.value_or(false);
    }

    // Fetches the record from the server afresh, so a test can tell what the server kept from what
    // was merely changed in the local player. A failed call gives back a default value, and the
    // comparisons on it then fail.
    rt::Value nextRecord()
    {
        auto future = TriggerFuture<rt::Value>::create();
        game.serverCalls->getUserData(
            rt::Value::object({{"userId", game.userId}}), ServerCallManager::futureToCallback(future));
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        rt::Value user;
        future->onSuccess([&](const rt::Value& v) { user = v.get("user"); });
        return user;
    }

    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    SessionController sessionController;
};

// Posted keys are those present in the input plus the user id. With shouldFilterChat and
// shouldRemainOffline given, shouldPush and shouldShowLocation must be missing from the post
// altogether, because a false sent for them would overwrite settings the player did not touch.
TEST_F(AdvancedSettingsPostTest, AChangePostsThePresentKeysAndTheNextRecordCarriesIt)
{
    signIn("settings_offline");
    ASSERT_TRUE(game.user->getIsOnlineStatusShown());
    ASSERT_FALSE(game.user->getIsChatFiltered());
    // Taken after signing in, so the log read further down starts with the save.
    auto mark = server.logMark();
    EXPECT_TRUE(save(rt::Value::object({{"shouldFilterChat", true}, {"shouldRemainOffline", true}})));
    EXPECT_FALSE(game.user->getIsOnlineStatusShown());
    EXPECT_TRUE(game.user->getIsChatFiltered());
    EXPECT_TRUE(contains(game.calls, "showLoadingScreen"));

    auto posts = server.log(mark, "game", "/user/updatepush-status/");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("shouldRemainOffline"), "true");
    EXPECT_EQ(posts[0].field("shouldFilterChat"), "true");
    EXPECT_EQ(posts[0].field("userId"), game.userId);
    EXPECT_FALSE(posts[0].field("shouldPush"));
    EXPECT_FALSE(posts[0].field("shouldShowLocation"));

    rt::Value record = nextRecord();
    // Stringifying tells a boolean from a text: the boolean gives true, while the string "true"
    // would give it with quotes. The chat setting also changes its name on the way back, from
    // shouldFilterChat to chatFiltered.
    EXPECT_EQ(rt::JSON::stringify(record.get("shouldRemainOffline")), "true");
    EXPECT_EQ(rt::JSON::stringify(record.get("chatFiltered")), "true");
}

// The local record may change only once the server has accepted the post. Signing in leaves push
// enabled and the online status shown, each row tries to turn both over, and both must still be
// true afterwards.
TEST_F(AdvancedSettingsPostTest, AFailedPostLeavesTheRecordAsBefore)
{
    signIn("settings_failed");
    // The two rows fail at different levels: one reply arrives but carries an error, the other
    // never arrives. The dropped reply stays scripted until it is cleared, so a repeated attempt
    // would meet it as well.
    struct Case {
        std::string name;
        testing::ScriptedReply reply;
    } cases[] {
        {"error reply",
            testing::ScriptedReply("game", "/user/updatepush-status/").withBody(R"({"error":"GENERIC_ERROR"})")},
        {"transport failure", testing::ScriptedReply("game", "/user/updatepush-status/").dropped().untilCleared()},
    };
    for (auto& c : cases) {
        server.script(c.reply);
        EXPECT_FALSE(save(rt::Value::object({{"shouldPush", false}, {"shouldRemainOffline", true}}))) << c.name;
        EXPECT_TRUE(game.user->getIsPushNotifEnabled()) << c.name;
        EXPECT_TRUE(game.user->getIsOnlineStatusShown()) << c.name;
        // Without this the script would also catch the next row, and the final save that has to
        // succeed.
        server.clearScripts("game");
    }
    // The record is as before, so the next leave sends the same values again.
    EXPECT_TRUE(save(rt::Value::object({{"shouldPush", false}})));
    EXPECT_FALSE(game.user->getIsPushNotifEnabled());
}

// Calls the server-call manager directly, because the controller would fill in the right id and
// token itself. Each row spoils exactly one of value, token and player, so the expected error can
// be traced to that one input.
TEST_F(AdvancedSettingsPostTest, TheServerRefusesAWrongPlayerTokenOrValue)
{
    signIn("settings_refused");
    struct Case {
        std::string name;
        std::string userId;
        std::string token;
        std::string value;
        std::string error;
    } cases[] {
        {"wrong value", game.userId, game.user->serverToken(), "maybe", "GENERIC_ERROR"},
        {"wrong token", game.userId, "nope", "true", "AUTHENTICATION_FAILED"},
        {"wrong player", "no-such-player", game.user->serverToken(), "true", "UnknownUser"},
    };
    for (const auto& c : cases) {
        // The rows copied the real token when the table was built. That is why the third row still
        // sends a valid one after the second has put "nope" into the player.
        game.user->setServerToken(c.token);
        auto future = TriggerFuture<rt::Value>::create();
        game.serverCalls->setAdvancedSettings(rt::Value::object({{"userId", c.userId}, {"shouldPush", c.value}}),
            ServerCallManager::futureToCallback(future));
        ASSERT_TRUE(loop->runUntil([&] { return future->isComplete(); })) << c.name;
        // Stays empty if the call succeeds, and since each row expects a non-empty error, an
        // unexpected success fails the comparison.
        std::string error;
        future->onError([&](const Failure& f) { error = f.toString(); });
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// The password change against the local platform server, as the player meets it: the popup that
// says it changed (whose button leaves the screen) or the one that asks for a confirmed address.
class PasswordChangeTest : public brim::testing::LoginTestLibrary {
protected:
    PasswordChangeTest()
    {
        Logger::setConsole([this](const std::string& line) { lines.push_back(line); });
        configure();
        game.screens = screens;
        game.user = std::make_shared<User>();
    }
    // The console callback captures this, so it has to be taken out before lines is destroyed.
    ~PasswordChangeTest() override { Logger::resetForTesting(); }

    std::vector<std::string> lines;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    testing::FakeGame game;
    SettingsController controller;
};

TEST_F(PasswordChangeTest, ThePlayerIsToldWhetherThePasswordChanged)
{
    const struct {
        const char* name;
        bool confirmedAddress;
        const char* kind;
        std::string title;
    } rows[] {
        {"a confirmed address", true, "oneButton", "T(PWD_UPDATED_POPUP_TITLE)"},
        {"no confirmed address", false, "error", "T(VERIFY_EMAIL_TO_CHANGE_PWD_ERROR_POPUP_TITLE)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh name per row keeps the accounts apart on the shared server. The seed for the
        // second row leaves the email out, which makes it the account without a confirmed address.
        const std::string name = unique("pwd_change_");
        rt::Value account
            = seed(row.confirmedAddress ? R"({"username":")" + name + R"(","email":")" + name + R"(@mail.org"})"
                                        : R"({"username":")" + name + R"("})");
        // Stores the id and token and then names that user as the current one, which signs the
        // account in without going through a login screen. Both steps are needed before the
        // password can be changed.
        brim::Brim::accountService().processMeData(
            rt::Value::object({{"userId", account.get("userId")}, {"authToken", account.get("authToken")}}));
        brim::Brim::setMeID(account.get("userId").toString());
        screens->popups.clear();
        game.calls.clear();
        // Counts instead of flagging, so a controller that left the screen at once and again from
        // the button would show up as 2. Pressing the button gives 1 for the confirmed address,
        // and the other row must stay at 0.
        int left = 0;
        controller.updatePassword("n3w-secret", [&] { ++left; });
        ASSERT_TRUE(loop->runUntil([&] { return !screens->popups.empty(); }));
        EXPECT_EQ(game.calls, (std::vector<std::string> {"showLoadingScreen", "removeLoadingScreen"}));
        ASSERT_EQ(screens->popups.size(), 1u);
        EXPECT_EQ(screens->popups[0].kind, row.kind);
        EXPECT_EQ(screens->popups[0].title, row.title);
        if (screens->popups[0].yes)
            screens->popups[0].yes();
        EXPECT_EQ(left, row.confirmedAddress ? 1 : 0) << "only a changed password leaves the screen";
    }
    // Checked after the loop, so it covers the log lines of the successful and of the refused
    // change.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("n3w-secret") != std::string::npos;
    })) << "the password is never logged";
}

// The location switch of the advanced settings against the platform account it also lives on:
// it reaches the account whenever the two differ, whether or not the player record changed, and
// the account the library holds takes the platform's answer.
class LocationPrivacyTest : public PasswordChangeTest { };

TEST_F(LocationPrivacyTest, TheSwitchReachesThePlatformAccountWheneverTheyDiffer)
{
    rt::Value account = seed(R"({"username":")" + unique("location_") + R"("})");
    brim::Brim::accountService().processMeData(
        rt::Value::object({{"userId", account.get("userId")}, {"authToken", account.get("authToken")}}));
    brim::Brim::setMeID(account.get("userId").toString());
    auto me = brim::Brim::accountService().getMe();
    ASSERT_TRUE(settle(me));
    ASSERT_TRUE(brim::Brim::me() && brim::Brim::me()->account());
    // The first row counts on this start. Had the account already shown the location, there would
    // be no difference to send.
    ASSERT_FALSE(brim::Brim::me()->account()->showLocation());

    // The order of the rows matters, because the platform account carries over while the player
    // record is set anew each time. The account goes from hidden to shown, stays shown, then turns
    // hidden, so just the first and third rows differ from it and must post.
    const struct {
        const char* name;
        bool recordBefore;
        bool shown;
        const char* posted; // the privacy settings sent to the platform; none: nothing sent
    } rows[] {
        // The player record already says so: the game server hears nothing, the platform does.
        {"shown, the record agreeing", true, true, R"({"showLocation":true})"},
        {"shown again", true, true, nullptr},
        {"hidden, the record differing", true, false, R"({"showLocation":false})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        game.user->setIsUserLocationShown(row.recordBefore);
        const auto since = server.logMark();
        bool answered = false;
        controller.setShouldSaveAdvanceSettingsOnServer(
            rt::Value::object({{"shouldShowLocation", row.shown}}), [&](const rt::Value&, bool) { answered = true; });
        // Checked before the loop is turned: the caller's answer must not wait for the platform.
        // Whether it reports saved is left open here.
        EXPECT_TRUE(answered);
        if (row.posted) {
            ASSERT_TRUE(loop->runUntil([&] { return brim::Brim::me()->account()->showLocation() == row.shown; }));
            auto posts = server.log(since, "platform", "/api/user/account/update");
            ASSERT_EQ(posts.size(), 1u);
            // Parsing and stringifying again evens out spacing before the comparison. A missing
            // field becomes "null", which matches no row.
            EXPECT_EQ(
                rt::JSON::stringify(rt::JSON::parse(posts[0].field("privacySettings").value_or("null"))), row.posted);
        } else {
            // A stray post would not be in the log straight away. Advancing the loop gives it the
            // chance to appear before its absence is asserted.
            loop.advance(1000);
            EXPECT_TRUE(server.log(since, "platform", "/api/user/account/update").empty());
        }
        EXPECT_EQ(brim::Brim::me()->account()->showLocation(), row.shown);
    }
}

class RegionControllerTest : public ::testing::Test {
protected:
    // The device locale is set to fr-FR so that it differs from the en-US default; with the same
    // value for both, the tests could not tell which of them was selected.
    RegionControllerTest()
    {
        User::resetForTesting();
        rt::DeviceProfile profile = rt::Capabilities::profile();
        profile.localeId = "fr-FR";
        rt::Capabilities::setProfile(profile);
        regions.regionsUpdated()->add([this] { ++updates; });
    }
    ~RegionControllerTest() override { rt::testing::resetAll(); }

    testing::FakeGame game;
    OffersProxy offers;
    RegionController regions;
    int updates {0};
};

// The first question settles the region. Nothing is on offer yet, so en-US is chosen, and it stays
// although fr-FR, the device's own, is offered later. Two reads in total produce one update and
// one event.
TEST_F(RegionControllerTest, BeforeTheOffersTheDefaultRegionStaysForTheRun)
{
    EXPECT_TRUE(regions.getSupportedRegions().isNull());
    EXPECT_EQ(regions.getSelectedRegion(), "en-US");
    offers.setAvailableGenreLocales(rt::Value::array({"fr-FR", "en-US"}));
    EXPECT_EQ(regions.getSelectedRegion(), "en-US");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(game.events, std::vector<std::string> {"Change Region"});
}

// An unoffered region such as de-DE falls back to en-US, while the device's fr-FR is on offer and
// gets selected. Setting fr-FR once more is not skipped as unchanged: it brings the updates and
// the events from one to two.
TEST_F(RegionControllerTest, AnOfferedDeviceRegionIsSelectedAndReselectingStillAnnounces)
{
    offers.setAvailableGenreLocales(rt::Value::array({"fr-FR", "en-US"}));
    EXPECT_EQ(regions.getSupportedRegion("de-DE"), "en-US");
    EXPECT_EQ(regions.getSelectedRegion(), "fr-FR");
    regions.setSelectedRegion("fr-FR");
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(game.events, (std::vector<std::string> {"Change Region", "Change Region"}));
}

} // namespace
} // namespace brimble
