// The census of the quiz and what surrounds it: the loading cover, a round against the servers'
// bot from its loading to its result, and the daily spin.
#include "testing/census/Census.h"
#include "app/game/Game.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "testing/journeys/Journeys.h"
#include "logic/quiz/QuizPresenter.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/result/QuizResultScreen.h"

#include <functional>
#include <optional>
#include <stdexcept>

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
void playRound(Census& c, const std::function<void(Census&)>& start)
{
    start(c);
    answerEveryQuestion(c.player());
    auto& player = c.player();
    player.waitUntil("the round's result", [&] {
        return player.screenOnTop().find("QuizResultScreen") != std::string::npos || player.shows("Game Center");
    }, 60000);
    player.idle(3000);
    if (player.shows("Game Center") && player.tappable("No"))
        player.tap("No");
    player.waitForScreen("QuizResultScreen", 60000);
}

// The result of a round: the first showing plays one, the later ones show its result again as the
// round's end does, so that each tap of the result does not cost a whole round.
struct Played {
    std::shared_ptr<QuizPresenter> presenter;
    rt::Value highscore;
    bool first {false};
};

void showResult(Census& c, std::optional<Played>& played, const std::function<void(Census&)>& start)
{
    if (!played) {
        playRound(c, start);
        auto result = std::dynamic_pointer_cast<QuizResultScreen>(c.screens().getCurrentScreen());
        if (!result)
            throw std::runtime_error("the round did not end on its result");
        played = Played {result->quizPresenter, result->newHighscore, result->isFirstChallenge};
        // Every showing, this one too, is the round's result shown again, so that each tap finds
        // the screen it was counted on.
        c.goHome();
    }
    c.screens().showResultScreen(played->presenter, played->highscore, false, played->first, false);
}

} // namespace

CENSUS_AREA(quiz)
{
    area.show("LoadingScreen", "over home", [](Census& c) { c.screens().showLoadingScreen(); })
        .standsAs("PvpListScreen")
        .leaveOut("root", "the loading cover over home takes every tap while the game loads; home's own taps are "
                          "the home area's");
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
        // As a challenge with the returning player's opponent starts: named as the platform names
        // him, with his platform id for his picture.
        c.screens().showQuizLoadingScreen("Theo B.", "Blue Lounge", "", "returning-theo_brandt");
    });
    area.show("QuizResultScreen", "first turn, the opponent to play", [](Census& c) {
        static std::optional<Played> played;
        showResult(c, played, &startRound);
    })
        .leaveOut("GameOutro.gameResult", "the round's song rows, moved into the outro as it plays on: they are tapped "
                                          "at their first place in the result's pane");
    // Theo Brandt played his turn with every answer right: the returning player's turn from home.
    area.show("QuizResultScreen", "second turn, against every answer right", [](Census& c) {
        static std::optional<Played> played;
        showResult(c, played, [](Census& c) {
            // The round before comes first, as the result of the last round; its Next leads on.
            c.player().tapForScreen("Play", "QuizResultScreen", 60000);
            c.player().waitForText("Your last round", 60000);
            auto onQuiz = [&] {
                const std::string top = c.player().screenOnTop();
                return top == "QuizScreen" || top.ends_with("::QuizScreen");
            };
            for (int step = 0; step < 6 && !onQuiz(); ++step) {
                c.player().tap("Next", 60000);
                c.player().idle(1500);
            }
            c.player().waitForScreen("QuizScreen", 60000);
            c.player().waitUntil("the first question", [&] { return c.player().tappable("answer0"); }, 60000);
        });
    })
        .leaveOut("GameOutro.gameResult", "the round's song rows, moved into the outro as it plays on: they are tapped "
                                          "at their first place in the result's pane");
    area.show("QuizScreen", "a question answered", [](Census& c) {
        startRound(c);
        c.player().tap("answer0");
        c.player().idle(600);
    });

    area.base("BaseDailySpinScreen", "the board and wheel the daily spin is built on, shown through DailySpinScreen");
}

} // namespace brimble::testing
