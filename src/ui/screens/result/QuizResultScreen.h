#pragma once

#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rt {
class BitmapData;
class Event;
class MouseEvent;
class MovieClip;
class Shape;
class Sprite;
} // namespace rt

namespace brimble {

class IsLikedSearchResults;
class LikeAnimationManager;
class PvPStatus;
class QuizPresenter;
class ResultActionPanel;
class ResultChallengeRequest;
class ResultOutro;
class ResultScoreCards;
class ResultSongList;
struct ScreenRegistry;

// The screen after a quiz of a challenge: the five songs with both players' answers while both
// scores count up, the likes, a new high score, the action button and then, once the opponent has
// played, the outro with the won or lost title, the coins and the weekly score. It ends with
// "continue_pvp", "go_to_next_challenge" or "return_to_home_screen" dispatched on itself.
class QuizResultScreen : public Screen {
public:
    static constexpr int MAX_FRAMES_FOR_SONG_LIST = 58;
    static constexpr std::string_view SCROLLING_PANES_PARENT_NAME = "scrollingPanes";
    static constexpr int OPPONENT_UNAVAILABLE_SHOWING_TIME = 10000;
    static constexpr std::string_view CONTINUE_PVP = "continue_pvp";
    static constexpr std::string_view GO_TO_NEXT_CHALLENGE = "go_to_next_challenge";
    static constexpr std::string_view RETURN_TO_HOME_SCREEN = "return_to_home_screen";

    static std::shared_ptr<QuizResultScreen> create(const std::shared_ptr<QuizPresenter>& quizPresenter,
        const rt::Value& newHighscore, bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz = false);
    ~QuizResultScreen() override;
    const rt::ClassInfo& classInfo() const override;
    // Fills the screen manager's slot.
    static void registerScreen(ScreenRegistry& registry);

    void cleanupScreenBeforeDestruction();

    // Stage and review.
    void addedToStage();
    void gameOutroAddedToStage();
    void onEnterFrame();

    // Likes and high score.
    void onLikeAnimationDone();
    void onNewHighScoreNotificationFinished();

    // Likes of the songs, and the result laid out for the review's end.
    void onLikedDataCallback(const std::shared_ptr<IsLikedSearchResults>& value);
    void onLikedDataReturnCallback(const std::shared_ptr<IsLikedSearchResults>& value);
    void configureScrollingPanes();

    // Action flow: what the action panel's buttons lead to.
    void onActionButtonDisplayed();
    void onScreenShotButtonClicked();
    void onScreenshotTaken(const std::shared_ptr<rt::BitmapData>& screenshot);
    void removeChatBox();
    void onChatButtonClicked();
    void onActionButtonClicked(bool withEvent = true);
    // Sends the round on as a request through the social network, then leads on as it ends.
    void sendRequest();
    void screenAfterPost();
    void showNextChallengeButtons();
    void onHomeButtonClicked();
    void onCrossPromoClick();
    void onNextChallengeClicked();

    std::shared_ptr<LikeAnimationManager> likeAnimationManager;
    std::shared_ptr<QuizPresenter> quizPresenter;
    std::shared_ptr<rt::Shape> background;
    std::shared_ptr<rt::MovieClip> gameOutro;
    std::shared_ptr<rt::MovieClip> gameResult;
    rt::Value newHighscore {rt::Value::null()};
    bool isChatEnabled {false};
    bool isFirstChallenge {false};
    bool isResumedQuiz {false};
    // Both players' cards and the round's songs, parts of the result's art once it is built.
    std::shared_ptr<ResultScoreCards> scoreCards;
    std::shared_ptr<ResultSongList> songs;
    // What plays after the review of a revealed round, built with the result.
    std::shared_ptr<ResultOutro> outro;
    std::shared_ptr<rt::DisplayObject> chatBox;
    std::shared_ptr<IsLikedSearchResults> _likedSongs;
    std::shared_ptr<PvPStatus> pvpStatus;
    bool isGameOutroInit {false};
    bool _hasAlreadyClickOnChatButton {false};
    // The action panel's bar of home and the next challenge, once it shows.
    std::shared_ptr<rt::Sprite> nextChallengeButtonsContainer;
    rt::Value _songLoadedData {rt::Value::null()};
    rt::Value _playbackEvents {rt::Value::null()};

private:
    QuizResultScreen(const std::shared_ptr<QuizPresenter>& quizPresenter, const rt::Value& newHighscore,
        bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz);
    void onArrive() override;
    void onBackKey();
    void drawGradient(std::uint32_t inner, std::uint32_t outer);
    void dispatchExit(std::string_view type);
    // The panel of the buttons under the result, put on the outro when first needed.
    ResultActionPanel& actions();

    bool _builtOnce {false};
    bool _cleanedUp {false};
    std::shared_ptr<ResultActionPanel> _actions;
    std::shared_ptr<ResultChallengeRequest> _request;
    // The screen's listeners: its flow runs across stays on the stage (a chat opened over it and
    // closed again), so they are let go of only with the screen.
    Subscriptions _heard;
};

} // namespace brimble
