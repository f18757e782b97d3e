#include "ui/quiz/QuizScreen.h"

#include "art/FrameScript.h"
#include "core/translations/TranslationManager.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/KeepingPlace.h"
#include "ui/quiz/QuizParts.h"
#include "ui/quiz/TextNumberAnimator.h"

namespace brimble {

// The scores.

void QuizScreen::updateScoreDisplayToIndicateLeader(std::uint32_t playerScore, std::uint32_t opponentScore)
{
    if (!userPanel)
        userPanel = Screen::part<rt::MovieClip>(gameIntro, "userPanel", PARTS_MOVE);
    scoreTextfield = Screen::part<rt::TextField>(userPanel, "userScore", PARTS_MOVE);
    putScoreOnTop();
    bool opponentPlayed = quizPresenter && quizPresenter->hasOpponentPlayed();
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

// The progress strip.

void QuizScreen::updateProgressBarStrip(std::uint32_t index)
{
    if (index > 0) {
        if (currentProgressBar)
            updateProgressBarOfPreviousQuestion();
        else
            updateProgressBarAfterResumingQuiz(index);
    }
    auto strip = Screen::part<rt::DisplayObjectContainer>(coreGame, "progressBar", PARTS_MOVE);
    // A question past the strip's five segments has none to show.
    currentProgressBar = Screen::part<rt::MovieClip>(strip, "progress" + std::to_string(index), PARTS_MOVE);
    if (!currentProgressBar)
        return;
    if (index > 0)
        strip->addChild(currentProgressBar);
    if (currentQuestion) {
        std::string key = currentQuestion->getLocalType();
        for (const char* field : {"progressBar.textfield", "progressBar.underTextfield", "progressBar.upperTextfield"})
            TranslationManager::setText(Screen::part<rt::TextField>(currentProgressBar, field, PARTS_MOVE), key);
    }
    FrameScript::setProperty(*currentProgressBar, "visibility", true);
    currentProgressBar->setVisible(true);
    if (index == 4)
        currentProgressBar->gotoAndPlay("RightEnd");
    else if (index > 0)
        currentProgressBar->gotoAndPlay("Center");
    else
        currentProgressBar->gotoAndPlay(2);
}

void QuizScreen::updateProgressBarOfPreviousQuestion()
{
    if (auto bar = Screen::part<rt::MovieClip>(currentProgressBar, "progressBar", PARTS_MOVE))
        bar->gotoAndStop(bar->currentFrameLabel() == std::optional<std::string>("right") ? "smallRight" : "smallWrong");
    currentProgressBar->gotoAndStop(1);
}

void QuizScreen::updateProgressBarAfterResumingQuiz(std::uint32_t index)
{
    const auto& quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    if (!quiz)
        return;
    auto questions = quiz->getQuestions();
    auto strip = Screen::part<rt::DisplayObjectContainer>(coreGame, "progressBar", PARTS_MOVE);
    for (std::uint32_t i = 0; i < index && i < questions.size(); ++i) {
        auto segment = Screen::part<rt::MovieClip>(strip, "progress" + std::to_string(i), PARTS_MOVE);
        const auto& question = questions[i];
        if (!segment || !question)
            continue;
        FrameScript::setProperty(*segment, "visibility", true);
        segment->gotoAndStop(1);
        segment->setVisible(true);
        auto bar = Screen::part<rt::MovieClip>(segment, "progressBar", PARTS_MOVE);
        if (!bar)
            continue;
        FrameScript::setProperty(
            *bar, "answeringTime", rt::numberToString(question->getUserAnswerTime() / 1000.0) + "s");
        bar->gotoAndStop(
            question->getAnswerPosition() != question->getUserAnswerPosition() ? "smallWrong" : "smallRight");
    }
}

} // namespace brimble
