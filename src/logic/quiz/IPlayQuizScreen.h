#pragma once

#include "runtime/loop/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brimble {

class QuizPresenter;
class Question;

// The quiz view as the quiz and challenge machines drive it: a passive screen that shows what it is
// told and reports the player's actions as QuizStateEvent events on itself.
class IPlayQuizScreen : public rt::EventDispatcher {
public:
    ~IPlayQuizScreen() override = default;

    virtual void setPresenter(const std::shared_ptr<QuizPresenter>& presenter) = 0;
    virtual void updateFlag(const std::optional<std::string>& flagName) = 0;
    virtual void showLocation(const std::string& userLocation, const std::string& opponentLocation) = 0;
    // `progress` runs from 0 to 1.
    virtual void updateLoadingProgress(std::int32_t count, double progress) = 0;
    // Runs the start sequence, then dispatches "quizBeginEvent".
    virtual void onQuizReady() = 0;
    // Shows the question and plays its clip.
    virtual void displayQuestion(const std::shared_ptr<Question>& question, std::uint32_t index) = 0;
    virtual void showOpponentAnswer() = 0;
    // Hides two wrong answers.
    virtual void usePowerUp() = 0;
    virtual void displayQuestionResults(
        std::uint32_t correctStreak, std::uint32_t playerScore, std::uint32_t opponentScore)
        = 0;
    // The loading screen's challenge data, once the quiz has arrived.
    virtual void updatePvpData(const std::optional<std::string>& /*opponentName*/,
        const std::optional<std::string>& /*playlistName*/, const std::optional<std::string>& /*opponentFbId*/,
        const std::optional<std::string>& /*opponentBrimId*/)
    {
    }
    virtual void updateMasteryLevel(std::int32_t /*opponentLevel*/, std::int32_t /*userLevel*/) { }
    virtual void updateLoadingScreenQuizData(
        const std::optional<std::string>& /*message*/, bool /*isOpponentVip*/, bool /*isOpponentOnline*/)
    {
    }
};

} // namespace brimble
