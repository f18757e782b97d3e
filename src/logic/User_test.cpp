/*
 * Checks how a player record takes in server payloads, keeps a local copy and comes back from it.
 * Payloads are JSON text fed to updateWithObject, and results are read from the record, the header
 * managers' static counters, the captured log lines and the files in a test storage directory. An
 * update stores the record unless its second argument is false, so tests that look only at memory
 * pass false. Logger, header managers and storage are shared process-wide, which is why the
 * fixture resets before and after each test.
 */
#include "logic/User.h"

#include "brimsdk/datastore/CredentialStore.h"
#include "core/log/Logger.h"
#include "logic/PowerUpError.h"
#include "logic/controller/ABTestingController.h"
#include "logic/controller/SettingsController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/ABTest.h"
#include "logic/vo/DailySpin.h"
#include "logic/vo/DailySpinItem.h"
#include "logic/vo/Genre.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"
#include "testing/logic/DeviceSwitches.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/GenreCountUIManager.h"
#include "ui/popups/header/HeaderFeedListeners.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brimble {
namespace {

rt::Value json(const std::string& text)
{
    return rt::JSON::parse(text);
}

// The constructor body runs after the members exist and the destructor body before they go, so
// both resets happen while loop, storage and game are alive. The console callback holds this and
// appends to lines, so it must not be called once the fixture is destroyed.
class UserTest : public ::testing::Test {
protected:
    UserTest()
    {
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { lines.push_back(line); });
        HeaderFeedListeners::listen();
    }
    ~UserTest() override { rt::testing::resetAll(); }

    std::filesystem::path copyFile() const { return storage.storage() / std::string(User::FILE_URI); }
    std::filesystem::path credentialFile() const { return storage.storage() / std::string(User::CREDENTIALS_FILE); }
    // Counts lines, not occurrences: the comparison adds 0 or 1, so a line holding the text twice
    // still counts once.
    int linesWith(const std::string& part) const
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(part) != std::string::npos;
        return n;
    }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    testing::FakeGame game;
    std::vector<std::string> lines;
};

// Each row gets a new User, prepared by before, updated once from payload and then examined by
// check. The rows cover missing, null, empty and wrongly typed members as well as good ones, and
// SCOPED_TRACE names the failing row.
TEST_F(UserTest, UpdateWithObjectAppliesEachMemberByItsRule)
{
    struct Case {
        const char* name;
        const char* payload;
        std::function<void(User&)> before;
        std::function<void(const User&)> check;
    };
    auto none = [](User&) {};
    // Gives the user a board of two items through the ordinary update path. Two items make it
    // distinguishable from the one-item board that a later payload offers.
    auto holdBoard = [](User& user) {
        user.updateWithObject(json(R"({"dailyBonus":{"date":1,"items":[{"label":"a"},{"label":"b"}]}})"), false);
    };
    const std::vector<Case> cases {
        {"empty token keeps it", R"({"token":""})", [](User& u) { u.setServerToken("t-1"); },
            [](const User& u) { EXPECT_EQ(u.serverToken(), "t-1"); }},
        {"absent token keeps it", R"({"cash":3})", [](User& u) { u.setServerToken("t-1"); },
            [](const User& u) { EXPECT_EQ(u.serverToken(), "t-1"); }},
        {"null token keeps it", R"({"token":null})", [](User& u) { u.setServerToken("t-1"); },
            [](const User& u) { EXPECT_EQ(u.serverToken(), "t-1"); }},
        {"a token replaces it", R"({"token":"t-2"})", none, [](const User& u) { EXPECT_EQ(u.serverToken(), "t-2"); }},
        {"genres as an object", R"({"genres":{"genreId":"1"}})", none,
            [](const User& u) {
                EXPECT_FALSE(u.getGenres().has_value());
                // The push counter is reset before every row, so zero means that a rejected genres
                // member announced nothing to the header.
                EXPECT_EQ(GenreCountUIManager::pushes(), 0);
            }},
        {"genres as a string", R"({"genres":"1"})", none,
            [](const User& u) { EXPECT_FALSE(u.getGenres().has_value()); }},
        {"dailyBonus with a board held", R"({"dailyBonus":{"items":[{"label":"x"}]}})", holdBoard,
            [](const User& u) {
                ASSERT_TRUE(u.getDailySpin());
                // Two items means the board already held survived; one would mean that the
                // payload's board had replaced it.
                EXPECT_EQ(u.getDailySpin()->items.size(), 2u);
            }},
        {"dailyBonus falsy", R"({"dailyBonus":0})", none, [](const User& u) { EXPECT_FALSE(u.getDailySpin()); }},
        {"dailyBonusWon without a board", R"({"dailyBonusWon":{"label":"a"}})", none,
            [](const User& u) { EXPECT_FALSE(u.getDailySpin()); }},
        {"dailyBonusWon with a board", R"({"dailyBonusWon":{"label":"b"}})", holdBoard,
            [](const User& u) {
                // The winner is the held item whose label matches the payload, here the second of
                // a and b. ASSERT stops the check before a null winner is dereferenced.
                ASSERT_TRUE(u.getDailySpin()->winner());
                EXPECT_EQ(u.getDailySpin()->winner()->label, "b");
            }},
        {"shouldRemainOffline true", R"({"shouldRemainOffline":true})", none,
            [](const User& u) { EXPECT_FALSE(u.getIsOnlineStatusShown()); }},
        {"shouldRemainOffline false", R"({"shouldRemainOffline":false})",
            [](User& u) { u.setIsOnlineStatusShown(false); },
            [](const User& u) { EXPECT_TRUE(u.getIsOnlineStatusShown()); }},
        {"counters pushed", R"({"cash":"120","powerups":4.9,"genres":[{"genreId":"7"},{"genreId":"7"}]})", none,
            [](const User& u) {
                // Numbers are converted on the way in: the text "120" becomes 120, and 4.9
                // power-ups are cut to 4, not rounded to 5.
                EXPECT_EQ(u.cash(), 120);
                EXPECT_EQ(CashAmountUIManager::cashAmount(), 120);
                EXPECT_EQ(PowerUpUIManager::powerupAmount(), 4);
                // The payload lists id 7 twice. The header is told the number of list entries, 2,
                // while getGenreCount counts the repeated id once and gives 1.
                EXPECT_EQ(GenreCountUIManager::genreCount(), 2);
                EXPECT_EQ(u.getGenreCount(), 1);
            }},
        {"age as unsigned", R"({"age":-1})", none, [](const User& u) { EXPECT_EQ(u.getAge(), 4294967295u); }},
        {"flags of another kind", R"({"flags":[1],"fbPostSettingsForMsg":"x"})",
            [](User& u) { u.addFlag("kept", true); },
            [](const User& u) {
                // An array is not accepted as flags, so the flag set beforehand stays. The text
                // given for the wall settings likewise leaves an empty object, not a string, which
                // is why asObject can be dereferenced next.
                EXPECT_TRUE(u.hasFlag("kept"));
                EXPECT_EQ(u.getPostOnFbWallSettings().asObject()->size(), 0u);
            }},
        {"identity as text", R"({"id":42,"login":"ada","email":null})", none,
            [](const User& u) {
                // A numeric id is turned into text, and a null email becomes the empty string, not
                // the word "null".
                EXPECT_EQ(u.getUserId(), "42");
                EXPECT_EQ(u.getLogin(), "ada");
                EXPECT_EQ(u.getEmail(), "");
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GenreCountUIManager::resetForTesting();
        User user;
        // Raised first so that the check at the end of the row can show that the update cleared
        // it, whatever the payload held.
        user.isFirstTimePlaying = true;
        c.before(user);
        user.updateWithObject(json(c.payload), false);
        c.check(user);
        EXPECT_FALSE(user.isFirstTimePlaying);
    }
    // All the rows updated with storing turned off, so none may have left a copy behind.
    EXPECT_FALSE(std::filesystem::exists(copyFile()));
}

TEST_F(UserTest, OneBadPlaylistIsSkippedAndTheRestAppliedAndStored)
{
    User user;
    // Playlist 2 has a plain string where a list of locales is expected, and it sits between two
    // good ones, so the test shows that the loop carries on after the failure. The cash, powerups
    // and flags members show that the rest of the payload is applied too.
    user.updateWithObject(json(R"({"id":"u-1","login":"ada","email":"a@b","token":"tok",
        "genres":[{"genreId":"1"},{"genreId":"2","locale":"fr"},{"genreId":"3","locale":["fr"]}],
        "cash":50,"powerups":2,"flags":{"seen":1}})"));
    ASSERT_TRUE(user.getGenres());
    ASSERT_EQ(user.getGenres()->size(), 2u);
    // With playlist 2 dropped the list closes up, so index 1 holds id 3.
    EXPECT_EQ((*user.getGenres())[1]->getId(), "3");
    EXPECT_EQ(user.cash(), 50);
    EXPECT_EQ(user.powerups(), 2);
    EXPECT_TRUE(user.hasFlag("seen"));
    EXPECT_EQ(GenreCountUIManager::genreCount(), 2);
    EXPECT_EQ(linesWith("(\"2\") is skipped"), 1);
    EXPECT_TRUE(std::filesystem::exists(copyFile()));
    // The playlist record itself still refuses a locale that is not a list.
    Genre genre;
    EXPECT_THROW(genre.createFromObject(json(R"({"locale":"fr"})")), rt::TypeError);
}

TEST_F(UserTest, LocalCopyRestoresThePlayerAndKeepsTheSecretsInTheCredentialFile)
{
    User user;
    user.updateWithObject(json(R"({"id":"u-1","login":"ada","email":"a@b","token":"SECRET-TOKEN-1",
        "passwordhash":"SECRET-HASH-1","firstName":"Ada","lastName":"","gender":"f","age":30,"fuid":"fb-1",
        "created":1400000000,"startedQuizes":{"o-1":[1,2]},"flags":{"NewTrialAccount":true},"cash":99,
        "validatedEmail":true,"soundsFX":false})"));
    auto bytes = brim::testing::StorageTestDirectory::read(copyFile());
    std::string text(bytes.begin(), bytes.end());
    // The raw bytes are searched for the secret values and also for their member names. Finding
    // startedQuizes below shows that names are readable in this format, so a failed search really
    // means the member is absent.
    EXPECT_EQ(text.find("SECRET"), std::string::npos);
    EXPECT_EQ(text.find("token"), std::string::npos);
    EXPECT_EQ(text.find("passwordhash"), std::string::npos);
    EXPECT_EQ(text.find("lastName"), std::string::npos); // empty: not written
    EXPECT_NE(text.find("startedQuizes"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(credentialFile()));
    // Octal 0600 lets the owner read and write, and nobody else.
    EXPECT_EQ(rt::File(credentialFile().string()).mode(), 0600u);

    rt::Value stored = User::storage().loadObject(User::FILE_URI);
    std::vector<std::string> keys = stored.asObject()->keys();
    // The vectors are compared in order, so this list fixes both which members are written and
    // their sequence. Adding, renaming or moving a member of the local copy means changing it
    // here. Members such as cash and the secrets are left out on purpose, and lastName is missing
    // only because it is empty in this payload.
    const std::vector<std::string> expected {"login", "email", "validatedEmail", "id", "firstName", "gender", "age",
        "startedQuizes", "soundsFX", "shouldPostOGActions", "opponentAnswerShown", "showChatConfirmationPowerUp",
        "lastDailyTrackingTimestamp", "lastSeenNewReleaseIds", "created", "fuid", "countGamesPlayedWithSamePlaylists",
        "shopOpenCount", "hasReceivedOnetimeFacebookOffer", "gamesSinceValidateEmailPopUp", "flags"};
    EXPECT_EQ(keys, expected);

    // The record is put together from two places: the ordinary members come from the copy, the
    // token and password hash from the credential file.
    auto restored = User::getStoredUser();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->getUserId(), "u-1");
    EXPECT_EQ(restored->getLogin(), "ada");
    EXPECT_EQ(restored->serverToken(), "SECRET-TOKEN-1");
    EXPECT_EQ(restored->getPasswordhash(), "SECRET-HASH-1");
    EXPECT_EQ(restored->getFacebookId(), "fb-1");
    EXPECT_EQ(restored->getAge(), 30u);
    EXPECT_EQ(restored->getCreationTimestamp(), 1400000000);
    EXPECT_TRUE(restored->hasValidatedEmail());
    EXPECT_FALSE(restored->getSoundsFX());
    EXPECT_TRUE(restored->hasFlag("NewTrialAccount"));
    EXPECT_EQ(restored->getQuizProgressWith("o-1").asArray()->length(), 2u);
    EXPECT_EQ(restored->cash(), 0); // not in the copy

    restored->removeLocally();
    EXPECT_FALSE(std::filesystem::exists(copyFile()));
    EXPECT_FALSE(std::filesystem::exists(credentialFile()));
    EXPECT_FALSE(User::getStoredUser());
}

// The switches the device alone keeps, turned off in the settings, stay off through a start: the
// player restored from the local copy, then the server's record applied over it, as a start does.
// The server never heard of the choice, so its record may well still hold the switch on.
TEST_F(UserTest, TheDevicesOwnSwitchesStayOffThroughAStartOverTheServersRecord)
{
    const rt::Value serversRecord = json(R"({"id":"u-1","login":"ada","email":"a@b","token":"tok","cash":40,
        "soundsFX":true,"opponentAnswerShown":true,"shouldPostOGActions":true,"showChatConfirmationPowerUp":true})");
    SettingsController settings;
    for (const auto& setting : testing::deviceSwitches()) {
        SCOPED_TRACE(setting.name);
        auto session = std::make_shared<SessionProxy>();
        game.sessionProxy = session;
        session->updateUser(serversRecord);
        game.user = session->getUser();
        // Takes no user argument, so the session and its user are placed in game beforehand.
        setting.turnOff();

        // The next start.
        auto restored = User::getStoredUser();
        ASSERT_TRUE(restored);
        EXPECT_FALSE(setting.isOn(*restored)) << "in the local copy";
        session = std::make_shared<SessionProxy>();
        game.sessionProxy = session;
        session->setUser(restored);
        game.user = session->getUser();
        // The record says true for all four switches while the restored user holds one as false.
        // The held choice has to win, yet cash, which the copy does not carry, must arrive as 40.
        session->updateUser(serversRecord);
        EXPECT_FALSE(setting.isOn(*game.user)) << "after the server's record";
        EXPECT_EQ(game.user->cash(), 40) << "the rest of the record is the server's";
        EXPECT_FALSE(setting.isOn(*User::getStoredUser())) << "in the copy the start wrote back";
        // Clears the copy and credentials so that the next switch starts from the server's values,
        // not from this round's choice.
        game.user->removeLocally();
    }
    // A device that holds no choice yet takes the server's value.
    User fresh;
    // Both switches default to true in a new User, so reading false proves that the payload was
    // applied.
    fresh.updateWithObject(json(R"({"soundsFX":false,"opponentAnswerShown":false})"), false);
    EXPECT_FALSE(fresh.getSoundsFX());
    EXPECT_FALSE(fresh.getIsOpponentAnswerShown());
    // game outlives the local SettingsController, so the session and user are released here and
    // not left until the fixture goes.
    game.sessionProxy.reset();
    game.user.reset();
}

TEST_F(UserTest, ACredentialFileReadableByOthersIsMadePrivateAgain)
{
    User user;
    user.updateWithObject(json(R"({"id":"u-1","login":"ada","email":"a@b","token":"tok"})"));
    std::filesystem::permissions(credentialFile(), std::filesystem::perms(0644));
    // Capturing begins after the first store, so the single line expected below comes from the
    // restore.
    brim::BrimLogCapture platformLog;
    auto restored = User::getStoredUser();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->serverToken(), "tok");
    EXPECT_EQ(rt::File(credentialFile().string()).mode(), 0600u);
    ASSERT_EQ(platformLog.lines().size(), 1u);
    EXPECT_NE(platformLog.lines()[0].find("readable by others"), std::string::npos);
    // A later write keeps the file private, even over an older one of a wider mode.
    std::filesystem::permissions(credentialFile(), std::filesystem::perms(0664));
    // The setter changes only the field in memory; the credential file is rewritten by the
    // explicit storeLocally.
    user.setServerToken("tok-2");
    user.storeLocally();
    EXPECT_EQ(rt::File(credentialFile().string()).mode(), 0600u);
}

TEST_F(UserTest, NoStoredPlayerWithoutTheCredentialsOrWithACorruptCopy)
{
    EXPECT_FALSE(User::getStoredUser()); // nothing stored: no log line
    EXPECT_TRUE(lines.empty());

    User user;
    user.updateWithObject(json(R"({"id":"u-1","login":"ada","email":"a@b","token":"tok"})"));
    std::filesystem::remove(credentialFile());
    lines.clear();
    EXPECT_FALSE(User::getStoredUser());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(linesWith("no token"), 1);

    // Writes both files again, since the user still holds its token. Without this the next restore
    // would fail for lack of credentials and never show how a corrupt copy is handled.
    user.storeLocally();
    brim::testing::StorageTestDirectory::write(copyFile(), {0x0a, 0xff, 0x01});
    brim::BrimLogCapture platformLog;
    lines.clear();
    EXPECT_FALSE(User::getStoredUser());
    // The failure may be reported by either log, but exactly once, hence the sum of the two.
    EXPECT_EQ(lines.size() + platformLog.lines().size(), 1u);
}

TEST_F(UserTest, PowerUpsGenresFlagsAndNames)
{
    User user;
    user.setPowerups(1);
    user.usePowerUp();
    EXPECT_EQ(user.powerups(), 0);
    EXPECT_EQ(PowerUpUIManager::powerupAmount(), 0);
    try {
        user.usePowerUp();
        FAIL() << "no error raised";
    } catch (const PowerUpError& e) {
        EXPECT_STREQ(e.what(), "notEnoughPowerUp");
        EXPECT_EQ(e.errorID(), 0);
    }
    // The refused use leaves the count at 0 and does not take it to -1.
    EXPECT_EQ(user.powerups(), 0);

    auto genre = std::make_shared<Genre>();
    genre->_id = "5";
    user.addGenre(genre); // no list yet: one is made
    // Adding the same playlist again is not filtered: the list grows to 2 entries, while the count
    // of distinct ids stays 1.
    user.addGenre(genre);
    EXPECT_TRUE(genre->isOwned());
    EXPECT_EQ(user.getGenres()->size(), 2u);
    EXPECT_EQ(GenreCountUIManager::genreCount(), 2);
    EXPECT_EQ(user.getGenreCount(), 1);
    EXPECT_TRUE(user.isOwningGenreId("5"));
    EXPECT_FALSE(user.isOwningGenreId("6"));

    User fresh;
    // A null flags member still leaves an object to read from, so lookups on it answer false.
    fresh.updateWithObject(json(R"({"flags":null})"), false);
    EXPECT_EQ(fresh.getFlags().asObject()->size(), 0u);
    EXPECT_FALSE(fresh.hasFlag("any"));

    // An empty last name contributes no initial, but the blank and the full stop remain.
    EXPECT_EQ(User::getFbName("Bob", ""), "Bob .");
    EXPECT_EQ(User::getFbName("Bob", "Marley"), "Bob M.");
    // É takes two bytes in UTF-8, so the initial must be cut by character; taking one byte would
    // give broken text.
    EXPECT_EQ(User::getFbName("Zoë", "Élan"), "Zoë É.");
}

TEST_F(UserTest, RegionComesFromTheDeviceLocaleOnce)
{
    // pt-BR maps to itself but pt-PT falls back to en-GB, so the language part alone does not
    // decide the region.
    const std::vector<std::pair<const char*, const char*>> cases {
        {"nl-NL", "en-GB"}, {"ko-KR", "en-US"}, {"pt-BR", "pt-BR"}, {"fr-FR", "fr-FR"}, {"pt-PT", "en-GB"}};
    for (const auto& [locale, region] : cases) {
        // Drops the region computed for the previous row; otherwise every row would get the first
        // row's en-GB.
        User::resetForTesting();
        rt::DeviceProfile profile = rt::Capabilities::profile();
        profile.localeId = locale;
        rt::Capabilities::setProfile(profile);
        EXPECT_EQ(User::getUserCurrentRegion(), region) << locale;
    }
    rt::DeviceProfile profile = rt::Capabilities::profile();
    profile.localeId = "ja-JP";
    rt::Capabilities::setProfile(profile);
    EXPECT_EQ(User::getUserCurrentRegion(), "en-GB"); // kept from the last computation
    // The device profile is process-wide, so the changed locale is put back for later tests.
    rt::Capabilities::resetForTesting();
}

TEST_F(UserTest, AbTestMembersReachTheController)
{
    // Created before the update, which is given no reference to it, so that the controller is
    // there when the test members arrive.
    ABTestingController abTests(nullptr);
    User user;
    user.updateWithObject(json(R"({"abTest":{"name":"t1"},"abTestsDeployed":[{"name":"t2"}]})"), false);
    ASSERT_TRUE(abTests.currentTest());
    EXPECT_EQ(abTests.currentTest()->name(), "t1");
    EXPECT_TRUE(abTests.isTestEnabled("t2"));
}

} // namespace
} // namespace brimble
