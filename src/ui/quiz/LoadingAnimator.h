#pragma once

#include "async/TriggerFuture.h"
#include "ui/generic/Subscriptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class DisplayObject;
class MovieClip;
} // namespace rt

namespace brimble {

class QuizScreen;

// Drives the quiz intro while the songs load: the loading wheel and its progress frames, the
// players' stars and the opponent's online light, the challenge message bubble, and the VIP power
// animation with its small loading display and tap-anywhere hint. onQuizReady() answers when the
// intro may give way to the countdown.
class LoadingAnimator : public std::enable_shared_from_this<LoadingAnimator> {
public:
    static constexpr int MAX_FRAME = 5;

    explicit LoadingAnimator(QuizScreen& quizScreen);

    void updateLoadingScreenQuizData(const std::optional<std::string>& messageReceived = std::nullopt,
        bool isCurrentOpponentPremium = false, bool isCurrentOpponentOnline = false);
    void updateLoadingProgress(std::int32_t count, double progress);
    FuturePtr<> onQuizReady();
    bool shouldShowVipAnimation() const;
    std::shared_ptr<rt::MovieClip> loadingAnimation() const;

    void onLoadingAnimationReady();
    void onLoadingAnimationReadyEntered();
    void onLoadingSongsAdded();
    void onPremiumTextReady();
    void onPremiumAnimDone();
    void onPremiumAnimationSkipped();
    void animateSmallIntroLoading();

    bool _isPremiumAnimationPlaying {false};
    bool _isPremiumAnimationComplete {false};
    bool _isLoadingAnimationReady {false};
    std::shared_ptr<rt::MovieClip> _smallIntroLoading;
    std::shared_ptr<rt::MovieClip> _clickToStartButton;
    std::shared_ptr<rt::MovieClip> _premiumAnimation;
    std::shared_ptr<TriggerFuture<rt::Value>> _completeFuture;
    // The small display's closing animation: frames left, and what each frame moves and grows.
    int _currentFrame {0};
    struct Step {
        double x {0};
        double y {0};
    };
    Step _circlePositionStep, _wheelPositionStep, _textPositionStep, _circleSizeStep, _wheelSizeStep;

private:
    void playPremiumPowerAnimation(bool isOpponentVip, bool showLoader);
    void updateSmallIntroLoadingCount(std::int32_t count, double progress);
    void addTapToStart();
    void hideLoadingDisplay();
    void removeSmallIntroLoading();
    void prepareSmallIntroLoadingClose();
    void listenForIntroReady();
    void replaceOpponentPicture(const std::string& frame);
    void replacePlayerPicture(const std::string& frame);
    bool isPlayerVip() const;

    QuizScreen& _quizScreen;
    // The stage (or the screen) hears the skip tap while the VIP animation plays; the screen's
    // frames fold the small display once it ends. Both are held weakly: the screen owns this.
    Subscriptions _skipTap;
    Subscriptions _folding;
};

} // namespace brimble
