/*
 * Drives the strip's segments by jumping their timelines to labelled frames. show() first settles
 * what came before, either shrinking the segment it still holds or, when it holds none, marking
 * the earlier questions from the quiz, and then plays in the new one. markAnswer() and
 * shrinkPrevious() both work on the segment that show() stored in _current.
 */
#include "ui/quiz/QuizProgressStrip.h"

#include "art/FrameScript.h"
#include "core/translations/TranslationManager.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/QuizParts.h"

#include <string>

namespace brimble {

namespace {

std::string answeringTime(const Question& question)
{
    return rt::numberToString(question.getUserAnswerTime() / 1000.0) + "s";
}

} // namespace

void QuizProgressStrip::show(const std::shared_ptr<rt::DisplayObjectContainer>& strip, std::uint32_t index,
    const std::shared_ptr<Question>& question, const std::shared_ptr<Quiz>& quiz)
{
    if (index > 0) {
        // Past the first question, an empty _current means that no segment was shown before this
        // one, as in a resumed quiz.
        if (_current)
            shrinkPrevious();
        else
            showPlayedBefore(strip, index, quiz);
    }
    // A question past the strip's five segments has none to show.
    _current = Screen::part<rt::MovieClip>(strip, "progress" + std::to_string(index), PARTS_MOVE);
    if (!_current)
        return;
    // Adding a child again moves it to the top, so the segment is drawn over its neighbours.
    if (index > 0)
        strip->addChild(_current);
    if (question) {
        std::string key = question->getLocalType();
        for (const char* field : {"progressBar.textfield", "progressBar.underTextfield", "progressBar.upperTextfield"})
            TranslationManager::setText(Screen::part<rt::TextField>(_current, field, PARTS_MOVE), key);
    }
    FrameScript::setProperty(*_current, "visibility", true);
    _current->setVisible(true);
    // The last of the five segments, index 4, and the middle ones have their own labels; the first
    // plays from frame 2, as frame 1 is where shrunk segments rest.
    if (index == 4)
        _current->gotoAndPlay("RightEnd");
    else if (index > 0)
        _current->gotoAndPlay("Center");
    else
        _current->gotoAndPlay(2);
}

void QuizProgressStrip::markAnswer(bool right, const std::shared_ptr<Question>& question)
{
    auto bar = Screen::part<rt::MovieClip>(_current, "progressBar", PARTS_MOVE);
    if (!bar)
        return;
    if (!right) {
        bar->gotoAndStop("wrong");
        return;
    }
    if (!question)
        return;
    // Set before the jump, so that the time is there when the "right" frame shows it.
    FrameScript::setProperty(*bar, "answeringTime", answeringTime(*question));
    bar->gotoAndStop("right");
}

void QuizProgressStrip::shrinkPrevious()
{
    // The result is read back from the bar's own label. Anything but "right", an unanswered
    // question included, shrinks to the wrong mark.
    if (auto bar = Screen::part<rt::MovieClip>(_current, "progressBar", PARTS_MOVE))
        bar->gotoAndStop(bar->currentFrameLabel() == std::optional<std::string>("right") ? "smallRight" : "smallWrong");
    _current->gotoAndStop(1);
}

void QuizProgressStrip::showPlayedBefore(
    const std::shared_ptr<rt::DisplayObjectContainer>& strip, std::uint32_t index, const std::shared_ptr<Quiz>& quiz)
{
    if (!quiz)
        return;
    auto questions = quiz->getQuestions();
    // Stops before the question being shown, and at the end of a shorter list.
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
        FrameScript::setProperty(*bar, "answeringTime", answeringTime(*question));
        bar->gotoAndStop(
            question->getAnswerPosition() != question->getUserAnswerPosition() ? "smallWrong" : "smallRight");
    }
}

} // namespace brimble
