#pragma once

#include "ui/generic/Subscriptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class Event;
class MovieClip;
} // namespace rt

namespace brimble {

class IsLikedSearchResults;
class Question;
class QuizPresenter;

// Drops the players' like marks onto the result panel's five song rows: one at a time, the
// opponent's and the player's in turn, in one random order of the songs; or all at once when the
// list has already finished appearing. Calls back once every mark of a staggered display has settled.
class LikeAnimationManager {
public:
    static constexpr int FRAME_BETWEEN_ANIMATION = 2;
    static constexpr int TARGET_NB_LIKE_ANIMATION = 10;

    LikeAnimationManager(const std::shared_ptr<rt::MovieClip>& gameResult,
        const std::shared_ptr<QuizPresenter>& quizModel, std::function<void()> callback);
    ~LikeAnimationManager();

    bool isReady() const;
    void playLikeAnimation(const std::shared_ptr<IsLikedSearchResults>& likedSongs);
    void setLikeAnimsInstantly(const std::shared_ptr<IsLikedSearchResults>& likedSongs);
    void hasPassedLikeAnimation();
    void onFinished();
    bool isAnimationFinished() const;
    void dispose();

    std::shared_ptr<rt::MovieClip> gameResult;
    std::shared_ptr<QuizPresenter> quizModel;
    std::function<void()> callbackWhenDone;
    std::shared_ptr<IsLikedSearchResults> _likedSongs;
    bool hasPlayedLikedAnimation {false};
    bool hasPassLikeAnimation {false};
    std::vector<int> likeAnimationOrderForUser;
    std::vector<int> likeAnimationOrderForOpponent;
    int currentSongLikeAnimationUserIterator {0};
    int currentSongLikeAnimationOpponentIterator {0};
    int currentFrameIterator {0};
    int nblikeAnimationDone {0};
    bool isUserTurn {false};
    int songStarted {0};

private:
    void onLikeAnimationEnterFrame();
    bool startNewLikeAnimation();
    bool startNextMark(bool forUser);
    void setAllMarks();
    // Whether a drop was started; a missing row or question settles the mark at once.
    bool setupCurrentAnswerLikedStatusForUser(
        const std::shared_ptr<rt::MovieClip>& row, const std::shared_ptr<Question>& question);
    bool setupCurrentAnswerLikedStatusForOpponent(
        const std::shared_ptr<rt::MovieClip>& row, const std::shared_ptr<Question>& question);
    bool setMark(const std::shared_ptr<rt::MovieClip>& mark, bool liked);
    void onLikeDropped();
    std::shared_ptr<rt::MovieClip> rowAt(int position) const;
    std::shared_ptr<Question> questionAt(int position) const;
    void stopFrameListener();

    bool _framing {false};
    // The panel's frames and the marks' drops, heard only while this manager lives.
    Subscriptions _subscriptions;
};

} // namespace brimble
