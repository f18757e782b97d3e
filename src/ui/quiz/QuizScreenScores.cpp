/*
 * Runs the two score counters and marks which player leads. The player's panel is moved from the
 * intro to the game zone before the counters start, and putBackScore() moves it home; both moves
 * check where the panel hangs first, so repeating one changes nothing.
 */
#include "ui/quiz/QuizScreen.h"

#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/KeepingPlace.h"
#include "ui/quiz/QuizParts.h"
#include "ui/quiz/TextNumberAnimator.h"

namespace brimble {

// The scores.

void QuizScreen::updateScoreDisplayToIndicateLeader(std::uint32_t playerScore, std::uint32_t opponentScore)
{
    // The panel is kept once found: after the move it no longer hangs under the intro, where this
    // lookup starts.
    if (!userPanel)
        userPanel = Screen::part<rt::MovieClip>(gameIntro, "userPanel", PARTS_MOVE);
    scoreTextfield = Screen::part<rt::TextField>(userPanel, "userScore", PARTS_MOVE);
    putScoreOnTop();
    bool opponentPlayed = quizPresenter && quizPresenter->hasOpponentPlayed();
    // The opponent's score is set at once, while the player's counts up for a second.
    if (opponentPlayed)
        opponentScoreAnimator->animateTo(static_cast<std::int32_t>(opponentScore), 0);
    userScoreAnimator->animateTo(static_cast<std::int32_t>(playerScore), 1.0);
    auto friendsPanel = Screen::part<rt::MovieClip>(gameIntro, "friendsPanel", PARTS_MOVE);
    if (auto score = Screen::part(friendsPanel, "friendsScore", PARTS_MOVE))
        score->setVisible(true);
    if (scoreTextfield)
        scoreTextfield->setVisible(true);
    if (!opponentPlayed)
        return;
    // The lead must be strict and past the first question. At 1000 to 900 the player's panel goes
    // to frame 8 from index 1 on; at index 0, or on a tie, the opponent's panel gets it.
    bool playerLeads = quizPresenter->currentQuestionIndex != 0 && opponentScore < playerScore;
    if (auto look = Screen::part<rt::MovieClip>(userPanel, "userPanel", PARTS_MOVE))
        look->gotoAndStop(playerLeads ? 8 : 1);
    if (auto look = Screen::part<rt::MovieClip>(friendsPanel, "friendsPanel", PARTS_MOVE))
        look->gotoAndStop(playerLeads ? 1 : 8);
}

void QuizScreen::putScoreOnTop()
{
    if (userPanel && gameIntro && gameIntro->contains(userPanel))
        reparentKeepingPlace(userPanel, coreGame);
}

void QuizScreen::putBackScore()
{
    if (userPanel && coreGame && gameIntro && coreGame->contains(userPanel))
        reparentKeepingPlace(userPanel, gameIntro);
}

std::shared_ptr<rt::MovieClip> QuizScreen::scorePanel()
{
    return userPanel ? userPanel : Screen::part<rt::MovieClip>(gameIntro, "userPanel", PARTS_MOVE);
}

} // namespace brimble
