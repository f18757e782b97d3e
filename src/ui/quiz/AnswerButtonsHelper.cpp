/*
 * Pairs the quiz buttons with the answers of a question by index. Each setup rebuilds the answers
 * from the songs and shuffles them, while the buttons stay in place. A click is then resolved by
 * finding the button's index and taking the answer there.
 */
#include "ui/quiz/AnswerButtonsHelper.h"

#include "core/log/Logger.h"
#include "logic/quiz/Question.h"
#include "media/Song.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/values/Random.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <string>

namespace brimble {

AnswerButtonsHelper::AnswerButtonsHelper(const std::shared_ptr<rt::DisplayObjectContainer>& answerButtonsContainer)
{
    if (answerButtonsContainer)
        setAnswerButtonMovieClips(answerButtonsContainer);
}

void AnswerButtonsHelper::setAnswerButtonMovieClips(const std::shared_ptr<rt::DisplayObjectContainer>& container)
{
    // A missing child is stored as null, which keeps the later buttons at their own index.
    for (std::uint32_t i = 0; i < ANSWER_BUTTON_COUNT; ++i)
        answerButtons.push_back(
            std::dynamic_pointer_cast<rt::MovieClip>(container->getChildByName("answer" + std::to_string(i))));
}

void AnswerButtonsHelper::setupForQuestion(const std::shared_ptr<Question>& question, std::int32_t maxCharAnswerText)
{
    answers.clear();
    if (!question)
        return;
    const std::string type = question->getType().value_or("");
    const auto& songs = question->getSongs();
    // Four answers are made even for fewer songs; the rest have empty text.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(ANSWER_BUTTON_COUNT); ++i) {
        std::shared_ptr<Song> song
            = songs && i < static_cast<std::int32_t>(songs->size()) ? (*songs)[static_cast<std::size_t>(i)] : nullptr;
        std::string text = song ? song->getProposalFromType(type) : std::string();
        // Only logged: the answer is still added.
        if (text.empty() || !song || !std::ranges::count(song->getPossibleProposals(), text))
            Logger::debug("cheating detected!!!");
        // With a limit of 10, a text of 12 units becomes 10 units plus the dots, 13 in all.
        if (rt::utf16Length(text) > static_cast<std::size_t>(std::max(0, maxCharAnswerText)))
            text = rt::utf16Substr(text, 0, maxCharAnswerText) + "...";
        // Both positions refer to the song order, so they are compared before the shuffle and
        // travel with the answer.
        answers.emplace_back(
            text, question->getAnswerPosition() == i, question->getOpponentAnswerPosition() == i, i, false);
    }
    // Fisher-Yates over the script's random source, so that tests can seed the order.
    for (std::size_t k = answers.size(); k > 1; --k) {
        // With k = 4 and a random value of 0.6, j is 2 and the last answer swaps with the third.
        auto j = static_cast<std::size_t>(rt::random() * static_cast<double>(k));
        std::swap(answers[k - 1], answers[std::min(j, k - 1)]);
    }
}

Answer* AnswerButtonsHelper::getAnswerFromButton(const rt::DisplayObject* button)
{
    // A null button matches nothing, not even a null entry. The returned pointer goes into the
    // answers vector and is invalid after the next setup.
    for (std::size_t k = 0; k < answerButtons.size() && k < answers.size(); ++k)
        if (button && answerButtons[k].get() == button)
            return &answers[k];
    Logger::error("AnswerButtonsHelper", "No corresponding Answer object for an AnswerButton!");
    return nullptr;
}

} // namespace brimble
