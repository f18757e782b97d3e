#pragma once

#include "async/Signal.h"
#include "logic/quiz/Answer.h"
#include "logic/statemachine/StateMachine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

class IPlayQuizScreen;
class QuizPresenter;
class QuizStateAnswer;
class QuizStateBase;
class QuizStateInit;
class QuizStateQuestion;
class QuizStateReady;
class QuizStateSetup;
class QuizStateShowResults;

// Walks one quiz: loading its clips, the start, each question against the opponent's recorded
// answer, and the result screen. The owner sets `view` before `activate()` and listens to
// `quizFinished` (post the answers) and `leaveQuizResults` (how the player left the results).
class QuizMachine : public StateMachine {
public:
    static constexpr std::string_view STATE_INIT = "init";
    static constexpr std::string_view STATE_SECOND_PLAYER_TURN = "secondPlayerTurn";
    static constexpr std::string_view STATE_COMPLETED = "completed";

    static constexpr std::string_view TRIGGER_PRESENT_QUIZ = "presentQuiz";
    static constexpr std::string_view TRIGGER_PRESENT_RESULTS = "presentResults";
    static constexpr std::string_view TRIGGER_LOAD_ERROR = "loadError";
    static constexpr std::string_view TRIGGER_QUIZ_SETUP_COMPLETE = "quizSetupComplete";
    static constexpr std::string_view TRIGGER_PLAY_QUIZ = "playQuiz";
    static constexpr std::string_view TRIGGER_QUESTION_ANSWERED = "questionAnswered";
    static constexpr std::string_view TRIGGER_NEXT_QUESTION = "nextQuestion";
    static constexpr std::string_view TRIGGER_QUIZ_COMPLETED = "quizCompleted";

    // Builds the six states and their transitions, then enters Init.
    explicit QuizMachine(std::shared_ptr<QuizPresenter> presenter);
    ~QuizMachine() override;

    virtual const std::shared_ptr<QuizPresenter>& getPresenter() const { return _presenter; }
    // Plays a playable quiz, shows the results of a completed one; anything else is logged.
    virtual void activate();
    // A replaced machine stops its timers and leaves the view, the screens and the controller's
    // signals, so that it no longer acts on what the new game's screens report.
    void dispose() override;

    void fire(std::string_view trigger, const rt::Value& data = rt::Value::null())
    {
        handleTrigger(std::string(trigger), data);
    }

    std::shared_ptr<IPlayQuizScreen> view;
    Signal<> quizFinished;
    Signal<std::string> leaveQuizResults;
    // The answer of the question just answered, handed from Question to Answer.
    std::optional<Answer> answerGiven;

    QuizStateSetup* setupState() const { return _setup; }

private:
    std::shared_ptr<QuizPresenter> _presenter;
    QuizStateInit* _init {nullptr};
    QuizStateSetup* _setup {nullptr};
    QuizStateReady* _ready {nullptr};
    QuizStateQuestion* _question {nullptr};
    QuizStateAnswer* _answer {nullptr};
    QuizStateShowResults* _showResults {nullptr};
    bool _disposed {false};
};

} // namespace brimble
