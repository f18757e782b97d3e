#pragma once

#include <cstdint>
#include <memory>

namespace rt {
class DisplayObjectContainer;
class MovieClip;
} // namespace rt

namespace brimble {

class Question;
class Quiz;

// The strip of the quiz's questions over the game zone: the segment of the question shown plays
// in with the question's kind, the answer marks it right (with its time) or wrong, and the next
// question shrinks it to its small mark; a quiz resumed shows the questions played before with
// their small marks at once.
class QuizProgressStrip {
public:
    // The segment of question `index` on `strip`. A question past the strip's segments has none.
    void show(const std::shared_ptr<rt::DisplayObjectContainer>& strip, std::uint32_t index,
        const std::shared_ptr<Question>& question, const std::shared_ptr<Quiz>& quiz);
    // The shown question answered: a wrong one is marked at once, a right one with its time.
    void markAnswer(bool right, const std::shared_ptr<Question>& question);

    const std::shared_ptr<rt::MovieClip>& current() const { return _current; }

private:
    void shrinkPrevious();
    void showPlayedBefore(const std::shared_ptr<rt::DisplayObjectContainer>& strip, std::uint32_t index,
        const std::shared_ptr<Quiz>& quiz);

    std::shared_ptr<rt::MovieClip> _current;
};

} // namespace brimble
