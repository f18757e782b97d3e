/*
 * Feeds small JSON texts to the game's record types and checks what their getters make of
 * complete, partial, null and wrongly typed input. Most tests run on a shared fixture that signs
 * in the player "me", captures log lines and clears class-wide state afterwards, so tests don't
 * depend on their order. Where a rule has many variants, a local table of cases is looped over.
 * Records that change after construction are driven through several updates in a row, and there
 * the later expectations rely on the state left by the earlier steps. The last test needs no
 * fixture: it checks the teardown of static objects in a child process.
 */
#include "logic/ChatStatus.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/vo/ABTest.h"
#include "logic/vo/AdvancedSettingsData.h"
#include "logic/vo/ContactListElement.h"
#include "logic/vo/DailySpin.h"
#include "logic/vo/DailySpinItem.h"
#include "logic/vo/FacebookFriend.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/GameBrimContextData.h"
#include "logic/vo/Genre.h"
#include "logic/vo/InGameMessage.h"
#include "logic/vo/MeetingInfoMessage.h"
#include "logic/vo/MusicShopCategory.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/PendingConfirmationMessage.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/PresetMessage.h"
#include "logic/vo/ProfileDetails.h"
#include "logic/vo/UserConfig.h"

#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/core/TestModels.h"
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/SettingsController.h"
#include "logic/managers/MessagesManager.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "media/Song.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Random.h"
#include "runtime/values/Text.h"
#include "testing/ScopedTimeZone.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Gives the tests real parsed values, so the text "null" becomes a null value and not a string;
// the null cases below rely on that.
rt::Value json(const std::string& text)
{
    return rt::JSON::parse(text);
}

// A new instance is built for each TEST_F, so the user, the loop and the captured lines start
// fresh, while statics such as the shared songs have to be cleared by hand.
class RecordsTest : public ::testing::Test {
protected:
    RecordsTest()
    {
        // The sink writes into this fixture's own vector. A test that counts log lines has to
        // clear the vector first, since output from setup or from an earlier case is kept in it
        // too.
        Logger::setConsole([this](const std::string& line) { lines.push_back(line); });
        // The signed-in id is set on both the user and the game. Expectations further down depend
        // on it being "me": an opponent with that id is dropped from a profile, and the likes
        // result names "me" beside the profile's owner.
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.userId = "me";
    }
    ~RecordsTest() override
    {
        // Songs are shared by all profiles and the first song of an id wins. Left in place, an
        // "s1" from one test would replace the "s1" a later test brings. The destructor's body
        // runs before the members go, so the loop, the game and the lines still exist during both
        // resets.
        ProfileDetails::emptySharedSongs();
        rt::testing::resetAll();
    }

    // Members are built in this order and destroyed in reverse, so the loop exists before the game
    // and outlives it.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::vector<std::string> lines;
};

// The message lists are windows that start at a counter and wrap round, and a later ingest may
// shrink the list under that counter.
TEST_F(RecordsTest, UserConfigOffersThreeMessagesAtATime)
{
    UserConfig config;
    config.ingest(json(R"({"nudgeMessages":[{"id":"n1","text":"a"},{"id":"n2","text":"b"}],
        "starterMessages":[{"text":"s0"},{"text":"s1"},{"text":"s2"},{"text":"s3"},{"text":"s4"}]})"));
    auto nudges = config.getNudgeMessages();
    // With fewer than three messages the window shrinks to the list's size.
    ASSERT_EQ(nudges.size(), 2u); // two, not three with a repeat
    config.updateNudgeCounter();
    EXPECT_EQ(config.nudgeCounter, 1);
    EXPECT_EQ(config.getNudgeMessages()[0]->getId(), "n2");

    // With five messages and the counter at 4, the window takes indexes 4, 0 and 1, hence s4, s0,
    // s1.
    config.starterCounter = 4;
    auto starters = config.getStarterMessages();
    ASSERT_EQ(starters.size(), 3u);
    EXPECT_EQ(starters[0]->getMessage(), "s4");
    EXPECT_EQ(starters[1]->getMessage(), "s0");
    EXPECT_EQ(starters[2]->getMessage(), "s1");

    // A counter of 2 is still a valid index into three messages, so it survives the new list. With
    // two messages it would point past the end and goes back to 0.
    config.starterCounter = 2;
    config.ingest(json(R"({"starterMessages":[{"text":"x"},{"text":"y"},{"text":"z"}]})"));
    EXPECT_EQ(config.starterCounter, 2);
    EXPECT_EQ(config.nudgeMessages.size(), 2u); // kept
    config.ingest(json(R"({"starterMessages":[{"text":"x"},{"text":"y"}],"newPlaylistIds":[4]})"));
    EXPECT_EQ(config.starterCounter, 0);
    EXPECT_EQ(config.getNewPlaylistsIds().asArray()->length(), 1u);
    // A key that is present but null empties the list, unlike the absent key above, which kept it.
    // Advancing the counter over an empty list has to leave 0, although it stood at 1 before.
    config.ingest(json(R"({"nudgeMessages":null})"));
    EXPECT_TRUE(config.getNudgeMessages().empty());
    config.updateNudgeCounter();
    EXPECT_EQ(config.nudgeCounter, 0);

    EXPECT_EQ(PresetMessage(json(R"({"id":"1"})")).getMessage(), "");
    EXPECT_FALSE(PresetMessage(rt::Value::null()).getId());
    // A test record without a name is refused altogether, while a numeric name is turned into text
    // and absent data reads as null.
    EXPECT_FALSE(ABTest::createFromObject(json(R"({"data":1})")));
    auto test = ABTest::createFromObject(json(R"({"name":7})"));
    ASSERT_TRUE(test);
    EXPECT_EQ(test->name(), "7");
    EXPECT_TRUE(test->data().isNull());

    // The setting is the inverse of the user's filter flag: filtered chat means no chat with
    // strangers.
    game.user->setIsChatFiltered(true);
    EXPECT_FALSE(AdvancedSettingsData(*game.user).chatWithStrangerEnabled());
}

TEST_F(RecordsTest, ChatStatusFollowsItsLimits)
{
    struct Case {
        const char* name;
        const char* object;
        // An action may hold expectations of its own; they run before the final state is compared.
        std::function<void(ChatStatus&)> act;
        const char* state;
    };
    auto send = [](ChatStatus& s) { s.updateChatSendNextMessageTimestamp(); };
    // The count is captured by value because the returned callable outlives this call.
    auto matches = [](int n) {
        return [n](ChatStatus& s) {
            for (int i = 0; i < n; ++i)
                s.updateChatUnlockWithMatches();
        };
    };
    // The captured pointer refers to a string literal, which lives as long as the program, so the
    // callable may keep it. In the opponent cases the first rule that isn't null decides: an
    // activated opponent stays "OK" even when also marked as an abuser, while a null activation
    // lets the abuser rule block.
    auto info
        = [](const char* text) { return [text](ChatStatus& s) { s.updateChatStatusWithOpponentInfo(json(text)); }; };
    // Each row builds a status from its JSON, applies the action and names the state expected at
    // the end. A pending limit makes chat unavailable even when no state was sent. Counting
    // matches lifts the block only when the remaining number reaches zero: from 3, two matches
    // leave 1 and the chat stays locked, and the third opens it.
    const std::vector<Case> cases {
        {"time limit without state", R"({"limits":{"TimeBetweenMessages":{"interval":60,"remaining":20}}})",
            [](ChatStatus& s) {
                EXPECT_TRUE(s.hasReachedMaxMessage());
                EXPECT_EQ(s.getTimestampBeforeNextMessage(), 20);
            },
            "ServiceUnavailable"},
        {"subscription and time limit: sending restarts the wait",
            R"({"state":"OK","limits":{"Subscription":{},"TimeBetweenMessages":{"interval":60,"remaining":0}}})",
            [&](ChatStatus& s) {
                // An empty subscription limit doesn't count as having a subscription. Sending sets
                // the wait back to the full interval, from 0 to 60, and that alone turns "OK" into
                // "ServiceUnavailable".
                EXPECT_FALSE(s.hasSubscription());
                send(s);
                EXPECT_EQ(s.getTimestampBeforeNextMessage(), 60);
            },
            "ServiceUnavailable"},
        {"subscription alone: sending changes nothing", R"({"state":"OK","limits":{"Subscription":{"length":3}}})",
            send, "OK"},
        {"one match unlocks",
            R"({"state":"ServiceUnavailable","limits":{"UnlockWithChallenges":{"required":1,"remaining":1}}})",
            matches(1), "OK"},
        {"three matches needed, two played",
            R"({"state":"ServiceUnavailable","limits":{"UnlockWithChallenges":{"required":3,"remaining":3}}})",
            matches(2), "ServiceUnavailable"},
        {"three matches played",
            R"({"state":"ServiceUnavailable","limits":{"UnlockWithChallenges":{"required":3,"remaining":3}}})",
            matches(3), "OK"},
        {"already OK: nothing counted", R"({"state":"OK","limits":{"UnlockWithChallenges":{"remaining":1}}})",
            [&](ChatStatus& s) {
                // The state is already "OK", so the match isn't counted and the remaining number
                // stays at 1. The unlock question follows that number and not the state, which is
                // why it still answers true.
                matches(1)(s);
                EXPECT_EQ(s.getNumberMatchBeforeUnlock(), 1);
                EXPECT_TRUE(s.hasNotUnlockedChat());
            },
            "OK"},
        {"first opponent rule decides", R"({"state":"OK"})",
            info(R"({"opponentChatActivated":true,"opponentAbuser":true})"), "OK"},
        {"opponent deactivated", R"({"state":"OK"})", info(R"({"opponentChatActivated":false})"),
            "OpponentDeactivated"},
        {"abuser after a null rule", R"({"state":"OK"})",
            info(R"({"opponentChatActivated":null,"opponentAbuser":true})"), "OpponentBlocked"},
        {"filtered while unavailable", R"({"state":"ServiceUnavailable"})", info(R"({"userIsFiltered":true})"),
            "ServiceUnavailable"},
        {"filtered", R"({"state":"OK"})", info(R"({"userIsFiltered":true})"), "UserFiltered"},
        {"null object", "null",
            [](ChatStatus& s) {
                // A null object gives large fallback numbers instead of zeros, which would read as
                // nothing left to play or wait for.
                EXPECT_EQ(s.getRequiredNumberMatchToUnlock(), 1000);
                EXPECT_EQ(s.getTimestampBeforeNextMessage(), 100000000);
            },
            "ServiceUnavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatStatus status(json(c.object));
        c.act(status);
        EXPECT_EQ(status.getState(), c.state);
    }
}

TEST_F(RecordsTest, ContactEntriesCutAtThirtyUtf16UnitsAndShowALocalDate)
{
    // Without pictures the entry still holds one empty url, so code reading the first picture
    // finds an element. Without a timestamp the date is empty text.
    ContactListElement empty(std::string(ContactListElement::TYPE_CONTACT), "", "c-1");
    ASSERT_EQ(empty.picUrls().size(), 1u);
    EXPECT_EQ(empty.picUrls()[0], "");
    EXPECT_EQ(empty.date(), "");

    // The text is 30 UTF-16 units but 31 bytes long, so a limit counted in bytes would cut it. One
    // more letter makes 31 units, and the result is the first 30 followed by three dots.
    std::string thirty(29, 'a');
    thirty += "é"; // one UTF-16 unit, two bytes
    ContactListElement whole(std::string(ContactListElement::TYPE_USER_CHAT), "Ada", "c-2", {"p"}, thirty);
    EXPECT_EQ(whole.latestMessage(), thirty);
    ContactListElement longer(std::string(ContactListElement::TYPE_USER_CHAT), "Ada", "c-4", {}, thirty + "z");
    EXPECT_EQ(longer.latestMessage(), thirty + "...");

    // The month's name comes from the imported translations, so the locale has to be loaded before
    // the date is read.
    TranslationManager::importTextForLocale("en");
    // This is noon UTC on 1 June 2014, which can be another day in some zones. The expected text
    // is therefore worked out from the machine's own local date; the month counts from 0 and
    // indexes the table directly.
    longer.setTimestamp(1401624000);
    auto local = rt::localDateFromSeconds(1401624000);
    const char* months[] {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    EXPECT_EQ(longer.date(), std::string(months[local->month]) + " " + std::to_string(local->day));
}

TEST_F(RecordsTest, AContactsDateNamesItsLocalDayAndMonthInTheLanguageOfTheGame)
{
    // 2013-12-31 20:00 UTC is already New Year's Day in Tokyo; 2014-05-31 12:00 UTC is the last
    // of May everywhere from Honolulu to Tokyo.
    const double newYearsEveEvening = 1388520000;
    const double endOfMay = 1401537600;
    struct Case {
        const char* locale;
        const char* zone;
        double timestamp;
        const char* date;
    };
    // The zones sit on both sides of UTC. 20:00 UTC plus nine hours is 05:00 the next day in
    // Tokyo, which changes day, month and year at once; 12:00 UTC minus ten hours is 02:00 on the
    // same day in Honolulu. The locales also differ in the order of day and month.
    for (const Case& c : {
             Case {"en", "UTC", newYearsEveEvening, "Dec 31"},
             Case {"en", "Asia/Tokyo", newYearsEveEvening, "Jan 1"},
             Case {"fr", "Asia/Tokyo", newYearsEveEvening, "1 janv."},
             Case {"ja", "Asia/Tokyo", newYearsEveEvening, "1月1日"},
             Case {"ko", "Asia/Tokyo", newYearsEveEvening, "1월 1일"},
             Case {"de", "Pacific/Honolulu", endOfMay, "31. Mai"},
             Case {"ru", "UTC", endOfMay, "31 мая"},
         }) {
        // The zone object lives for one pass of the loop and has to exist before the timestamp is
        // set and the date read, as the local day depends on it.
        testing::ScopedTimeZone zone(c.zone);
        TranslationManager::importTextForLocale(c.locale);
        ContactListElement contact(std::string(ContactListElement::TYPE_USER_CHAT), "Ada", "c-1");
        contact.setTimestamp(c.timestamp);
        EXPECT_EQ(contact.date(), c.date) << c.locale << " in " << c.zone;
    }
}

// Bad data never throws here: the playlist turns into the type "nothing" and logs why.
TEST_F(RecordsTest, FeaturedPlaylistDegradesToNothing)
{
    struct Case {
        const char* data;
        const char* type;
        // A null pointer means that the case must log nothing at all, which also holds for an
        // explicit "nothing".
        const char* error;
    };
    const std::vector<Case> cases {
        {R"({})", "nothing", "Missing type"},
        {R"({"type":"nothing"})", "nothing", nullptr},
        {R"({"type":"free","id":"1"})", "nothing", "Missing name"},
        {R"({"type":"free","name":"n"})", "nothing", "Missing id"},
        {R"({"type":"free","name":"n","id":"1"})", "free", nullptr},
        {R"({"type":"sponsored","name":"n","id":"1"})", "nothing", "Missing sponsorImage"},
        {R"({"type":"purchase","name":"n","id":"1"})", "nothing", "Missing price"},
        {R"({"type":"purchase","name":"n","id":"1","price":"150","ref":"r"})", "purchase", nullptr},
        {R"({"type":"chosen","name":"n","id":"1"})", "chosen", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // Lines gather over the whole test, so without this the count of one line below would
        // include earlier cases.
        lines.clear();
        FeaturedPlaylist featured(json(c.data));
        EXPECT_EQ(featured.getType(), c.type);
        if (c.error) {
            // Exactly one line is expected even for the empty object, which lacks the name and id
            // as well as the type: the first missing field ends the reading.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("FeaturedPlaylist deserialization"), std::string::npos);
            EXPECT_NE(lines[0].find(c.error), std::string::npos);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
    // The price arrives as text and is read as a number.
    FeaturedPlaylist bought(json(R"({"type":"purchase","name":"n","id":"1","price":"150"})"));
    EXPECT_EQ(bought.getPrice(), 150);
}

TEST_F(RecordsTest, PlaylistsAndGenres)
{
    Genre genre;
    genre.createFromObject(json(R"({"genreId":"12","genreName":"Rock","price":150,"level":30,"locale":["fr-FR"]})"));
    // The price depends on the signed-in user when it is asked for: with a free playlist available
    // the same genre costs 0, and its own 150 again once none is left.
    game.user->setNumberOfFreePlaylistsAvailable(1);
    EXPECT_EQ(genre.getPrice(), 0);
    game.user->setNumberOfFreePlaylistsAvailable(0);
    EXPECT_EQ(genre.getPrice(), 150);
    EXPECT_EQ(genre.getOpenGraphUrl(), "https://api.brimble.example/facebook/opengraph/playlist/12/");
    // A genre without an id has no address, rather than one with a gap in its path.
    EXPECT_FALSE(Genre().getOpenGraphUrl());
    EXPECT_EQ(genre.toObject().get("genreName").toString(), "Rock");

    auto playlist = std::make_shared<Playlist>("p-1");
    playlist->_categories = json(R"(["rock","artist"])");
    playlist->_locales = json(R"(["fr-FR"])");
    playlist->_picUrl = "cover.jpg";
    // The "artist" entry among the categories decides this; with "rock" alone, further down, the
    // answer is false.
    EXPECT_TRUE(playlist->isArtistPlaylist());
    // Emptying the returned array must not reach the playlist's own locales, so the getter has to
    // hand out a separate array.
    playlist->locales().asArray()->items.clear();
    EXPECT_EQ(playlist->locales().asArray()->length(), 1u);
    EXPECT_EQ(playlist->picUrl(), std::string(Playlist::DEFAULT_PIC_URL_PREFIX) + "cover.jpg");
    // The prefix is class-wide and is joined to the file name when the url is read, so a playlist
    // made earlier picks up the new one. The reset two lines on restores it for the playlists of
    // later tests.
    Playlist::setPIC_URL_PREFIX("https://art.local/");
    EXPECT_EQ(Genre::fromPlaylist(*playlist)->getPicUrl(), "https://art.local/cover.jpg");
    Playlist::resetForTesting();
    playlist->_categories = json(R"(["rock"])");
    EXPECT_FALSE(playlist->isArtistPlaylist());

    // The image isn't handed out for this data although the JSON names one, while the ref is still
    // readable.
    PlaylistInterstitial sponsored(json(R"({"advertiser":"Ad","image":"i.png","ref":"r"})"), "12");
    EXPECT_FALSE(sponsored.getImage());
    EXPECT_EQ(sponsored.getRef(), "r");
    // Locales given as text instead of an array make the constructor throw, so no half-read object
    // results.
    EXPECT_THROW(PlaylistInterstitial(json(R"({"locales":"fr"})"), "12"), rt::TypeError);
}

TEST_F(RecordsTest, LanguageChangeAnnouncesEveryLocalizedModelOnceWithoutWriting)
{
    // The fake database records what is inserted, which lets the end of the test prove that
    // announcements didn't cause writes.
    auto database = std::make_shared<brim::testing::FakeDatabase>();
    brim::Store::instance().setDatabase(database);
    auto category = std::make_shared<MusicShopCategory>("rock");
    category->_label = json(R"({"en":"Rock","fr":"Rock FR"})");
    brim::Store::instance().updateModel(category, true, false);
    // Counts the announcements of the category alone; the message created later adds nothing to
    // it.
    int announced = 0;
    category->updated()->add(Listener<brim::BrimModelPtr>::create([&] { ++announced; }));
    SettingsController::setLanguage("fr");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(category->label(), "Rock FR");
    // "de" has no label, so the text falls back to English. The model is announced all the same,
    // because the language changed even if its text didn't gain a translation.
    SettingsController::setLanguage("de");
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(category->label(), "Rock");
    // Neither the current language nor English is present, so there is no label; another language
    // isn't put in its place.
    category->_label = json(R"({"it":"x"})");
    EXPECT_FALSE(category->label());

    InGameMessage message("m-1");
    message._header = json(R"({"en":"Hello"})");
    SettingsController::setLanguage("fr");
    EXPECT_EQ(message.header(), "Hello");
    message._header = rt::Value::newObject();
    EXPECT_FALSE(message.header());
    EXPECT_EQ(announced, 3);
    EXPECT_TRUE(database->inserted.empty()); // announced, never written
    // Removal has to detach the language listener too; otherwise the next change would raise the
    // count to 4.
    category->remove(); // the model leaves with its language listener
    SettingsController::setLanguage("en");
    EXPECT_EQ(announced, 3);
}

TEST_F(RecordsTest, LocationsAndOpponents)
{
    struct Case {
        // A null pointer stands for an absent field, whereas "null" is literal text that some rows
        // use as a city.
        const char* city;
        const char* region;
        const char* country;
        const char* location;
    };
    // Placeholder parts such as "ZZ", "?" or the word "null" are dropped, and the separators go
    // with them: with no city the result is "CA, US", without a leading comma. When no part is
    // usable the location is empty.
    const std::vector<Case> cases {{"Austin", "TX", "US", "Austin, TX, US"}, {"Lyon", "B9", "FR", "Lyon, FR"},
        {"ZZ", "ZZ", "BR", "BR"}, {"null", "?", "ZZ", ""}, {nullptr, "CA", "US", "CA, US"},
        {"Oslo", nullptr, nullptr, "Oslo"}};
    // Turns a null pointer into an empty optional; building a std::string from it would be
    // undefined behaviour.
    auto opt = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
    for (const auto& c : cases)
        EXPECT_EQ(OpponentDetails::computeLocation(opt(c.city), opt(c.region), opt(c.country)), c.location);

    // The opponent's compatibility loses its fraction but isn't capped, so 150.2 stays 150. The
    // playlist whose locale is an object is left out, which leaves one of two.
    OpponentDetails opponent(json(R"({"id":"o","city":"ZZ","country":"US","region":"TX","musicCompatibility":150.2,
        "playlists":[{"genreId":"1"},{"genreId":"2","locale":{}}],"brimPictureUrl":"https://pic"})"));
    EXPECT_EQ(opponent.location, "TX, US");
    EXPECT_EQ(opponent.getMusicCompatibilityNumber(), 150);
    EXPECT_EQ(opponent.getBestPlaylists().size(), 1u);
    EXPECT_EQ(opponent.getOpponentBrimPicUrl(), "https://pic");

    // The same 150.2 is capped at 100 for a profile. The signed-in player is taken out of the
    // opponents, leaving "a" and "b", and the playlist with a numeric locale is skipped. Sent
    // counts are keyed by genre id, so playlist "1" gets 4.
    ProfileDetails profile(json(R"({"id":"p","musicCompatibility":150.2,
        "opponents":[{"id":"me"},{"id":"a"},{"id":"b"}],
        "playlists":[{"genreId":"1","level":5},{"genreId":"2","locale":3},{"genreId":"3","level":9}],
        "sentPlaylists":{"1":4}})"));
    EXPECT_EQ(profile.getMusicCompatibilityNumber(), 100);
    EXPECT_EQ(profile.getOpponents().size(), 2u);
    // An id among the profile's opponents can't be challenged; "me" was removed from that list and
    // therefore can.
    EXPECT_TRUE(profile.getIsChallengeable("me"));
    EXPECT_FALSE(profile.getIsChallengeable("a"));
    ASSERT_EQ(profile.getPlaylists().size(), 2u);
    EXPECT_EQ(profile.getPlaylistById("1")->getSentNumber(), 4);
    // This call reorders the profile's own playlists, so an index taken before it may refer to
    // another playlist afterwards. Level 9 comes before level 5.
    EXPECT_EQ(profile.getBestPlaylistInCommon()[0]->getId(), "3");
    // 99.6 is below the cap, so reaching 100 shows that the value is rounded and not cut.
    EXPECT_EQ(ProfileDetails(json(R"({"musicCompatibility":99.6})")).getMusicCompatibilityNumber(), 100);
}

// The "total" list sets which likes are shown and in what order; "data" only supplies songs for
// its ids.
TEST_F(RecordsTest, ALikesPageThatChangesTheListChangesTheLikes)
{
    ProfileDetails profile(json(R"({"id":"p","likes":{"data":[{"id":"s1","artist":"A","title":"One"},
        {"id":"s2","artist":"B","title":"Two"}],"total":["s1","s2"]}})"));
    // Reads the list anew at each call, so every comparison sees the state after the latest page.
    auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& song : profile.getLikes())
            out.push_back(song->getBackEndLikeId());
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::string> {"s1", "s2"}));
    profile.updateWithSongData(json(R"({"data":[],"total":["s1","s2"]})"));
    EXPECT_EQ(ids(), (std::vector<std::string> {"s1", "s2"}));
    // The page brings no songs and has as many ids as before, yet the likes must follow the new
    // order using songs already known.
    profile.updateWithSongData(json(R"({"data":[],"total":["s2","s1"]})"));
    EXPECT_EQ(ids(), (std::vector<std::string> {"s2", "s1"}));
    // "s9" is listed but no song is known for it, so it is passed over instead of leaving a null
    // entry.
    profile.updateWithSongData(json(R"({"data":[],"total":["s2","s9"]})"));
    EXPECT_EQ(ids(), (std::vector<std::string> {"s2"}));
}

TEST_F(RecordsTest, LikesPagesMergeWithoutDuplicates)
{
    ProfileDetails profile(json(R"({"id":"p","userLikes":["s1"],"likes":{
        "data":[{"id":"s1","artist":"ABBA","title":"SOS"},{"id":"s2","artist":"abba","title":"sos"}],
        "total":["s1","s2","s3"],"nextPage":2}})"));
    EXPECT_EQ(profile.getLikes().size(), 1u); // same artist and title in another case: once
    // The number counts listed ids, not songs: it includes the duplicate "s2" and "s3", whose song
    // hasn't arrived yet.
    EXPECT_EQ(profile.getNumberOfLikes(), 3);
    // A next page in the data means that the mode has more to load. This page names one for the
    // profile's likes only, so the common likes already count as complete; the following page
    // reverses both answers.
    EXPECT_FALSE(profile.getHasReachedSongListEnd(ProfileDetails::PROFILE_LIKES_MODE));
    EXPECT_TRUE(profile.getHasReachedSongListEnd(ProfileDetails::COMMON_LIKES_MODE));
    EXPECT_EQ(profile.getPagingNumber(), 2);

    // No "total" comes with this page, so the earlier three ids stay in force and "s3" finally
    // gets its song.
    profile.updateWithSongData(json(R"({"data":[{"id":"s1","artist":"Other","title":"Song"},
        {"id":"s3","artist":"Queen","title":"Bohemian"}],"nextInCommonPage":1})"));
    ASSERT_EQ(profile.getLikes().size(), 2u);
    EXPECT_EQ(profile.getLikes()[0]->getArtist(), "ABBA"); // the first song of an id is kept
    EXPECT_TRUE(profile.getHasReachedSongListEnd(ProfileDetails::PROFILE_LIKES_MODE));
    EXPECT_FALSE(profile.getHasReachedSongListEnd(ProfileDetails::COMMON_LIKES_MODE));
    // Only "s1" is both listed here and in the player's own likes.
    EXPECT_EQ(profile.getTotalCommonLikesNumber(), 1);
    EXPECT_EQ(profile.getCommonLikes().size(), 1u);

    auto likes = profile.toLikesSearchResult();
    // The result maps a song's id to the ids of the users who like it, the profile's owner first
    // and then the signed-in player.
    rt::Value users = likes->backendData().get("s1");
    ASSERT_TRUE(users.isArray());
    EXPECT_EQ(users.asArray()->join(), "p,me");
    EXPECT_TRUE(likes->isLiked(*profile.getLikes()[0], "me"));

    // An unknown id must leave the list untouched.
    profile.updateWithUnLike("nope");
    EXPECT_EQ(profile.getLikes().size(), 2u);
    profile.updateWithUnLike("s3");
    EXPECT_EQ(profile.getLikes().size(), 1u);
}

// Artist and title fold their case as the runtime folds it, letters past ASCII too, and the two
// never run into each other; so many keys that their table grows keep their songs apart.
TEST_F(RecordsTest, ALikesListKeepsOneSongOfEachArtistAndTitleInAnyCase)
{
    struct Case {
        const char* name;
        // The number of songs left after merging: 1 when both rows count as the same song, 2 when
        // they don't.
        std::size_t kept;
        const char* songs[2];
    };
    const Case cases[] = {
        {"ASCII capitals", 1, {R"("artist":"ABBA","title":"SOS")", R"("artist":"abba","title":"sos")"}},
        {"capitals past ASCII", 1,
            {R"("artist":"\u00c9T\u00c9","title":"Caf\u00c9")", R"("artist":"\u00e9t\u00e9","title":"caf\u00e9")"}},
        {"artist and title apart", 2, {R"("artist":"ab","title":"c")", R"("artist":"a","title":"bc")"}},
        {"a missing title reads as null", 1, {R"("artist":"x")", R"("artist":"X","title":"NULL")"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the ids "s1" and "s2", and a known id keeps its first song, so without
        // this a case would be tested with the previous case's artists and titles.
        ProfileDetails::emptySharedSongs();
        ProfileDetails profile(json(std::string(R"({"likes":{"data":[{"id":"s1",)") + c.songs[0] + R"(},{"id":"s2",)"
            + c.songs[1] + R"(}],"total":["s1","s2"]}})"));
        EXPECT_EQ(profile.getLikes().size(), c.kept);
        // Of two equal songs the one listed first stays.
        EXPECT_EQ(profile.getLikes()[0]->getBackEndLikeId(), "s1");
    }

    ProfileDetails::emptySharedSongs();
    std::string data;
    std::string total;
    // Artists repeat after 150, so "s0" and "s150" are both "Band 0". Of 300 ids the first 150
    // must remain, in their listed order.
    for (int i = 0; i < 300; ++i) {
        const std::string id = "s" + std::to_string(i);
        data += std::string(i ? "," : "") + R"({"id":")" + id + R"(","artist":"Band )" + std::to_string(i % 150)
            + R"(","title":"Song"})";
        total += (i ? ",\"" : "\"") + id + "\"";
    }
    ProfileDetails profile(json(R"({"likes":{"data":[)" + data + R"(],"total":[)" + total + "]}}"));
    ASSERT_EQ(profile.getLikes().size(), 150u);
    for (std::size_t i = 0; i < 150; ++i)
        EXPECT_EQ(profile.getLikes()[i]->getBackEndLikeId(), "s" + std::to_string(i));
}

// A profile keeps the songs it found on its earlier pages; an id without one yet is looked for again,
// as another profile's page may have brought it, and nothing found survives the emptying of the songs.
TEST_F(RecordsTest, ALikeFoundOnAnotherProfilesPageJoinsAndEmptiedSongsAreFoundAnew)
{
    ProfileDetails profile(json(R"({"id":"p","likes":{"data":[{"id":"s1","artist":"A","title":"One"}],
        "total":["s1","s2","s3"]}})"));
    ASSERT_EQ(profile.getLikes().size(), 1u);
    // The other profile's page puts "s2" among the shared songs, though the first profile has been
    // listing that id without a song.
    ProfileDetails other(json(R"({"id":"o","likes":{"data":[{"id":"s2","artist":"B","title":"Two"}],
        "total":["s2"]}})"));
    profile.updateWithSongData(json(R"({"data":[{"id":"s3","artist":"a","title":"one"}],"total":["s1","s2","s3"]})"));
    ASSERT_EQ(profile.getLikes().size(), 2u); // s3 reads as s1 in another case
    // Compares pointers: both profiles hold the same song object and not equal copies.
    EXPECT_EQ(profile.getLikes()[1], other.getLikes()[0]);
    // "s3" is hidden from the list as a double of "s1" but is still stored under its own id, so
    // three songs are shared.
    EXPECT_EQ(ProfileDetails::sharedSongCount(), 3u);

    // Once the songs are emptied, those the profile had found no longer count. "s1" isn't brought
    // again and drops out, while "s2" and "s3" take the new artists. "s3" now shows as well, since
    // it no longer matches another song.
    ProfileDetails::emptySharedSongs();
    profile.updateWithSongData(json(R"({"data":[{"id":"s2","artist":"C","title":"Three"},
        {"id":"s3","artist":"D","title":"Four"}],"total":["s1","s2","s3"]})"));
    ASSERT_EQ(profile.getLikes().size(), 2u);
    EXPECT_EQ(profile.getLikes()[0]->getArtist(), "C");
    EXPECT_EQ(profile.getLikes()[1]->getArtist(), "D");
}

TEST_F(RecordsTest, FacebookFriendNames)
{
    struct Case {
        const char* first;
        const char* shown;
        bool english;
    };
    // Capitalizing has to work past ASCII, so "é" becomes "É", which still isn't an English
    // letter. An empty name stays empty and counts as not English, without a read of its first
    // letter.
    for (const Case& c : {Case {"émile", "Émile", false}, Case {"zoe", "Zoe", true}, Case {"", "", false}}) {
        FacebookFriend friendRecord;
        friendRecord.fillWithFbData(rt::Value::object({{"first_name", c.first}, {"last_name", "Doe"},
            {"picture", json(R"({"data":{"url":"https://p"}})")}, {"installed", true}}));
        EXPECT_EQ(friendRecord.getFirstName(), c.shown);
        EXPECT_EQ(friendRecord.startWithEnglishLetter(), c.english) << c.first;
        EXPECT_EQ(friendRecord.getPictureURL(), "https://p");
        EXPECT_TRUE(friendRecord.getIsPlaying());
    }
    FacebookFriend zoe;
    zoe.fillWithFbData(json(R"({"first_name":"zoe","last_name":"smith"})"));
    // Only the first name is capitalized; the initial of the last name keeps the case it came in.
    EXPECT_EQ(zoe.getPlayingName(), "Zoe s.");
}

TEST_F(RecordsTest, DailySpinShufflesAsOneCycleAndMovesTheWin)
{
    // A fixed seed makes the shuffle repeatable.
    rt::seedRandom(7);
    std::string items;
    for (int i = 0; i < 9; ++i)
        items += std::string(i ? "," : "") + R"({"label":")" + std::to_string(i) + R"(","frameName":"coins"})";
    auto spin = DailySpin::getFromObject(json(R"({"date":5,"items":[)" + items + "]}"));
    ASSERT_EQ(spin->items.size(), 9u);
    // A shuffle that forms one single cycle moves every element, so no label may be found at its
    // original index. An ordinary shuffle could leave some in place.
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_NE(spin->items[i]->label, std::to_string(i)) << i;

    // Builds a separate item with the same label and frame, so the winner has to be matched by
    // content and not by identity.
    auto tile = [&](const std::string& label) {
        DailySpinItem item;
        item.label = label;
        item.frameName = "coins";
        return item;
    };
    spin->updateWinner(tile("1"));
    ASSERT_TRUE(spin->winner());
    // Keeps the first winner alive and at hand to see what moving the win does to it: it is marked
    // as given and loses its winner flag.
    auto second = spin->winner();
    spin->updateWinner(tile("3"));
    EXPECT_TRUE(second->hasBeenGiven);
    EXPECT_FALSE(second->winner);
    EXPECT_EQ(spin->winner()->label, "3");
    // No item has this label, so the old winner is cleared and none takes its place.
    spin->updateWinner(tile("none"));
    EXPECT_FALSE(spin->winner());

    auto named = DailySpinItem::getFromObject(json(R"({"name":{"en":"Coins","fr":"Pièces"}})"));
    EXPECT_EQ(named->getLocalizedName("de"), "Coins");
    EXPECT_EQ(named->getLocalizedName("fr"), "Pièces");
    // A name has to be a map from language to text; plain text counts as no name. In the same way,
    // items that aren't an array give an empty list.
    EXPECT_FALSE(DailySpinItem::getFromObject(json(R"({"name":"Coins"})"))->name());
    EXPECT_TRUE(DailySpin::getFromObject(json(R"({"items":{}})"))->items.empty());
}

TEST_F(RecordsTest, ChatMessageRecords)
{
    struct Case {
        const char* type;
        const char* by;
        const char* key;
    };
    // For "bestMatch" and "profile" the key also depends on whether the sender is the signed-in
    // player. Types are compared by exact case, so "Email" gets the general key, as do an unknown
    // and a null type.
    const std::vector<Case> cases {{"email", "x", "MEETING_CHAT_EMAIL_TYPE"}, {"fb", "x", "MEETING_CHAT_FACEBOOK_TYPE"},
        {"login", "x", "MEETING_CHAT_USERNAME_TYPE"}, {"random", "me", "MEETING_CHAT_RANDOM_TYPE"},
        {"bestMatch", "me", "MEETING_CHAT_MATCH_BY_ME_TYPE"}, {"bestMatch", "x", "MEETING_CHAT_MATCH_BY_HIM_TYPE"},
        {"profile", "me", "MEETING_PROFILE_BY_ME_TYPE"}, {"profile", "x", "MEETING_PROFILE_BY_HIM_TYPE"},
        {"unknown", "me", "MEETING_CHAT_INFO"}, {nullptr, "me", "MEETING_CHAT_INFO"},
        {"Email", "me", "MEETING_CHAT_INFO"}};
    for (const auto& c : cases) {
        // The time is passed as text and must keep its half second when read as a number.
        auto meeting = MeetingInfoMessage::createForDisplaying(
            c.type ? std::optional<std::string>(c.type) : std::nullopt, "1400000000.5", c.by);
        EXPECT_EQ(meeting->getMeetingTextKey("me"), c.key) << (c.type ? c.type : "null");
        EXPECT_EQ(meeting->sentAt(), 1400000000.5);
    }

    // An empty genre name gives way to the playlist name. Scores may be text or fractions: "12"
    // reads as 12, and 7.9 is cut to 7 rather than rounded.
    GameBrimContextData context(json(R"({"quiz":{"state":"completed","genreName":"","playlistName":"Pop",
        "senderScore":"12","opponentScore":7.9}})"));
    EXPECT_EQ(context.getPlaylistName(), "Pop");
    EXPECT_EQ(context.getSenderScore(), 12);
    EXPECT_EQ(context.getOpponentScore(), 7);
    EXPECT_TRUE(context.isQuizCompleted());
    EXPECT_FALSE(GameBrimContextData(json(R"({"quiz":{"state":"started"}})")).isQuizCompleted());
    // Without a quiz the getters still answer: no name, a score of 0 and not completed.
    GameBrimContextData none(json(R"({"other":1})"));
    EXPECT_FALSE(none.getPlaylistName());
    EXPECT_EQ(none.getSenderScore(), 0);
    EXPECT_FALSE(none.isQuizCompleted());

    MessagesManager manager;
    manager.setLatestMessageIdBeforeOnline("m-9");
    // Emptying the messages also forgets the remembered id, so it can't refer to a message that is
    // gone.
    manager.emptyMessage();
    EXPECT_FALSE(manager.getLatestMessageIdBeforeOnlineStatus());
}

TEST_F(RecordsTest, PendingConfirmationCarriesItsTextAndData)
{
    // A message made for sending names the app and the sender: the platform library is configured.
    ASSERT_TRUE(brim::testing::configureOffline(loop.loop()));

    // A message made for sending starts as "created" with an empty id, and its data stays an
    // object.
    auto pending = PendingConfirmationMessage::createForSending("hello", json(R"({"quiz":{}})"));
    EXPECT_EQ(pending->text(), "hello");
    EXPECT_EQ(pending->status(), "created");
    EXPECT_TRUE(pending->appData().isObject());
    EXPECT_TRUE(pending->id().empty());

    // Lets the pending work finish on the fixture's loop, so it has to run before the fixture is
    // destroyed.
    brim::testing::settleAndReset(loop.loop());
}

// The store keeps its models until the program ends, and a localized model leaves the language
// signal as it goes: in a fresh process where the store comes first, that happens while the static
// objects are torn down, after the signal itself would be.
TEST(LocalizedModelAtExit, AModelTheStoreHoldsAtExitLeavesTheLanguageSignalCleanly)
{
    // The threadsafe style starts the test program again for the child instead of only forking, so
    // the statics there are created afresh and the store can come first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, which is the step under test. A crash
    // while the model leaves the signal would end the child by a signal or another code, so exit
    // code 0 shows that teardown went through.
    EXPECT_EXIT(
        {
            brim::Store::instance().setDatabase(std::make_shared<brim::testing::FakeDatabase>());
            brim::Store::instance().updateModel(std::make_shared<MusicShopCategory>("rock"), true, false);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace brimble
