// The census of the quiz and what surrounds it: the loading cover, a round against the servers'
// bot from its loading to its result, and the daily spin.
#include "app/game/Game.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MovieClip.h"
#include "testing/census/Census.h"
#include "testing/journeys/Journeys.h"
#include "ui/popups/ScreenManager.h"
#include "ui/quiz/AnswerButtonsHelper.h"
#include "ui/quiz/QuizScreen.h"
#include "ui/screens/result/QuizResultScreen.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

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
    c.player().waitUntil(
        "the first question", [&] { return c.player().tappable("answer0"); }, 60000);
}

// The answer button that holds the right answer of the question on screen (the buttons are
// shuffled), none while no question stands.
std::string rightAnswerButton(Census& c)
{
    auto quiz = std::dynamic_pointer_cast<QuizScreen>(c.screens().getCurrentScreen());
    if (!quiz || !quiz->answerButtonsHelper)
        return {};
    const auto& helper = *quiz->answerButtonsHelper;
    for (std::size_t k = 0; k < helper.answers.size() && k < helper.answerButtons.size(); ++k)
        if (helper.answers[k].isCorrect && helper.answerButtons[k])
            return helper.answerButtons[k]->name();
    return {};
}

// A person answers once the clip has played a moment: the n-th question is answered by `button`
// only after its clip has run `listenMs[n]` (the last time for any question after), so each
// answer on the result carries the time a real round takes rather than the instant it could be
// tapped. Nothing is answered while the quiz still stands on the question before.
std::function<std::string(int)> afterListening(
    Census& c, std::vector<std::int32_t> listenMs, std::function<std::string(int)> button)
{
    return [&c, listenMs = std::move(listenMs), button = std::move(button)](int question) -> std::string {
        auto quiz = std::dynamic_pointer_cast<QuizScreen>(c.screens().getCurrentScreen());
        if (!quiz || !quiz->quizPresenter || !quiz->quizPresenter->quizModel() || !quiz->currentQuestion)
            return {};
        const auto questions = quiz->quizPresenter->quizModel()->getQuestions();
        if (question < 0 || std::size_t(question) >= questions.size() || questions[question] != quiz->currentQuestion)
            return {};
        const std::int32_t wait = listenMs[std::min(std::size_t(question), listenMs.size() - 1)];
        if (quiz->currentQuestion->getSongPosition() < wait)
            return {};
        return button(question);
    };
}

// A player who guesses, in the time a guess takes: the n-th question's n % 4-th button.
std::function<std::string(int)> guessing(Census& c)
{
    return afterListening(
        c, {2300, 3100, 1800, 2700, 2100}, [](int question) { return "answer" + std::to_string(question % 4); });
}

// The round played to its result, each question answered by `pick` (by default as a player who
// guesses, a few seconds into each clip); Game Center's question over the first result declined.
void playRound(Census& c, const std::function<void(Census&)>& start, std::function<std::string(int)> pick = {})
{
    start(c);
    answerEveryQuestion(c.player(), pick ? pick : guessing(c));
    auto& player = c.player();
    player.waitUntil(
        "the round's result",
        [&] {
            return player.screenOnTop().find("QuizResultScreen") != std::string::npos || player.shows("Game Center");
        },
        60000);
    player.idle(3000);
    if (player.shows("Game Center") && player.tappable("No"))
        player.tap("No");
    player.waitForScreen("QuizResultScreen", 60000);
}

// A result reached once by `reach` (a round played, a row's Play), then shown again as the round's
// end shows it, so that each tap of the result does not cost a whole round.
struct Played {
    std::shared_ptr<QuizPresenter> presenter;
    rt::Value highscore;
    bool first {false};
};

void showResult(Census& c, std::optional<Played>& played, const std::function<void(Census&)>& reach)
{
    if (!played) {
        reach(c);
        auto result = std::dynamic_pointer_cast<QuizResultScreen>(c.screens().getCurrentScreen());
        if (!result)
            throw std::runtime_error("no round's result stands");
        played = Played {result->quizPresenter, result->newHighscore, result->isFirstChallenge};
        // Every showing, this one too, is the result shown again, so that each tap finds the
        // screen it was counted on.
        c.goHome();
    }
    c.screens().showResultScreen(played->presenter, played->highscore, false, played->first, false);
}

// Theo Brandt's row: its Play shows the round before first, as the result of the last round.
void playTheo(Census& c)
{
    c.player().tapForScreen("Play", "QuizResultScreen", 60000);
    c.player().waitForText("Your last round", 60000);
}

// The week just over as the home shows it: last week the player beat one opponent, tied with another
// (a tie counts as beaten) and lost to a third; the summary then stands at its Next.
void weekOver(Census& c)
{
    static bool seeded = false;
    const auto& opponents = c.seeded()["opponents"];
    if (!seeded) {
        const std::pair<int, int> scores[] = {{3, 1}, {2, 2}, {1, 4}};
        std::size_t n = 0;
        for (const auto& opponent : opponents) {
            if (n == std::size(scores))
                break;
            const auto [mine, theirs] = scores[n++];
            c.server().control("POST", "/game/weeks",
                nlohmann::json {{"userId", c.seeded()["gameId"]}, {"opponentId", opponent["gameId"]},
                    {"weeks", {{{"weeksAgo", 1}, {"userWins", mine}, {"opponentWins", theirs}}}}}
                    .dump());
        }
        seeded = true;
    }
    c.game().sessionController()->refreshSession(true);
    c.player().waitUntil("last week's scores", [&] {
        auto list = c.game().session() ? c.game().session()->getPvpStatusArray() : nullptr;
        if (!list)
            return false;
        for (const auto& status : *list)
            if (status && status->getOpponentPreviousWeeklyScore() == 4)
                return true;
        return false;
    });
    c.screens().showResetWeeklyScoreAnimation();
    c.player().waitUntil(
        "the summary's Next", [&] { return c.player().tappable("nextButton"); }, 30000);
    c.player().waitForPictures();
}

} // namespace

CENSUS_AREA(quiz)
{
    area.show("LoadingScreen", "over home", [](Census& c) { c.screens().showLoadingScreen(); })
        .standsAs("PvpListScreen");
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
    // A new random opponent: the pairing's first challenge, which its result offers to send on.
    area.show("QuizResultScreen", "first turn of a first challenge, the opponent to play", [](Census& c) {
        static std::optional<Played> played;
        showResult(c, played, [](Census& c) { playRound(c, &startRound); });
        if (!played->first)
            throw std::runtime_error("a round against a new opponent is not shown as a first challenge");
    });
    // Theo Brandt's last round: both players had every answer right as fast, a tie, which a
    // round already over shows as won.
    area.show("QuizResultScreen", "the last round, a tie", [](Census& c) {
        static std::optional<Played> last;
        showResult(c, last, &playTheo);
    });
    // Margot Finch challenged the player with every answer right in 1.5 s: every answer right a
    // little faster beats her.
    area.show("QuizResultScreen", "second turn, won", [](Census& c) {
        static std::optional<Played> played;
        showResult(c, played, [](Census& c) {
            auto accept = [](Census& c) {
                c.player().tapForScreen("Accept", "NewChallengeDetailsScreen", 60000);
                c.player().waitForText("You've been challenged on", 60000);
                c.player().tap("Accept");
            };
            // Every answer right within a second or so, as a player who knows every song.
            playRound(
                c, accept, afterListening(c, {900, 1200, 700, 1100, 1300}, [&c](int) { return rightAnswerButton(c); }));
        });
    });
    // Theo Brandt played his turn with every answer right: the returning player's turn from home.
    area.show("QuizResultScreen", "second turn, against every answer right", [](Census& c) {
        static std::optional<Played> played;
        showResult(c, played, [](Census& c) {
            playRound(c, [](Census& c) {
                // The round before comes first, as the result of the last round; its Next leads on.
                playTheo(c);
                auto onQuiz = [&] {
                    const std::string top = c.player().screenOnTop();
                    return top == "QuizScreen" || top.ends_with("::QuizScreen");
                };
                for (int step = 0; step < 6 && !onQuiz(); ++step) {
                    c.player().tap("Next", 60000);
                    c.player().idle(1500);
                }
                c.player().waitForScreen("QuizScreen", 60000);
                c.player().waitUntil(
                    "the first question", [&] { return c.player().tappable("answer0"); }, 60000);
            });
        });
    });
    area.show("QuizScreen", "a question answered",
            [](Census& c) {
                startRound(c);
                c.player().tap("answer0");
                c.player().idle(600);
            })
        .afterTap("Sprite.QuizScreen.CoreGame.powerupMc.buttonHere.blue", [](CensusShowing& row) {
            row.declareUnder("questions", {"answer0", "answer1", "answer2", "answer3"}, "low-contrast",
                "the power-up dims two wrong answers: \"After the remove-two-answers power-up exactly two wrong "
                "buttons are at alpha 0.2 and do not take taps\"");
        });
    // Last: the week's results it seeds stay with the challenges.
    area.show("ResetWeeklyScoreAnimation", "the week's summary", &weekOver);
    area.show("ResetWeeklyScoreAnimation", "the power-ups won", [](Census& c) {
        weekOver(c);
        c.player().tap("nextButton");
        c.player().waitUntil(
            "the summary's last button", [&] { return c.player().tappable("exitButton"); }, 30000);
    });

    area.base("BaseDailySpinScreen", "DailySpinScreen", "the board and wheel the daily spin is built on");
}

} // namespace brimble::testing
