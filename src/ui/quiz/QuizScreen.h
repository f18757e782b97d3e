#pragma once

#include "logic/quiz/Answer.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/MasteryItem.h"
#include "ui/generic/Screen.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class MouseEvent;
class MovieClip;
class Shape;
class TextField;
} // namespace rt

namespace brimble {

class AnswerButtonsHelper;
class BubbleSpeech;
class CountdownAnimator;
class FrameTween;
class LoadingAnimator;
class PowerUpButtonHelper;
class QuizMasteryStars;
class QuizProgressStrip;
class QuizScoreBoard;
class QuizScreenInitializer;
struct ScreenRegistry;

// The screen on which one quiz is played. A passive view: the quiz engine calls it through
// IPlayQuizScreen and listens to the events it dispatches on that interface; the screen animates
// what it is told and never advances the quiz itself. Its display events (stage arrival, clicks)
// travel on the sprite's own dispatcher.
class QuizScreen : public Screen, public IPlayQuizScreen {
public:
    static constexpr int FIRST_PICTURE_X = 12;
    static constexpr int FIRST_PICTURE_Y = 10;
    static constexpr int SECOND_PICTURE_X = 70;
    static constexpr std::uint32_t ANSWER_BUTTON_COUNT = 4;
    // The answer texts on the buttons are cut to this many UTF-16 units and "...".
    static constexpr std::int32_t MAX_ANSWER_CHARS = 27;

    static std::shared_ptr<QuizScreen> create(const std::string& opponentName, const std::string& playlistName,
        const std::string& opponentFbId, const std::string& opponentBrimId, bool isOpponentVip);
    ~QuizScreen() override;
    const rt::ClassInfo& classInfo() const override;
    // Fills the screen manager's quiz slots.
    static void registerScreen(ScreenRegistry& registry);

    // The contract the quiz engine drives.
    void setPresenter(const std::shared_ptr<QuizPresenter>& presenter) override;
    void updatePvpData(const std::optional<std::string>& opponentName, const std::optional<std::string>& playlistName,
        const std::optional<std::string>& opponentFbId, const std::optional<std::string>& opponentBrimId) override;
    void updateMasteryLevel(std::int32_t opponentLevel, std::int32_t userLevel) override;
    void updateMasteryItems(const MasteryItem& opponentMastery, const MasteryItem& userMastery);
    void updateFlag(const std::optional<std::string>& flagName) override;
    void showLocation(const std::string& userLocation, const std::string& opponentLocation) override;
    void updateLoadingScreenQuizData(
        const std::optional<std::string>& message, bool isOpponentPremium, bool isOpponentOnline) override;
    void updateLoadingProgress(std::int32_t count, double progress) override;
    void onQuizReady() override;
    void displayQuestion(const std::shared_ptr<Question>& question, std::uint32_t index) override;
    void showOpponentAnswer() override;
    void displayQuestionResults(
        std::uint32_t currentCorrectStreak, std::uint32_t playerScore, std::uint32_t opponentScore) override;
    void usePowerUp() override;

    // Called by the screen's parts.
    void setupPvpInfo();
    void setPlaylistNameText();
    void showBubbleSpeech();
    void countdownComplete();
    void onCurrentQuestionAnswered(rt::MouseEvent& e);
    // A quiz event on the engine's side of the screen.
    void dispatchQuizEvent(std::string_view type, rt::Value data = rt::Value::null());

    std::shared_ptr<QuizScreenInitializer> initializer;
    std::shared_ptr<LoadingAnimator> loadingAnimator;
    std::shared_ptr<CountdownAnimator> countdown;
    std::shared_ptr<AnswerButtonsHelper> answerButtonsHelper;
    // The answers' text size as the art gives it, which each question starts from before fitting.
    std::optional<int> answerTextSize;
    std::shared_ptr<PowerUpButtonHelper> powerUpButtonHelper;
    std::shared_ptr<QuizPresenter> quizPresenter;
    std::shared_ptr<rt::MovieClip> gameIntro;
    std::shared_ptr<rt::DisplayObject> playerPicture;
    std::shared_ptr<rt::DisplayObject> opponentPicture;
    std::shared_ptr<rt::TextField> opponentLocation;
    std::shared_ptr<rt::TextField> userLocation;
    bool isQuizDataReady {false};
    bool isQuizStarted {false};
    std::shared_ptr<Question> currentQuestion;
    std::shared_ptr<rt::MovieClip> coreGame;
    std::shared_ptr<rt::MovieClip> answerButtons;
    std::string opponentBrimId;
    std::string opponentFacebookId;
    // Null when the quiz data named no opponent: the friends panel keeps the name it shows.
    std::optional<std::string> opponentName;
    std::string playlistName;
    double answerButtonsDefaultX {std::numeric_limits<double>::quiet_NaN()};
    std::shared_ptr<rt::Shape> overlay;
    std::vector<std::shared_ptr<rt::DisplayObject>> repositionedButtons;
    std::optional<Answer> lastAnswer;
    std::vector<std::shared_ptr<rt::MovieClip>> comboAnimations;
    // The strip of the questions played and shown.
    const std::unique_ptr<QuizProgressStrip> progressStrip;
    std::shared_ptr<rt::MovieClip> opponentProfilePhoto;
    std::shared_ptr<rt::MovieClip> playerProfilePhoto;
    // Both players' scores on the intro's panels.
    const std::unique_ptr<QuizScoreBoard> scoreBoard;
    std::shared_ptr<rt::DisplayObject> firstTimeLoadingScreen;
    bool isOpponentVip {false};
    bool isOpponentOnline {false};
    std::optional<std::string> message;
    std::shared_ptr<rt::MovieClip> flagDisplayed;
    std::shared_ptr<rt::DisplayObject> bubbleSpeech;
    std::optional<MasteryItem> opponentMastery;
    // The stars a run of right answers earns, and the level-up they may bring.
    const std::shared_ptr<QuizMasteryStars> masteryStars;

    // What the results of a question hold, readable by tests and the frame benchmark.
    std::shared_ptr<rt::MovieClip> comboAnimation;
    const std::vector<std::shared_ptr<rt::MovieClip>>& flyingStars;

protected:
    QuizScreen(const std::string& opponentName, const std::string& playlistName, const std::string& opponentFbId,
        const std::string& opponentBrimId, bool isOpponentVip);

private:
    void onArrive() override;
    void onLeave() override;
    void setUp();
    void removeFlagIfNeeded();
    void removeLocation();
    void removeBubbleSpeech();
    void startQuiz();
    void onCoreGameFinishedAppearing();
    void setCurrentQuestion(const std::shared_ptr<Question>& question);
    void hidePreviousAndShowCurrentQuestion();
    void hideOverlayAndReturnFloatingClips();
    void onAnswerSlideOutComplete();
    void setupButtons();
    void showCurrentQuestion();
    void startPlayingQuestion();
    void hideProfilePhotosOnAnswerButtons();
    void showQuestionResults(
        std::uint32_t currentCorrectStreak, std::uint32_t playerScore, std::uint32_t opponentScore);
    void showRightWrongButtonsAndPlayerProfile();
    void showPlayerProfilePhoto(const std::shared_ptr<rt::MovieClip>& button, bool onOpponentsPick);
    void showRightOrWrongEffects(std::uint32_t currentCorrectStreak);
    void answerDisplayComplete();
    void moveToTop(const std::shared_ptr<rt::DisplayObject>& clip);
    void showOverlayBetweenQuestions();
    void onClickPowerUps();
    void hideTwoAnswers();

    // The results end once per question, by the delayed call or by the level-up, never both.
    std::shared_ptr<FrameTween> _answerDisplayCall;
    bool _setUp {false};
};

} // namespace brimble
