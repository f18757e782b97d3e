// The census of the home screen and the screens that set a new game up from it.
#include "testing/census/Census.h"

#include "app/game/Game.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/CarouselViewInfo.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TransformGestureEvent.h"
#include "testing/DevServer.h"
#include "testing/journeys/Journeys.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/home/PvpListScreen.h"
#include "ui/screens/home/PvpListScreenCarousel.h"

namespace brimble::testing {

namespace {

// A challenge to a new rival for each showing: a playlist picked starts the game with him.
void challengeNewRival(Census& c)
{
    static int rivals = 0;
    const std::string id = "census-rival-" + std::to_string(++rivals);
    c.server().control("POST", "/users",
        nlohmann::json {{"userId", id}, {"authToken", id + "-token-0123456789abcdef"},
            {"username", "rival_" + std::to_string(rivals)}, {"firstName", "Rival"},
            {"lastName", std::to_string(rivals)}}
            .dump());
    // His game record, without which the game server knows no such opponent.
    c.server().control("POST", "/live/players", nlohmann::json {{"userId", id}}.dump());
    if (auto* quiz = QuizController::instance())
        quiz->playChallengeWithBrimId(id);
}

// The same as the player's first game starts it: the challenge's playlist step reads the player's
// first-time flag as it begins, and the flag is put back once the picker stands, so that no later
// showing plays as a new player.
void firstChallenge(Census& c)
{
    auto& session = c.game().session();
    auto user = session ? session->getUser() : nullptr;
    if (!user)
        throw std::runtime_error("no player is signed in");
    const bool was = user->isFirstTimePlaying;
    user->isFirstTimePlaying = true;
    try {
        challengeNewRival(c);
        c.player().waitForScreen("SelectGenreScreenBeginner", 30000);
    } catch (...) {
        user->isFirstTimePlaying = was;
        throw;
    }
    user->isFirstTimePlaying = was;
    c.player().waitUntil(
        "the introduction's button", [&] { return c.player().tappable("green"); }, 20000);
    c.player().waitForPictures();
}

// The five rows as the servers seeded them: a tap on one (a nudge sent, a finished game taken off)
// changes it, and each showing starts from the same rows.
void freshRows(Census& c)
{
    c.server().control(
        "POST", "/game/challenges/forget", nlohmann::json {{"userId", c.seeded().value("gameId", "")}}.dump());
    c.server().control("POST", "/game/returning-player", nlohmann::json {{"userId", RETURNING_USER}}.dump());
    // The phone forgets the finished game it took off, which the servers list again.
    if (auto* pvp = PvPController::instance())
        pvp->deletedPvps = rt::Value::newObject();
    if (auto* session = SessionController::instance())
        session->refreshSession(true);
    c.goHome();
    c.player().waitUntil(
        "the seeded rows", [&] { return c.player().shows("Margot F.") && c.player().shows("Theo B."); }, 20000);
    // The carousel turns on its own; it stands still while the census taps what the slide shows.
    c.screens().pausePvpCarousel();
}

// The home's carousel, held still: it turns on its own, and each new home starts it on the slide
// after the one last seen.
std::shared_ptr<PvpListScreenCarousel> stillCarousel(Census& c)
{
    c.screens().pausePvpCarousel();
    auto home = std::dynamic_pointer_cast<PvpListScreen>(c.screens().getCurrentScreen());
    if (!home || !home->carousel())
        throw std::runtime_error("the home shows no carousel");
    return home->carousel();
}

// The kind of the slide on view.
std::string slideOnView(const PvpListScreenCarousel& carousel)
{
    const auto info = carousel.infoAt(PvpListScreenCarousel::WIDTH);
    return info ? info->displayClass : std::string();
}

// One swipe across the strip, as a finger makes it (-1: the next slide in, 1: the one before), its
// slide let settle.
void swipe(Census& c, PvpListScreenCarousel& carousel, double direction)
{
    carousel.container()->dispatchEvent(std::make_shared<rt::TransformGestureEvent>(
        rt::TransformGestureEvent::GESTURE_SWIPE, true, false, "all", 0, 0, 1, 1, 0, direction, 0));
    c.player().waitUntil(
        "the carousel's swipe", [&] { return !carousel.isScrolling(); }, 5000);
    c.player().idle(100);
}

// The carousel swiped on until a slide of that kind (showing `text`, when given) stands on view,
// so that every fresh showing has the same slide and neighbours: far quicker than its own turn,
// which stays on each slide for seconds.
std::shared_ptr<PvpListScreenCarousel> heldOn(Census& c, const std::string& kind, const std::string& text = "")
{
    auto carousel = stillCarousel(c);
    for (int swipes = 0; slideOnView(*carousel) != kind || (!text.empty() && !c.player().shows(text)); ++swipes) {
        if (swipes > 12)
            throw std::runtime_error("the carousel shows no slide " + kind);
        swipe(c, *carousel, -1);
    }
    c.player().waitForPictures();
    return carousel;
}

void swipedTo(Census& c, const std::string& kind, const std::string& text = "")
{
    freshRows(c);
    heldOn(c, kind, text);
}

constexpr const char* ROWS_TAPPED = "the rows are tapped on the showing of the five row states";
constexpr const char* BUTTONS_TAPPED = "the home's buttons are tapped on the showing of the five row states";
// The census names a part by the start of its path, and the list's scrolling surface is the start of
// every path of the home: the showing of the five row states lets that surface alone pass quietly
// and checks every other tap; the others let the whole surface pass.
constexpr const char* LIST_SURFACE = "the list scrolls under a finger; a tap on its blank stretch does nothing";
constexpr const char* NEARBY_SURFACE = "the page of nearby players scrolls under a finger; with nobody nearby a tap "
                                       "on its blank stretch does nothing";

} // namespace

// The playlist buttons of the pick, each with its free trial's label.
std::vector<std::string> freeTrials()
{
    std::vector<std::string> labels;
    for (int i = 0; i < 10; ++i)
        labels.push_back("freeGenreButton_iPhone4#" + std::to_string(i) + ".freeText");
    return labels;
}

// The suggested opponent's picture, which the explanation a tap opens stands over.
constexpr const char* NOT_VIP_PICTURE
    = "only a VIP sees the suggested opponent's picture: \"Not VIP: clicks on `info.oppPic` and on `infoButton` go "
      "to `onInfoClick` (the picture stays empty).\"";

CENSUS_AREA(home)
{
    area.show("PvpListScreen", "five row states", freshRows)
        .quietItself("Sprite.PvpListScreen.Sprite", LIST_SURFACE)
        .leaveOutUnder("Sprite.PvpListScreen.Sprite.PlayListAssembled", {"PvpListScreenCarousel"},
            "each new home starts the carousel on the slide after the one last seen: its "
            "slides are tapped on the showings that turn it to one");
    // The carousel's slides, each kind swiped to within the home, and the strip swiped back.
    area.base("CarouselSlide", "HighScoreView", "the common life of the carousel's slides, shown through each kind");
    auto slide = [&area](const char* kind, const char* state, const char* text = "") -> CensusShowing& {
        return area
            .show(kind, state,
                [kind = std::string(kind), text = std::string(text)](Census& c) { swipedTo(c, kind, text); })
            .standsAs("PvpListScreen")
            .leaveOutUnder("Sprite.PvpListScreen.Sprite.PlayListAssembled.Sprite", {"PvpListElement"}, ROWS_TAPPED)
            .leaveOutUnder("Sprite.PvpListScreen.Sprite.PlayListAssembled", {"ShopCreateButtonArea"}, BUTTONS_TAPPED)
            .leaveOut("Sprite.PvpListScreen.PlayListSettingsButton", BUTTONS_TAPPED)
            .quiet("Sprite.PvpListScreen.Sprite", LIST_SURFACE);
    };
    slide("HighScoreView", "carousel on the week's best score");
    // Its title is the server's, in the game's language ("Bon retour" in French): its kind names it.
    slide("GenericCarouselView", "carousel on the servers' welcome slide");
    slide("NewPlaylistView", "carousel on the new playlists");
    slide("FlickoryView", "carousel on the sister game's invitation");
    slide("TimeRemainingView", "carousel on the time left in the week");
    slide("NatterlyView", "carousel on the messaging app's invitation");
    area.show("PvpListScreenCarousel", "swiped back from the week's best score",
            [](Census& c) {
                freshRows(c);
                auto carousel = heldOn(c, "HighScoreView");
                const std::string before = slideOnView(*carousel);
                swipe(c, *carousel, 1);
                if (slideOnView(*carousel) == before)
                    throw std::runtime_error("the swipe back left the slide " + before + " on view");
                c.player().waitForPictures();
            })
        .standsAs("PvpListScreen")
        .leaveOutUnder("Sprite.PvpListScreen.Sprite.PlayListAssembled.Sprite", {"PvpListElement"}, ROWS_TAPPED)
        .leaveOutUnder("Sprite.PvpListScreen.Sprite.PlayListAssembled", {"ShopCreateButtonArea"}, BUTTONS_TAPPED)
        .leaveOut("Sprite.PvpListScreen.PlayListSettingsButton", BUTTONS_TAPPED)
        .quiet("Sprite.PvpListScreen.Sprite", LIST_SURFACE);
    area.show(
        "CreateGameScreen", "from the home's create button", [](Census& c) { c.screens().showCreateGameScreen(true); });
    area.show("CreateGameScreen", "without best matches", [](Census& c) { c.screens().showCreateGameScreen(false); });
    area.show("BestMatchesScreen", "suggested opponents, a player who is not VIP",
            [](Census&) {
                if (auto* pvp = PvPController::instance())
                    pvp->showBestMatchesScreen(nullptr, "CreateGamePage");
            })
        .declare("oppPic", "placeholder-picture", NOT_VIP_PICTURE)
        .afterTap("Sprite.BestMatchesScreen.Sprite.BestMatchPanel.infoButton",
            [](CensusShowing& row) { row.declare("oppPic", "placeholder-picture", NOT_VIP_PICTURE); })
        .afterTap("Sprite.BestMatchesScreen.Sprite.BestMatchPanel.panelInfoAnimation.info.oppPic",
            [](CensusShowing& row) { row.declare("oppPic", "placeholder-picture", NOT_VIP_PICTURE); });
    area.show("EmailUsernameInputScreen", "empty form", [](Census& c) { c.screens().showEmailUsernameInputScreen(); });
    area.show("IOSConnectScreen", "nobody nearby", [](Census& c) { c.screens().showLocalMatchScreen({}); })
        .quietItself("Sprite.IOSConnectScreen", NEARBY_SURFACE);
    area.show("NewChallengeDetailsScreen", "a challenge to accept",
        [](Census& c) { c.player().tapForScreen("Accept", "NewChallengeDetailsScreen"); });
    area.show("PickAPlaylistScreen", "a challenge to a player never met", &challengeNewRival)
        .declare("freeGenreButton_iPhone4#5.freeText", "text-covered",
            "the list's last row runs under the soft strip over the bottom button until scrolled: \"`blur`: width = "
            "`UIUtils.stageWidth` / s, y = H - `blur.height`\", \"the soft strip behind the bottom button\"")
        .onlyOn({"iPhone4"})
        .declareUnder("root.#0.#0.#1", freeTrials(), "low-contrast",
            "the free trial's orange label, 0xFF6B12 on white, is 2.9:1: the offer's own colour");
    // A player's very first challenge: the playlists the player owns introduced, then the first offer
    // with its shuffle, each from a challenge to a new rival as the first game starts one.
    area.show("SelectGenreScreenBeginner", "the playlists the player owns", &firstChallenge);
    area.show("SelectGenreScreenBeginner", "the first offer", [](Census& c) {
        firstChallenge(c);
        c.player().tap("green");
        c.player().waitUntil(
            "the offer and its shuffle", [&] { return c.player().tappable("shuffle"); }, 20000);
        c.player().waitForPictures();
    });
    area.show("FirstTimeLoadingScreen", "shown", [](Census& c) { c.screens().showFirstTimeLoadingScreen(); });
    // Last: the player's games are gone for good once it has shown.
    area.show("PvpListScreen", "a player with no games",
            [](Census& c) {
                c.server().control("POST", "/game/challenges/forget",
                    nlohmann::json {{"userId", c.seeded().value("gameId", "")}}.dump());
                if (auto* session = SessionController::instance())
                    session->refreshSession(true);
                c.player().idle(3000);
                // The same slide on every fresh showing, so that each finds the carousel's taps again.
                heldOn(c, "HighScoreView");
            })
        .quiet("Sprite.PvpListScreen.Sprite", LIST_SURFACE);
}

} // namespace brimble::testing
