#pragma once

#include "ui/generic/Subscriptions.h"

#include <functional>
#include <memory>

namespace rt {
class MovieClip;
class Timer;
} // namespace rt

namespace brimble {

class Question;

// The remove-two-answers button of the quiz: its count badge follows the power-ups owned, its
// caption the question's kind, and it flashes when a question stays unanswered past the delay.
class PowerUpButtonHelper : public std::enable_shared_from_this<PowerUpButtonHelper> {
public:
    static std::shared_ptr<PowerUpButtonHelper> create(
        std::shared_ptr<rt::MovieClip> powerUpMc, std::function<void()> onClick);
    ~PowerUpButtonHelper();

    void setupPowerUpButtonForQuestion(const std::shared_ptr<Question>& question);
    void startFlashTimer();
    void stopFlashTimerAndFlashing();
    void onFlashPowerUpButton();
    void setCountOnPowerUpButton(unsigned int value);
    void cleanUp();

    std::shared_ptr<rt::MovieClip> powerUpMc;
    std::shared_ptr<rt::Timer> powerUpFlashTimer;

private:
    PowerUpButtonHelper(std::shared_ptr<rt::MovieClip> powerUpMc, std::function<void()> onClick);
    void attach();

    std::function<void()> _onClick;
    // The header's power-up count, followed until cleanUp.
    Subscriptions _subscriptions;
};

} // namespace brimble
