/*
 * Drives PvPController through its public calls and checks what it leaves behind. Server replies
 * are handed straight to the reply handlers, after the call or field assignment that gives them
 * the state they rely on, such as the typed name or the entry being shuffled. The fixture holds
 * what the tests share: the session keeps the challenge list, while the fake game, the screen
 * manager and the log callback record popups, events, screen calls and errors. A challenge that
 * really starts is recognised by the request data found in QuizController's state machine.
 */
#include "logic/controller/PvPController.h"

#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShareController.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "testing/platform/FakePlatformServices.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"

#include "runtime/testing/ResetList.h"
#include "testing/RecordingSocialControllers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Builds a record that knows nothing but its opponent id, which is enough for lookups, counting
// and deletion.
std::shared_ptr<PvPStatus> challenge(const std::string& opponent)
{
    auto status = std::make_shared<PvPStatus>();
    status->initWithOpponentData(rt::Value::object({{"opponentId", opponent}}), false);
    return status;
}

// Members are built in the order declared and destroyed in reverse, so the loop, the fake game and
// the session exist before the controllers and outlast them. The constructor body runs only after
// all of them are built.
class PvPControllerTest : public ::testing::Test {
protected:
    PvPControllerTest()
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // Keeps entries of warning level and above as "title|detail", the form the tests compare
        // against. The callback captures this, so it is valid only as long as the fixture is.
        Logger::logCallback = [this](const std::string& title, const std::string& detail, int level) {
            if (level >= Logger::LEVEL_WARN)
                errors.push_back(title + "|" + detail);
        };
        game.userId = "me";
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.screens = screens;
        game.sessionProxy = session;
        // Game and session share one User object, so a power-up count set through game.user is the
        // one every holder of that object sees.
        session->setUser(game.user);
    }
    ~PvPControllerTest() override { rt::testing::resetAll(); }
    // Replaces the whole list with records o0, o1 and so on; a second call does not add to the
    // first.
    void challenges(int count)
    {
        SessionProxy::PvPStatusList list;
        for (int i = 0; i < count; ++i)
            list.push_back(challenge("o" + std::to_string(i)));
        session->setPvpStatusArray(std::move(list));
    }
    // Counts calls by exact name since the list was last cleared. Calls pile up over a test, so
    // later expectations are running totals unless the test clears them or compares with an
    // earlier count.
    int callsOf(const std::string& name) const
    {
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), name));
    }
    // Gives the request data of the current quiz machine as JSON text, or an empty string while no
    // machine exists. It reads the present state and not a history, so a started game stays
    // visible until another replaces it.
    std::string startedWith() const
    {
        const auto& machine = quiz.pvpStateMachine();
        return machine ? rt::JSON::stringify(machine->pvpModel()->quizRequestData) : "";
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    PvPController pvp;
    QuizController quiz;
    std::vector<std::string> errors;
};

// Each edition is tested on both sides of its limit: the last count that passes is one below it.
// With 30 records a plain player is refused and with 29 allowed; premium moves the limit to 50 and
// VIP to 100. The last row shows that isFB lets a challenge through even at 100.
TEST_F(PvPControllerTest, TheChallengeLimitFollowsTheEditionAndVipStatus)
{
    struct Case {
        int records;
        bool vip;
        bool premium;
        bool isFB;
        bool allowed;
        // An empty string means that no screen call of any kind is expected, not just no popup.
        const char* popup;
    };
    for (const Case& c :
        {Case {29, false, false, false, true, ""}, Case {30, false, false, false, false, "showTooManyChallengesPopUp"},
            Case {49, false, true, false, true, ""}, Case {50, false, true, false, false, "showTooManyChallengesPopUp"},
            Case {99, true, false, false, true, ""},
            Case {100, true, false, false, false, "showTooManyChallengesVipPopUp"},
            Case {100, true, false, true, true, ""}}) {
        screens->calls.clear();
        game.vip = c.vip;
        // This is a static and outlives the round. The closing rows all have premium false, so the
        // loop ends with it switched off.
        GameConstants::isPremium = c.premium;
        challenges(c.records);
        EXPECT_EQ(pvp.checkCanStartNewChallenge(c.isFB), c.allowed) << c.records << (c.vip ? " vip" : "");
        // Looks at the first character, which is the terminating zero for an empty string.
        if (*c.popup)
            EXPECT_EQ(callsOf(c.popup), 1) << c.records;
        else
            EXPECT_TRUE(screens->calls.empty()) << c.records;
    }
}

TEST_F(PvPControllerTest, ATypedOpponentIsCheckedByItsKindAndTheReplyDecides)
{
    // Each of these lacks either the "@" or the dot, and so is taken for a user name.
    for (const char* login : {"bob.smith", "bob@home", "plain"}) {
        pvp.validateOpponentEmailOrUsername(login);
        EXPECT_EQ(pvp.validatingOpponentLogin, login);
    }
    // Both characters are present here, and that alone decides: the dot may stand before the "@",
    // as in ".x@y", and nothing else is needed, as "@." shows.
    for (const char* email : {"a@b.c", ".x@y", "@."}) {
        pvp.validateOpponentEmailOrUsername(email);
        EXPECT_EQ(pvp.validatingOpponentEmail, email);
    }

    // The reply carries no name, so the handler takes it from this field. The loop above left
    // "plain" there; with "bob" set, a reply of newLogin false means the name is known and the
    // game starts against "bob".
    pvp.validatingOpponentLogin = "bob";
    pvp.onOpponentLoginValidationResult(rt::Value(R"({"newLogin":false})"));
    EXPECT_EQ(startedWith(), R"({"opponentLogin":"bob"})");
    pvp.onOpponentLoginValidationResult(rt::Value(R"({"newLogin":true})"));
    // This popup goes through the screen manager, while the error popups below are recorded by the
    // game, hence the two different lists.
    ASSERT_EQ(screens->popups.size(), 1u);
    EXPECT_EQ(screens->popups.back().title, "T(PLAYER_NOT_FOUND_POPUP_TITLE)");
    EXPECT_EQ(screens->popups.back().text, "T(USERNAME_NOT_FOUND_POPUP_BODY)");
    game.popups.clear();
    errors.clear();
    pvp.onOpponentLoginValidationResult(rt::Value("{}"));
    EXPECT_EQ(game.popups.size(), 1u) << "an empty reply says the server failed";
    EXPECT_EQ(errors, std::vector<std::string>({"Opponent Login Validation error|No body"}));
    errors.clear();
    pvp.onOpponentLoginValidationResult(rt::Value("not json"));
    // The list was not cleared after the "{}" reply, so a size still at 1 proves that the
    // unreadable reply added no popup.
    EXPECT_EQ(game.popups.size(), 1u) << "an unreadable reply is only logged";
    EXPECT_EQ(errors, std::vector<std::string>({"Opponent Login Validation error|Wrong data sent"}));

    pvp.validatingOpponentEmail = "a@b.c";
    game.popups.clear();
    pvp.onOpponentEmailValidationResult(rt::Value(R"({"error":"bad"})"));
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(INVALID_EMAIL_POPUP_TITLE)");
    EXPECT_EQ(game.popups[0].message, "T(INVALID_EMAIL_POPUP_TITLE)");
    // Runs what closing the popup would run: the player is taken back to the create-game screen.
    game.popups[0].callback();
    EXPECT_EQ(callsOf("showCreateGameScreen"), 1);
    pvp.onOpponentEmailValidationResult(rt::Value(R"({"newEmail":false})"));
    EXPECT_EQ(startedWith(), R"({"opponentEmail":"a@b.c"})");
    // The checks started in the loops above raised the loading overlay; it must be down once a
    // reply has been handled.
    EXPECT_FALSE(screens->loadingScreenShown());
}

TEST_F(PvPControllerTest, AFailedTransferOfEitherCheckEndsTheOverlayInTheServerErrorPopup)
{
    for (const char* typed : {"a@b.c", "bob"}) {
        SCOPED_TRACE(typed);
        game.popups.clear();
        // Calls are not cleared between the two rounds, so the return to the create-game screen is
        // measured against this count.
        const int before = callsOf("showCreateGameScreen");
        pvp.validateOpponentEmailOrUsername(typed);
        EXPECT_TRUE(screens->loadingScreenShown());
        pvp.onOpponentValidationFailure();
        EXPECT_FALSE(screens->loadingScreenShown());
        ASSERT_EQ(game.popups.size(), 1u);
        EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
        EXPECT_EQ(game.popups[0].message, "T(TRY_AGAIN_LATER_ERROR_POPUP_BODY)");
        // Calling an empty std::function throws, so the test stops here if the popup came without
        // a callback.
        ASSERT_TRUE(game.popups[0].callback);
        game.popups[0].callback();
        EXPECT_EQ(callsOf("showCreateGameScreen"), before + 1);
    }
}

TEST_F(PvPControllerTest, DeletingDropsEveryRecordOfTheOpponentAtOnce)
{
    // The opponent appears twice, with another between, so removing just the first match would
    // leave two records and fail the size check.
    session->setPvpStatusArray({challenge("a"), challenge("b"), challenge("a")});
    // Progress is filled first, so that the empty array read after the deletion shows it was
    // cleared.
    game.user->setQuizProgressWith("a", rt::Value::array({1}));
    pvp.deletePvpStatus("a", true);
    ASSERT_EQ(session->getPvpStatusArray()->size(), 1u);
    EXPECT_EQ(session->getPvpStatusArray()->front()->getOpponentId(), "b");
    EXPECT_EQ(game.user->getQuizProgressWith("a").asArray()->length(), 0u);
    // The stamp is in whole seconds while rt::now() counts milliseconds: 5999 would be stored as
    // 5, not 6.
    EXPECT_EQ(pvp.deletedPvps.get("a").toNumber(), std::floor(rt::now() / 1000));
    EXPECT_EQ(game.events, std::vector<std::string>({"Delete PvP"}));
}

TEST_F(PvPControllerTest, ABadDetailsReplyTakesTheLoadingScreenDownAndSaysSo)
{
    // The replies cover an empty body, an object without members, text that is no JSON, an error
    // member, and details that are not an array. Each must end in the same popup.
    for (const char* body : {"", "{}", "not json", R"({"error":"x"})", R"({"details":"nope"})"}) {
        screens->showLoadingScreen();
        game.popups.clear();
        pvp.onOpponentDetails(rt::Value(body), {"o1"}, false);
        EXPECT_FALSE(screens->loadingScreenShown()) << body;
        ASSERT_EQ(game.popups.size(), 1u) << body;
        EXPECT_EQ(game.popups[0].title, "T(OPPONENT_DETAILS_ERROR_POPUP_TITLE)") << body;
    }
    // None of the bad replies may leave a half-built record behind, since the cache is what later
    // spares a request.
    EXPECT_TRUE(pvp.opponentsDetailsCache.empty());

    // The reply brings o2 although only o1 was asked for; both are cached, and the details screen
    // opens once.
    pvp.onOpponentDetails(rt::Value(R"({"details":[{"id":"o1"},{"id":"o2"}]})"), {"o1"}, true);
    EXPECT_EQ(pvp.opponentsDetailsCache.size(), 2u);
    EXPECT_EQ(callsOf("showNewChallengeDetailsScreen"), 1);
    // An id without a cached record is left out of the result, not returned as a null entry, so
    // two ids give one record.
    auto cached = pvp.getOpponentCachedDetails({"zz", "o2"});
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0]->getOpponentId(), "o2");
    // Cached details need no request.
    pvp.showNewChallengeScreen("o2");
    EXPECT_EQ(callsOf("showNewChallengeDetailsScreen"), 2);
    // All five calls come from the loop at the top of this test, so opening o2 from the cache
    // raised no loading screen.
    EXPECT_EQ(callsOf("showLoadingScreen"), 5);
}

TEST_F(PvPControllerTest, AProfileChallengeSpendsAPowerUpUnlessFriendOrVip)
{
    session->setFriendsArray(rt::Value::array({rt::Value::object({{"id", "fb-friend"}})}));
    // The user has no power-ups yet, so a challenge to someone who is not a friend ends in the
    // shop.
    pvp.challengeFromProfile("o1", std::nullopt, std::string("fb-stranger"));
    EXPECT_EQ(callsOf("showBuyPowerUpsPopUp"), 1);
    EXPECT_EQ(startedWith(), "") << "none left: no game";

    // Still without power-ups, but the id is in the session's friends array, so the game starts.
    // The missing playlists are sent as an explicit null.
    pvp.challengeFromProfile("o1", std::nullopt, std::string("fb-friend"));
    EXPECT_EQ(startedWith(), R"({"profile":1,"opponentId":"o1","forcedPlaylists":null})");
    game.vip = true;
    pvp.challengeFromProfile("o2", std::nullopt, std::string("fb-stranger"));
    game.vip = false;
    // With VIP off again and no Facebook id given, this challenge has to be paid for, and the
    // count goes from 1 to 0.
    game.user->setPowerups(1);
    pvp.challengeFromProfile("o3", std::nullopt, std::nullopt);
    EXPECT_EQ(game.user->powerups(), 0);
    // Three events for four attempts: the friend, the VIP and the paid challenge are logged, the
    // refused one is not.
    EXPECT_EQ(game.events, std::vector<std::string>(3, "Challenge From Profile"));
}

// A challenge list that is on screen or not, as the test says.
class PlayScreens : public testing::RecordingScreenManager {
public:
    bool isPlayScreen() override { return playScreen; }
    std::shared_ptr<rt::DisplayObject> showNewChallengeDetailsScreen(
        const rt::Value& details, const rt::Value& statuses, bool startWhenClosing) override
    {
        // Flattens the arguments into one string, "details statuses start" or "details statuses
        // stay", so a single comparison covers all three.
        shownDetails.push_back(rt::JSON::stringify(details) + " " + rt::JSON::stringify(statuses) + " "
            + (startWhenClosing ? "start" : "stay"));
        return nullptr;
    }
    bool playScreen {false};
    std::vector<std::string> shownDetails;
};

TEST_F(PvPControllerTest, NewChallengesOfTheRefreshWaitForTheChallengeList)
{
    auto playScreens = std::make_shared<PlayScreens>();
    // From here the controller's calls reach this manager and not the fixture's own, so callsOf
    // would see none of them.
    game.screens = playScreens;
    MatchProxy matches;
    session->setPvpStatusArray({challenge("a"), challenge("b")});
    pvp.showNewChallengeDetails();
    EXPECT_TRUE(playScreens->shownDetails.empty()) << "nothing announced";

    matches.setNewChallengesDetails(rt::Value::array({"a"}));
    pvp.showNewChallengeDetails();
    EXPECT_TRUE(playScreens->shownDetails.empty()) << "the challenge list is not on screen";
    EXPECT_EQ(matches.getNewChallengesDetails().asArray()->length(), 1u) << "kept for a later call";

    playScreens->playScreen = true;
    pvp.showNewChallengeDetails();
    // Only the new challenge "a" is announced, but the ids of the whole challenge list go along
    // with it. Showing them also empties the proxy's list, which is why the next call shows
    // nothing.
    EXPECT_EQ(playScreens->shownDetails, std::vector<std::string>({R"(["a"] ["a","b"] stay)"}));
    EXPECT_EQ(matches.getNewChallengesDetails().asArray()->length(), 0u);
    pvp.showNewChallengeDetails();
    EXPECT_EQ(playScreens->shownDetails.size(), 1u) << "shown once";
}

TEST_F(PvPControllerTest, AnUnknownAddressCanBeInvitedByEmail)
{
    testing::RecordingShareController share;
    pvp.validateOpponentEmailOrUsername("friend@example.org");
    pvp.onOpponentEmailValidationResult(rt::Value(R"({"newEmail":true})"));
    ASSERT_EQ(callsOf("showTwoButtonPopup"), 1);
    // Called directly in place of the popup's button. The address is not passed: it is the one
    // remembered when the check began.
    pvp.sendOpponentEmail();
    EXPECT_EQ(share.shares, std::vector<std::string>({"sendShareInfoEmail friend@example.org"}));
    EXPECT_EQ(callsOf("showCreateGameScreen"), 1);
}

TEST_F(PvPControllerTest, NearbyPeersAreListedOnceTheirProfileIsKnown)
{
    auto discovery = std::make_shared<testing::FakeLocalDiscovery>();
    game.discovery = discovery;
    ProfileProxy profiles;
    testing::RecordingProfileController profileController;
    session->setPvpStatusArray({challenge("p-rival")});
    // Stores a profile under both its player id and its platform id, and returns the same object,
    // so the test can later compare pointers and not just contents.
    auto profile = [&](const char* id, const char* grandoId) {
        auto details = std::make_shared<ProfileDetails>(rt::Value::object({{"id", id}, {"brimId", grandoId}}));
        profiles.setProfileDetails(details);
        return details;
    };
    // Both must be known beforehand: a peer announces only its platform id, and it takes the
    // profile to link "g-rival" to "p-rival", the opponent in the challenge list.
    profile("me", "g-me");
    profile("p-rival", "g-rival");

    pvp.showCreateGameScreen();
    ASSERT_EQ(discovery->calls, std::vector<std::string>({"discover:brimdiscovery:"}));
    pvp.showLocalMatchScreen();
    struct Case {
        const char* name;
        const char* peer;
    };
    for (const Case& c : {Case {"the player", "g-me"}, Case {"a challenge exists", "g-rival"}}) {
        discovery->report(c.peer);
        EXPECT_TRUE(pvp.foundPeers().empty()) << c.name;
    }
    EXPECT_TRUE(profileController.fetches.empty()) << "known profiles are not fetched";

    // A stranger's profile is fetched once however often it is reported.
    discovery->report("g-new");
    // The first fetch is still unanswered, so this report must find it pending and not start a
    // second one.
    discovery->report("g-new");
    ASSERT_EQ(profileController.fetches.size(), 1u);
    EXPECT_EQ(profileController.fetches[0].profileId.getOpponentGrandoId(), std::optional<std::string>("g-new"));
    auto stranger = profile("p-new", "g-new");
    // Completing the future lists the peer at once; the loop is not advanced before the checks.
    profileController.fetches[0].future->complete(stranger);
    ASSERT_EQ(pvp.foundPeers().size(), 1u);
    EXPECT_EQ(pvp.foundPeers()[0], stranger);
    EXPECT_EQ(callsOf("updateLocalMatchScreen"), 1);
    EXPECT_EQ(std::count(game.events.begin(), game.events.end(), "iOS Connect Found User"), 1);
    discovery->report("g-new");
    EXPECT_EQ(pvp.foundPeers().size(), 1u) << "listed once";
    // A refresh timer still running would have raised the count within this minute, as the next
    // test shows for a screen where no peer turns up.
    loop->advance(60000);
    EXPECT_EQ(callsOf("updateLocalMatchScreen"), 1) << "the first peer found stops the refresh timer";

    pvp.disableDiscovery();
    EXPECT_EQ(discovery->calls.back(), "stopDiscovery");
    pvp.showCreateGameScreen();
    EXPECT_TRUE(pvp.foundPeers().empty()) << "a new opening starts a new list";
}

TEST_F(PvPControllerTest, AReplacedNearbyRefreshTimerStops)
{
    pvp.showLocalMatchScreen();
    // The second opening must stop the timer of the first. If both ran, the minute below would
    // bring two updates and not one.
    pvp.showLocalMatchScreen();
    loop->advance(60000);
    EXPECT_EQ(callsOf("updateLocalMatchScreen"), 1);
}

TEST_F(PvPControllerTest, BestMatchesOpenOnTheirPageAndAShuffleReplacesItsEntry)
{
    MatchProxy matches;
    std::vector<std::string> announced;
    // Writes to the vector above by reference, so that vector is declared first. It receives the
    // full list each time, which gives the order of updates as well as their content.
    matches.addListener(MatchProxy::onUpdateBestMatchesDetails,
        [&](const rt::Value& list) { announced.push_back(rt::JSON::stringify(list)); });
    session->setPvpStatusArray({challenge("a")});
    rt::Value reply = rt::JSON::parse(R"({"details":[{"id":"a"},{"id":"b"},{"id":"c"}],"reset":1900000000})");
    EXPECT_EQ(rt::JSON::stringify(pvp.processBestMatchDetails(reply)), rt::JSON::stringify(reply));
    ASSERT_TRUE(pvp.getBestMatches());
    // A copy, not a reference: its entries stay usable as arguments after the controller has
    // changed or replaced its own list.
    const auto list = *pvp.getBestMatches();
    EXPECT_TRUE(pvp.bestMatchFetched);
    // Opponent "a" already has a challenge, which leaves "b" and "c".
    EXPECT_EQ(pvp.getAvailableBestMatches().size(), 2u);
    // Fetched: no new request, a completed future.
    EXPECT_TRUE(pvp.fetchAndProcessBestMatchesDetails()->isComplete());

    pvp.showBestMatchesScreen();
    pvp.showBestMatchesScreen(list[2]);
    // An opponent who is not among the suggestions still gets the screen opened.
    pvp.showBestMatchesScreen(std::make_shared<OpponentDetails>(rt::Value::object({{"id", "x"}})));
    EXPECT_EQ(callsOf("showBestMatchesScreen"), 3);

    // None left: the shop, no request.
    EXPECT_FALSE(pvp.shuffleBestMatch(list[1]));
    EXPECT_EQ(callsOf("showBuyPowerUpsPopUp"), 1);
    game.vip = true;
    EXPECT_TRUE(pvp.shuffleBestMatch(list[1]));
    game.user->setPowerups(3);
    // The server's count is taken only when it is lower: 5 against a local 3 leaves 3, while the 2
    // in the later reply is taken over. The new opponent "d" goes into the place of "b", so the
    // list keeps its order and length.
    pvp.onShuffleBestMatch(rt::Value(R"({"newbestmatch":{"id":"d"},"powerups":5})"));
    EXPECT_EQ(game.user->powerups(), 3) << "a lower local count stays";
    EXPECT_EQ((*pvp.getBestMatches())[1]->getOpponentId(), "d");
    EXPECT_EQ(pvp.getBestMatches()->size(), 3u);
    // The proxy holds the list with the replacement, and says so to its listeners.
    EXPECT_EQ(rt::JSON::stringify(matches.getBestMatchesDetails()), R"(["a","d","c"])");
    EXPECT_EQ(announced, (std::vector<std::string> {R"(["a","b","c"])", R"(["a","d","c"])"}));

    // A shuffle answered after the list was renewed keeps the new list and still takes the count.
    EXPECT_TRUE(pvp.shuffleBestMatch(list[2]));
    // Renewed while the shuffle of "c" is under way, so the entry to replace is gone when the
    // answer comes. Opponent "f" is then dropped with one log entry, and the list stays at "e".
    pvp.processBestMatchDetails(rt::JSON::parse(R"({"details":[{"id":"e"}],"reset":1900000000})"));
    errors.clear();
    pvp.onShuffleBestMatch(rt::Value(R"({"newbestmatch":{"id":"f"},"powerups":2})"));
    ASSERT_EQ(pvp.getBestMatches()->size(), 1u);
    EXPECT_EQ(pvp.getBestMatches()->front()->getOpponentId(), "e");
    EXPECT_EQ(game.user->powerups(), 2);
    EXPECT_EQ(errors.size(), 1u);

    game.popups.clear();
    pvp.onShuffleBestMatch(rt::Value(R"({"newbestmatch":null,"powerups":2})"));
    // A new match without a power-up count is treated as an error, whereas an explicit null with a
    // count means that there is nobody else to suggest.
    pvp.onShuffleBestMatch(rt::Value(R"({"newbestmatch":{"id":"g"}})"));
    ASSERT_EQ(game.popups.size(), 2u);
    EXPECT_EQ(game.popups[0].title, "T(NO_OTHER_BEST_MATCH_FOUND)");
    EXPECT_EQ(game.popups[1].title, "T(BEST_MATCH_ERROR_POPUP_TITLE)");
}

// A failed shuffle pushes no list; its caller hears of that once, and a reply with a list ends it
// as usual. An empty (or unreadable) reply is only logged; the others show their popup.
TEST_F(PvPControllerTest, AFailedShuffleTellsItsCallerOnce)
{
    pvp.processBestMatchDetails(rt::JSON::parse(R"({"details":[{"id":"a"},{"id":"b"}],"reset":1900000000})"));
    const auto list = *pvp.getBestMatches();
    game.vip = true;
    struct Case {
        const char* name;
        rt::Value reply;
        bool failed;
        std::size_t popups;
    };
    const Case cases[] = {
        {"an error member", rt::Value(R"({"error":"GENERIC_ERROR"})"), true, 1},
        {"no count", rt::Value(R"({"newbestmatch":{"id":"c"}})"), true, 1},
        {"an empty reply", rt::Value(""), true, 0},
        {"unreadable", rt::Value("{not json"), true, 0},
        {"no other match", rt::Value(R"({"newbestmatch":null,"powerups":0})"), false, 1},
        {"a new match", rt::Value(R"({"newbestmatch":{"id":"d"},"powerups":0})"), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screens->calls.clear();
        game.popups.clear();
        // Lives for one round only, so the controller must have called or dropped the callback
        // before the round ends.
        int ended = 0;
        ASSERT_TRUE(pvp.shuffleBestMatch(list[0], [&ended] { ++ended; }));
        pvp.onShuffleBestMatch(c.reply);
        // Asks for the end a second time, after the reply was handled. A failed shuffle must still
        // count 1 and not 2, and an answered one must stay at 0.
        pvp.endFailedShuffle();
        EXPECT_EQ(ended, c.failed ? 1 : 0);
        EXPECT_EQ(callsOf("updateBestMatchesList"), c.failed ? 0 : 1);
        EXPECT_EQ(game.popups.size(), c.popups);
    }
}

} // namespace
} // namespace brimble
