/*
 * Drives deep links through a real controller and checks what reaches the fake game, screens, shop
 * and quiz. A path goes in by setPath(), which runs the matching link at once, keeps it pending
 * until it can run, or stores an unmatched path as a remote link. Other tests put patterns and
 * URLs straight to a link, without a controller. The fakes live through a whole test, so the table
 * loops clear their records or compare counts taken before and after each case.
 */
#include "logic/controller/deeplinks/DeepLink.h"

#include "brimsdk/services/AppService.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/deeplinks/DeepLinkChallenge.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/quiz/Quiz.h"
#include "testing/logic/DeepLinkTestFixture.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using Links = testing::DeepLinkTestFixture;

// The kind (index in the controller's order) that takes the path, or -1.
int kindOf(const DeepLinkingController& controller, const std::string& path)
{
    // The first match wins, so the index depends on the controller's order. The kind numbers in
    // the tables below are tied to that order and shift if a link is inserted before them.
    const auto& links = controller.localLinks();
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i]->match(path))
            return static_cast<int>(i);
    return -1;
}

// Checks for each path which link takes it, what it captures and which calls follow. A new
// controller per case keeps a pending link or old arguments from leaking into the next one.
TEST_F(Links, EachPathOpensItsPlace)
{
    signIn();
    struct Case {
        const char* path;
        int kind;
        std::vector<std::string> arguments;
        std::vector<std::string> screenCalls;
        std::vector<std::string> shopCalls;
    };
    // Capitals make no difference to a match. "/profile/12ab" yields "12" because the pattern has
    // no end anchor and the group stops at the first non-digit. "/shop/playlist/" matches nothing,
    // as its group needs at least one digit, and "/profile/me" cannot be taken by the numeric
    // profile link.
    const Case cases[] = {
        {"/profile/me", 0, {}, {"showProfileScreen|g1||"}, {}},
        {"/PROFILE/ME", 0, {}, {"showProfileScreen|g1||"}, {}},
        {"/profile/123", 1, {"123"}, {"showProfileScreen|123||"}, {}},
        {"/profile/12ab", 1, {"12"}, {"showProfileScreen|12||"}, {}},
        {"/shop/powerups", 2, {}, {}, {"powerups|Deep link|1"}},
        {"/shop/coins/extra", 3, {}, {}, {"coins|Deep link|1"}},
        {"/shop/playlists", 4, {}, {}, {"playlists|Deep link|1"}},
        {"/shop/playlist/77", 5, {"77"}, {"showShopScreen"}, {"info|77|Deep link|1|1"}},
        {"/shop/playlist/", -1, {}, {}, {}},
        {"/challenge/facebookId_123", 6, {"facebookId_123"}, {}, {}},
        {"/challenge/brimbleId_42", 6, {"brimbleId_42"}, {}, {}},
        {"/challenge/42", 6, {"42"}, {}, {}},
        {"/elsewhere", -1, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto controller = DeepLinkingController::create();
        screens->calls.clear();
        shop.calls.clear();
        ASSERT_EQ(kindOf(*controller, c.path), c.kind);
        controller->setPath(c.path);
        // A path that no local link takes must not be lost: the controller keeps it as the pending
        // remote link and hands it out unchanged.
        if (c.kind < 0) {
            EXPECT_EQ(controller->consumePendingRemoteLink(), c.path);
            continue;
        }
        // The arguments are read from the controller's own link object, the one that ran. No
        // pending link afterwards shows that it ran at once instead of waiting.
        EXPECT_EQ(controller->localLinks()[c.kind]->arguments(), c.arguments);
        EXPECT_EQ(controller->pendingLocalLink(), nullptr);
        if (c.kind == 6)
            continue; // the challenge's action has its own table
        EXPECT_EQ(screens->calls, c.screenCalls);
        EXPECT_EQ(shop.calls, c.shopCalls);
    }
    // A link built without a pattern must match nothing, not even the empty path, which an empty
    // expression would otherwise accept.
    EXPECT_FALSE(DeepLink().match("$a"));
    EXPECT_FALSE(DeepLink().match(""));
}

// Before the player's record has loaded (no game id yet): the player's own profile waits for the
// id that names it, then opens on it; another player's profile is named by the link and opens at once.
TEST_F(Links, TheOwnProfileWaitsForThePlayersGameIdThenOpens)
{
    struct Case {
        const char* path;
        bool waits;
        const char* opened;
    };
    for (const Case& c : {Case {"brimble://open/profile/me", true, "showProfileScreen|g1||"},
             Case {"brimble://open/profile/123", false, "showProfileScreen|123||"}}) {
        SCOPED_TRACE(c.path);
        signIn();
        // The id is cleared after signing in and before the path is set, because setPath() runs a
        // link immediately when it can.
        game.userId.clear();
        screens->calls.clear();
        auto controller = DeepLinkingController::create();
        controller->setPath(c.path);
        EXPECT_EQ(controller->pendingLocalLink() != nullptr, c.waits);
        if (c.waits) {
            EXPECT_TRUE(screens->calls.empty());
            // The waiting link is tried again explicitly once the id is there. It must then leave
            // the pending slot, or a further try would open the profile twice.
            game.userId = "g1";
            controller->tryConsumePendingLocalLink();
            EXPECT_EQ(controller->pendingLocalLink(), nullptr);
        }
        EXPECT_EQ(screens->calls, std::vector<std::string>({c.opened}));
    }
}

// Lets a test put any pattern to the base class's matcher without bringing in the action of a real
// link.
struct PatternLink : DeepLink {
    explicit PatternLink(std::string_view pattern)
        : DeepLink(pattern)
    {
    }
};

// Matching first rules paths out by the pattern's leading text; these are the patterns where
// that text could wrongly rule a match out.
TEST(DeepLinkPattern, LeadingTextNeverRulesOutAMatch)
{
    // In "^/ab?c" the "b" may be missing, so only "/a" is certain leading text; ruling out by
    // "/ab" would lose "/ac". The same holds for "*" and "{0,2}". In "^/a|/b" the anchor binds the
    // first alternative alone, so "x/b" matches in its middle. Inside brackets the bar is a plain
    // character, not an alternative. The false rows show that paths are still turned away.
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        {"^/shop/coins", "/SHOP/Coins/more", true},
        {"^/Shop/coins", "/shop/coins", true},
        {"^/shop/coins", "/shop/coin", false},
        {"^/ab?c", "/ac", true},
        {"^/ab*c", "/ac", true},
        {"^/ab{0,2}c", "/ac", true},
        {"^/a|/b", "x/b", true},
        {"^/(a|b)c", "/bc", true},
        {"^/x[|]y", "/x|y", true},
        {"^/x[|]y", "z/y", false},
        {"/mid", "x/mid", true},
        {"^/challenge/([0-9]+)", "/profile/12", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternLink(c.pattern).match(c.path), c.matches) << c.pattern << " on " << c.path;
}

// A challenge with the opponent `id`, whose round the opponent created and the player is to answer,
// or, `waitsOnOpponent`, one the player created and the opponent is to answer.
std::shared_ptr<PvPStatus> challengeWith(
    const char* id, const char* facebookId, const char* brimId, int score, bool waitsOnOpponent = false)
{
    auto status = std::make_shared<PvPStatus>();
    // The state is the second player's turn, so whoever did not create the round has to answer:
    // with createdBy "g1" that is the opponent, otherwise the player. The player is side "a" and
    // the opponent side "b". As b's score is fixed at 0, a `score` of 0 makes a challenge that
    // looks new and a higher one a challenge already scored.
    rt::Value round = rt::Value::object(
        {{"createdBy", waitsOnOpponent ? "g1" : id}, {"currentState", std::string(Quiz::STATE_SECOND_PLAYER_TURN)}});
    status->initWithObject(rt::Value::object({{"quiz", round}, {"opponentName", "Opp"}, {"opponentFuid", facebookId},
        {"opponentGrandoId", brimId}, {"aId", "g1"}, {"bId", id}, {"aGlobalScore", score}, {"bGlobalScore", 0}}));
    return status;
}

// Follows a challenge link to each of its outcomes: a new game, the details of an existing
// challenge, a question about another account, or no game at all. The started game is read from
// the quiz's state machine, the rest from the records of the fakes.
TEST_F(Links, TheChallengeAction)
{
    signIn();
    // Puts one app's details in the cache so that the account question can show its name. The case
    // with appId "Nope" has no such entry and must still bring up the question.
    brim::AppService::instance().processAppData(
        rt::Value::object({{"id", "Grandwell"}, {"appName", "Grandwell Games"}}));
    struct Case {
        const char* name;
        const char* url;
        bool inPlay;
        bool existingNew;
        bool existingScored;
        bool limitReached;
        int pauses;
        std::vector<std::string> played;
        std::vector<std::string> detailScreens;
        int popups;
        std::string popupText;
    };
    // A userId equal to the signed-in platform id ("me1") changes nothing, while a different one
    // stops the challenge and asks first. The opponent "42" has the social id "842" in the list,
    // so the link "facebookId_842" finds that challenge and starts the game by game id,
    // "brimble:42". Challenges that wait on the opponent start nothing and open no details.
    const Case cases[] = {
        {"new by platform id", "brimble://challenge/42", false, false, false, false, 0, {"brim:42"}, {}, 0, ""},
        {"new by game id", "brimble://challenge/brimbleId_42", false, false, false, false, 0, {"brimble:42"}, {}, 0,
            ""},
        {"new by social id", "brimble://challenge/facebookId_7", false, false, false, false, 0, {"facebook:7"}, {}, 0,
            ""},
        {"capital reference prefix", "BRIMBLE://open/challenge/FACEBOOKID_7", false, false, false, false, 0,
            {"facebook:7"}, {}, 0, ""},
        {"in play pauses first", "brimble://challenge/42", true, false, false, false, 1, {"brim:42"}, {}, 0, ""},
        {"own userId", "brimble://challenge/42?userId=me1", false, false, false, false, 0, {"brim:42"}, {}, 0, ""},
        {"other userId, cached Grandwell", "brimble://challenge/42?userId=7", false, false, false, false, 0, {}, {}, 1,
            "Grandwell Games"},
        {"other userId, app not cached", "brimble-premium://challenge/42?userId=7&appId=Nope", false, false, false,
            false, 0, {}, {}, 1, ""},
        {"existing new challenge", "brimble://challenge/brimbleId_42", false, true, false, false, 0, {}, {"42"}, 0, ""},
        {"existing scored challenge", "brimble://challenge/facebookId_842", false, false, true, false, 0,
            {"brimble:42"}, {}, 0, ""},
        {"existing challenge waiting on the opponent", "brimble://challenge/brimbleId_43", false, false, false, false,
            0, {}, {}, 0, ""},
        {"new challenge sent, waiting on the opponent", "brimble://challenge/brimbleId_44", false, false, false, false,
            0, {}, {}, 0, ""},
        {"limit reached", "brimble://challenge/42", false, false, false, true, 0, {}, {}, 0, ""},
    };
    auto session = std::make_shared<SessionProxy>();
    game.sessionProxy = session;
    // The game the controller started, as "brim:ID", "brimble:ID" or "facebook:ID".
    auto startedSince = [&](const std::shared_ptr<PvpMachine>& before) {
        std::vector<std::string> played;
        const auto& machine = quiz.pvpStateMachine();
        // An unchanged machine is one left by an earlier case, so it must not be reported as a
        // game started by this one.
        if (!machine || machine == before)
            return played;
        const rt::Value& data = machine->pvpModel()->quizRequestData;
        // The kind of id shows in which key the request data carries. Every key present is added,
        // so a request naming the opponent in two ways would fail the comparison.
        for (const auto& [key, kind] : {std::pair {"opponentBrimId", "brim:"}, std::pair {"opponentId", "brimble:"},
                 std::pair {"opponentFuid", "facebook:"}}) {
            if (data.hasOwn(key))
                played.push_back(kind + data.get(key).toString());
        }
        return played;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quiz.pvpActive = c.inPlay;
        // The quiz is shared by all cases, so its machine and its pause count are noted before the
        // link runs and compared afterwards.
        const auto machineBefore = quiz.pvpStateMachine();
        const int pausesBefore = quiz.pauses();
        SessionProxy::PvPStatusList list;
        if (c.existingNew)
            list.push_back(challengeWith("42", "842", "b42", 0));
        if (c.existingScored)
            list.push_back(challengeWith("42", "842", "b42", 3));
        // These two are in the list for every case, so the other links also prove that unrelated
        // challenges do not get in their way. One has a score and one has none, as both sorts must
        // wait for the opponent.
        list.push_back(challengeWith("43", "843", "b43", 2, true));
        list.push_back(challengeWith("44", "844", "b44", 0, true));
        // The limit of displayed challenges is reached with as many others.
        for (int i = 0; c.limitReached && i < GameConstants::maxDisplayedChallengesFree; ++i)
            list.push_back(challengeWith(("o" + std::to_string(i)).c_str(), "", "", 1));
        session->setPvpStatusArray(std::move(list));
        // The screen calls are not cleared here, so the loading screens are counted as a
        // difference. Of detailScreens only the size is compared.
        const auto detailsBefore = std::count(screens->calls.begin(), screens->calls.end(), "showLoadingScreen");
        // Cleared just before the link runs, so that the first call recorded afterwards belongs to
        // the link.
        game.calls.clear();
        screens->popups.clear();

        auto controller = DeepLinkingController::create();
        controller->setPath(c.url);
        EXPECT_EQ(quiz.pauses() - pausesBefore, c.pauses);
        // A started game may go on to the quiz request, which fails here without a game server.
        ASSERT_FALSE(game.calls.empty());
        // The main screen has to come before any other game call, in every case, also when no
        // challenge is started.
        EXPECT_EQ(game.calls.front(), "showMainScreen");
        EXPECT_EQ(startedSince(machineBefore), c.played);
        // Details not cached are fetched under the loading screen.
        EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showLoadingScreen") - detailsBefore,
            static_cast<long>(c.detailScreens.size()));
        ASSERT_EQ(static_cast<int>(screens->popups.size()), c.popups);
        if (c.popups) {
            // An empty popupText is found in any text, so for the app that is not cached this line
            // checks only that there is a question to read.
            EXPECT_NE(screens->popups[0].text.find(c.popupText), std::string::npos);
            // Answering yes must end in a logout, since the link is meant for another account than
            // the one signed in.
            screens->popups[0].yes();
            EXPECT_EQ(game.calls.back(), "logout");
        }
    }
}

// The path fits the pattern, so the first exception comes from the URL, which this kind of link
// needs parsed. Arguments and query must both stay empty after the failure, so that no half-loaded
// challenge can run. The last load fails earlier, because "/nothing" does not fit the pattern.
TEST_F(Links, AChallengeLinkWhoseUrlDoesNotParseIsDropped)
{
    signIn();
    DeepLinkChallenge link;
    EXPECT_THROW(link.load("/challenge/42", "/challenge/42\\x?userId=7"), std::exception);
    EXPECT_TRUE(link.arguments().empty());
    EXPECT_TRUE(link.queryObject().isNull());
    EXPECT_THROW(link.load("/nothing", "/nothing"), std::exception);
}

} // namespace
} // namespace brimble
