#pragma once

#include "logic/quiz/MasteryItem.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

class Answer;
class PvPModel;
class PvPStatus;
class Question;
class Quiz;

// The play state of one quiz while it is played or its results are shown: the current question,
// both players' streaks and running scores, the quiz totals and the right answers. It scores each
// answer the player gives; the quiz states drive the view with its values.
class QuizPresenter {
public:
    // Takes the totals of the answers already recorded in the quiz.
    QuizPresenter(std::shared_ptr<Quiz> quiz, std::shared_ptr<PvPModel> pvpModel, bool isPrevQuiz);
    virtual ~QuizPresenter();

    virtual const std::shared_ptr<Quiz>& quizModel() const { return _quizModel; }
    virtual std::uint32_t userQuizScore() const { return _userQuizScore; }
    virtual std::uint32_t opponentQuizScore() const { return _opponentQuizScore; }
    virtual std::optional<std::string> userFbId() const;
    // The challenge record's opponent facts; none without a record.
    virtual std::optional<std::string> opponentName() const;
    virtual std::optional<std::string> opponentId() const;
    virtual std::optional<std::string> opponentFacebookId() const;
    virtual std::optional<std::string> opponentBrimId() const;
    virtual bool isUserVIP() const;
    virtual bool isOpponentVIP() const;
    // The clips load in their longer VIP form when either player is VIP.
    virtual bool hasVIPBoost() const;
    virtual bool isPreviousQuiz() const { return _isPreviousQuiz; }

    virtual bool isQuizPlayable() const;
    virtual bool hasOpponentPlayed() const;
    virtual bool getIsFirstChallenge() const;
    virtual void reset();
    // Replays the saved answer records of this quiz ("answerTime", "answerIndex"), in answer order.
    virtual void handleResume(const rt::Value& answers);
    // Scores the player's answer to the current question (the index is not advanced here).
    virtual void answerQuestion(const Answer& answer);
    virtual MasteryItem getUserMastery() const;
    // Null past the last question.
    virtual std::shared_ptr<Question> getQuestionAt(std::uint32_t index) const;
    virtual std::shared_ptr<Question> getCurrentQuestion() const;

    std::uint32_t currentQuestionIndex {0};
    std::uint32_t correctStreak {0};
    std::uint32_t currentScore {0};
    std::vector<std::uint32_t> perQuestionScores;
    std::uint32_t currentOpponentScore {0};
    std::uint32_t opponentCorrectStreak {0};
    bool isQuizResuming {false};
    std::uint32_t numberCorrectAnswers {0};

private:
    void publishCorrectAnswers() const;
    // The challenge record of the game, or null.
    const PvPStatus* record() const;

    std::shared_ptr<PvPModel> _pvpModel;
    std::shared_ptr<Quiz> _quizModel;
    std::uint32_t _userQuizScore {0};
    std::uint32_t _opponentQuizScore {0};
    bool _isPreviousQuiz {false};
};

} // namespace brimble
