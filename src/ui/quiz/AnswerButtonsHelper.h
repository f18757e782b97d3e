#pragma once

#include "logic/quiz/Answer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
} // namespace rt

namespace brimble {

class Question;

// The four answer buttons of the quiz screen and the four answers of the current question, in
// button order: answers[k] is shown on answerButtons[k].
class AnswerButtonsHelper {
public:
    static constexpr std::uint32_t ANSWER_BUTTON_COUNT = 4;

    explicit AnswerButtonsHelper(const std::shared_ptr<rt::DisplayObjectContainer>& answerButtonsContainer = nullptr);

    // Appends the container's "answer0" to "answer3".
    void setAnswerButtonMovieClips(const std::shared_ptr<rt::DisplayObjectContainer>& container);
    // The artist or title of each song as the question asks, cut to `maxCharAnswerText` UTF-16 units
    // and "...", in a new random order.
    void setupForQuestion(const std::shared_ptr<Question>& question, std::int32_t maxCharAnswerText);
    // Null (logged) for a clip that is not one of the four buttons.
    Answer* getAnswerFromButton(const rt::DisplayObject* button);

    std::vector<std::shared_ptr<rt::MovieClip>> answerButtons;
    std::vector<Answer> answers;
};

} // namespace brimble
