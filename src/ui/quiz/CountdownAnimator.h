#pragma once

#include <memory>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class QuizScreen;

// The 3-2-1 countdown between the intro and the first question: each number grows in for 0.5 s
// with its sound and stays 0.5 s; then the screen hears countdownComplete().
class CountdownAnimator : public std::enable_shared_from_this<CountdownAnimator> {
public:
    explicit CountdownAnimator(QuizScreen& quizScreen);

    void beginCountDown();
    void countDownPause();
    void showNextCountDownNumber();

    std::vector<std::shared_ptr<rt::MovieClip>> _countDownNumbers;
    int _currentCountDownNumber {0};

private:
    void growCurrent();

    QuizScreen& _quizScreen;
};

} // namespace brimble
