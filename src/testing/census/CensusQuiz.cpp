// The census of the quiz and what surrounds it: the loading cover, a round against the servers'
// bot from its loading to its result, and the daily spin.
#include "testing/census/Census.h"
#include "app/game/Game.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "testing/journeys/Journeys.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {
namespace {

// A round against a random opponent (the servers' bot), on the returning player's own playlist,
// standing on its first question.
void startRound(Census& c)
{
    c.game().quizController()->playChallengeWithRandomUser();
    c.player().waitForText("Pick a playlist", 60000);
    c.player().tap("Blue Lounge");
    c.player().waitForScreen("QuizScreen", 60000);
    c.player().waitUntil("the first question", [&] { return c.player().tappable("answer0"); }, 60000);
}

// The round played to its result; Game Center's question over the first result declined.
void playRound(Census& c)
{
    startRound(c);
    answerEveryQuestion(c.player());
    auto& player = c.player();
    player.waitUntil("the round's result", [&] {
        return player.screenOnTop() == "QuizResultScreen" || player.shows("Game Center");
    }, 60000);
    player.idle(3000);
    if (player.shows("Game Center") && player.tappable("No"))
        player.tap("No");
    player.waitForScreen("QuizResultScreen", 60000);
}

} // namespace

CENSUS_AREA(quiz)
{
    area.show("LoadingScreen", "loading", [](Census& c) { c.screens().showLoadingScreen(); });
    area.show("DailySpinScreen", "today's board", [](Census& c) {
        nlohmann::json items = nlohmann::json::array();
        for (int i = 0; i < 9; ++i)
            items.push_back({{"label", i == 4 ? "50" : "10"}, {"frameName", "smCoins"},
                {"name", {{"en", i == 4 ? "50 coins" : "10 coins"}}}});
        c.server().control("POST", "/game/daily-bonus",
            nlohmann::json {{"userId", c.seeded()["gameId"]}, {"items", items}, {"winner", 4}}.dump());
        c.game().sessionController()->refreshSession(true);
        c.player().idle(2000);
        c.screens().showDailySpinScreen();
    });
    area.show("QuizScreen", "loading", [](Census& c) {
        c.screens().showQuizLoadingScreen("Theo Brandt", "Blue Lounge");
    });
    area.show("QuizScreen", "a question", [](Census& c) { startRound(c); });
    area.show("QuizScreen", "answered", [](Census& c) {
        startRound(c);
        c.player().tap("answer0");
        c.player().idle(600);
    });
    area.show("QuizResultScreen", "first turn, the opponent to play", [](Census& c) { playRound(c); });

    area.base("BaseDailySpinScreen", "the board and wheel the daily spin is built on, shown through DailySpinScreen");
}

} // namespace brimble::testing
