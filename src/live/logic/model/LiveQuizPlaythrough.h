#pragma once

#include "async/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brim {
class BrimUser;
}

namespace brimble {

class LiveEventQuestion;
class LiveEventQuiz;
class LivePlayerQuizAnswers;
class LivePlayerQuizProgress;
class MyQuizAnswers;

// A live round's model: one progress per player, the round state and the current question. The
// round screen drives it; it has no clock of its own.
class LiveQuizPlaythrough : public std::enable_shared_from_this<LiveQuizPlaythrough> {
public:
    static constexpr std::string_view PRE_GAME = "PRE_GAME";
    static constexpr std::string_view QUESTION_PLAYING = "QUESTION_PLAYING";
    static constexpr std::string_view QUESTION_COMPLETE = "QUESTION_COMPLETE";
    static constexpr std::string_view ROUND_COMPLETE = "ROUND_COMPLETE";

    // Adds the local player, then every opponent; reports the round's start.
    static std::shared_ptr<LiveQuizPlaythrough> create(std::shared_ptr<LiveEventQuiz> quiz);
    explicit LiveQuizPlaythrough(std::shared_ptr<LiveEventQuiz> quiz); // use create()

    const std::shared_ptr<LiveEventQuiz>& quiz() const { return _quiz; }
    const std::string& state() const { return _state; }
    void setState(std::string_view state);
    void nextQuestion();
    std::shared_ptr<LivePlayerQuizProgress> getMyProgress() const;
    std::int32_t getMyRank() const;
    std::int32_t getMyPartyPoints() const;
    std::int32_t getMyFinalScore() const;
    const std::shared_ptr<LiveEventQuestion>& currentQuestion() const { return _currentQuestion; }
    int getCurrentQuestionIndex() const;
    int getNumQuestions() const;
    std::int32_t getDurationSeconds();
    void addPlayer(const std::shared_ptr<LivePlayerQuizAnswers>& answers);
    std::shared_ptr<LivePlayerQuizProgress> getProgressForPlayer(const std::shared_ptr<brim::BrimUser>& user) const;
    void playerAnswered(const std::shared_ptr<LivePlayerQuizProgress>& progress);
    // Every player has answered the current question: the local player, and each opponent whose
    // recording holds an answer for it (one without counts as not answering).
    bool isCurrentQuestionComplete() const;
    // Sorted, a copy.
    std::vector<std::shared_ptr<LivePlayerQuizProgress>> playerProgress();
    const std::shared_ptr<MyQuizAnswers>& myQuizAnswers() const { return _myQuizAnswers; }

    // A total order: the higher score first, then by display name without regard to case, then
    // the exact name, then the game id.
    static int sortPlayerProgress(const LivePlayerQuizProgress& a, const LivePlayerQuizProgress& b);

    Signal<std::shared_ptr<LiveQuizPlaythrough>> stateChanged;

private:
    void setCurrentQuestion(const std::shared_ptr<LiveEventQuestion>& question);
    void doFakeAnswers();
    void sortAndRank();

    std::string _state {PRE_GAME};
    std::vector<std::shared_ptr<LivePlayerQuizProgress>> _playerProgress;
    std::shared_ptr<LiveEventQuiz> _quiz;
    std::shared_ptr<LiveEventQuestion> _currentQuestion;
    int _currentQuestionIndex {-1};
    std::shared_ptr<MyQuizAnswers> _myQuizAnswers;
    std::int32_t _startTimeMS {0};
    std::int32_t _endTimeMS {0};
};

} // namespace brimble
