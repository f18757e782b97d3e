#pragma once

#include "live/display/ILevelProgressView.h"
#include "live/display/MobileLiveEventScreen.h"
#include "live/display/PlayerProgressView.h"
#include "live/display/PlaylistRevealView.h"
#include "live/display/TicketView.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include <map>
#include <vector>

namespace rt {
class MovieClip;
class TextField;
class Timer;
} // namespace rt

namespace brimble {

class LevelProgressViewController;
class LiveEvent;
class LiveEventChoice;
class LiveEventQuestion;
class LiveEventQuiz;
class LiveQuizPlaythrough;
class LiveSoundController;
class QuizQuestionController;
class TicketViewController;
class FrameTween;

// One tournament round on screen: the clips load, a countdown runs, then each question shows its
// shuffled choices, plays its clip and runs the timer bar, while the five player rows follow the
// round. The freeze and remove-two power-ups work during a question. When the round is over the
// answers are posted and the final panel shows the round's result.
class LiveQuizScreen : public MobileLiveEventScreen {
public:
    static constexpr std::string_view CLASS_NAME = "live.screens::LiveQuizScreen";
    static constexpr double NEXT_QUESTION_DELAY = 2000;
    static constexpr double SCORE_TICK = 50;

    static std::shared_ptr<LiveQuizScreen> create();
    ~LiveQuizScreen() override;
    const rt::ClassInfo& classInfo() const override;

    void setData(const std::shared_ptr<LiveEvent>& evt, const std::shared_ptr<LiveEventQuiz>& quiz);
    void destroy() override;

    static void randomizeChoices(std::vector<std::shared_ptr<LiveEventChoice>>& choices);

    // For tests and the renderer's snapshot: the parts of the screen.
    const std::shared_ptr<rt::DisplayObject>& sprite() const { return _sprite; }
    const std::vector<std::shared_ptr<LiveEventChoice>>& choices() const { return _choices; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& answerButtons() const { return _answerButtons; }
    const std::shared_ptr<LiveQuizPlaythrough>& progress() const { return _progress; }
    QuizQuestionController* quizTimer() const { return _quizTimer.get(); }
    const std::shared_ptr<rt::DisplayObject>& timerMask() const { return _timerMask; }

protected:
    LiveQuizScreen();
    void init() override;
    void setup() override;
    void teardown() override;

    void build() override;

private:
    void setProgress(const std::shared_ptr<LiveQuizPlaythrough>& p);
    void updatePlayerViews();
    void onStateChange();
    void showFinal();
    void hideButtons();
    void onNextQTimer();
    void onButtonClicked(rt::Event& e);
    void onDoubleDownTimeout();
    void handleAnswer(bool isCorrect);
    void showBonusAnim();
    void bonusDone();
    void deleteSoundController(const std::shared_ptr<LiveEventQuestion>& q);
    void setQuestion(const std::shared_ptr<LiveEventQuestion>& q);
    void onScoreTickTimer();
    void updateQuestionScore();
    void setNumPowerups(unsigned int n);
    void countDown();
    void onCount();
    void start();
    void disablePowerupButtons();
    void updateAnswerButtons();
    void onFreezeClicked();
    void onFreezeRollover();
    void onUnFrozen();
    void onRemove2Clicked();
    void onRemove2Rollover();
    void onLeaderboardClicked();
    void onBack();
    void onPlayAgainClicked();
    void listenToAnswers(bool on);
    void listenToFreeze(bool on);
    void listenToRemove2(bool on);
    void listenToPowerup(Subscriptions& button, std::string_view path, void (LiveQuizScreen::*clicked)(),
        void (LiveQuizScreen::*rolledOver)(), bool on);
    void killBonusTween();
    static void playSound(std::string_view sound);

    std::shared_ptr<rt::DisplayObject> _sprite;
    std::shared_ptr<LiveEventQuestion> _question;
    std::vector<std::shared_ptr<LiveEventChoice>> _choices;
    std::shared_ptr<LiveQuizPlaythrough> _progress;
    std::vector<std::unique_ptr<PlayerProgressView>> _playerViews;
    std::vector<std::shared_ptr<rt::MovieClip>> _answerButtons;
    int _clickedIndex {-1};
    std::shared_ptr<rt::Timer> _nextQTimer;
    std::shared_ptr<rt::Timer> _scoreTickTimer;
    std::map<const LiveEventQuestion*, std::shared_ptr<LiveSoundController>> _soundPlayers;
    std::shared_ptr<LiveEvent> _event;
    std::shared_ptr<LiveEventQuiz> _quiz;
    std::unique_ptr<TicketView> _ticketView;
    std::unique_ptr<TicketViewController> _ticketViewController;
    std::unique_ptr<ILevelProgressView> _levelView;
    std::unique_ptr<LevelProgressViewController> _progressViewController;
    std::unique_ptr<PlaylistRevealView> _playlistReveal;
    std::unique_ptr<QuizQuestionController> _quizTimer;
    std::shared_ptr<rt::TextField> _bonusText;
    double _bonusTextY {0};
    std::shared_ptr<FrameTween> _bonusTextTween;
    std::shared_ptr<rt::DisplayObject> _timerMask;
    int _counter {3};
    std::shared_ptr<rt::Timer> _countdownTimer;
    // Declared last, so that each lets go before the timers, buttons and models it listens to.
    // For the screen's life: the final panel's buttons and the three timers.
    Subscriptions _heard;
    // The round's changes of state, while the screen shows the round.
    Subscriptions _round;
    // While a question's choices show: its answer buttons, and each power-up's button until used.
    Subscriptions _answerClicks;
    Subscriptions _freezeButton;
    Subscriptions _remove2Button;
    // The current question's clock: the end of its bonus window, and of a freeze.
    Subscriptions _doubleDown;
    Subscriptions _unfreeze;
};

} // namespace brimble
