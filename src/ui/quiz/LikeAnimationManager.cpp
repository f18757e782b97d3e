/*
 * Works through ten marks, five rows for two players, and counts each as started in setMark() and
 * as done when it lands or has nothing to drop. In the staggered display a frame listener on the
 * panel asks for the next mark, alternating between the players, and calls back once ten are done.
 * The instant display sets the marks in one pass, without that listener and without a callback.
 * Either way the likes come from _likedSongs, which must be stored before the marks are set up.
 */
#include "ui/quiz/LikeAnimationManager.h"

#include "async/FuncUtils.h"
#include "core/seams/IGame.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "media/Song.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/Event.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/QuizParts.h"

#include <string>

namespace brimble {

namespace {
// Two marks for each row must add up to TARGET_NB_LIKE_ANIMATION, or the done count would not
// match the end of the display. The list of positions in playLikeAnimation() has the same length.
constexpr int ROWS = 5;
// The event a mark clip sends when its drop lands; the done count of a dropped mark depends on it.
constexpr std::string_view DROPPED = "DROPPED";
} // namespace

LikeAnimationManager::LikeAnimationManager(const std::shared_ptr<rt::MovieClip>& gameResult,
    const std::shared_ptr<QuizPresenter>& quizModel, std::function<void()> callback)
    : gameResult(gameResult)
    , quizModel(quizModel)
    , callbackWhenDone(std::move(callback))
{
}

LikeAnimationManager::~LikeAnimationManager()
{
    dispose();
}

bool LikeAnimationManager::isReady() const
{
    // True while the list has ended but no likes have been handed in yet.
    return hasPassLikeAnimation && !hasPlayedLikedAnimation;
}

void LikeAnimationManager::hasPassedLikeAnimation()
{
    hasPassLikeAnimation = true;
}

void LikeAnimationManager::onFinished()
{
    // Declares the display finished whatever is still dropping. Landings that follow push the
    // count past the target, which is why it is compared with >=.
    nblikeAnimationDone = TARGET_NB_LIKE_ANIMATION;
}

bool LikeAnimationManager::isAnimationFinished() const
{
    return nblikeAnimationDone >= TARGET_NB_LIKE_ANIMATION;
}

void LikeAnimationManager::playLikeAnimation(const std::shared_ptr<IsLikedSearchResults>& likedSongs)
{
    _likedSongs = likedSongs;
    std::vector<int> order {0, 1, 2, 3, 4};
    FuncUtils::shuffleArray(order);
    // One order for both players: they go through the songs side by side.
    likeAnimationOrderForUser = order;
    likeAnimationOrderForOpponent = order;
    currentSongLikeAnimationUserIterator = 0;
    currentSongLikeAnimationOpponentIterator = 0;
    if (hasPassLikeAnimation) {
        // The screen has gone on already: every mark at once, and nobody to call back.
        setAllMarks();
        // Both iterators go to the end because the marks have all been set and no position is left
        // to start.
        currentSongLikeAnimationUserIterator = ROWS;
        currentSongLikeAnimationOpponentIterator = ROWS;
    } else if (gameResult && !_framing) {
        _framing = true;
        _subscriptions.listen(gameResult, rt::Event::ENTER_FRAME, [this] { onLikeAnimationEnterFrame(); });
    }
    hasPlayedLikedAnimation = true;
}

void LikeAnimationManager::setLikeAnimsInstantly(const std::shared_ptr<IsLikedSearchResults>& likedSongs)
{
    _likedSongs = likedSongs;
    setAllMarks();
    hasPlayedLikedAnimation = true;
}

void LikeAnimationManager::setAllMarks()
{
    // onFinished() may have put the count at the target before the likes came, so it starts again
    // here and climbs as the marks settle.
    nblikeAnimationDone = 0;
    for (int k = 0; k < ROWS; ++k) {
        auto row = rowAt(k);
        auto question = questionAt(k);
        setupCurrentAnswerLikedStatusForUser(row, question);
        setupCurrentAnswerLikedStatusForOpponent(row, question);
    }
}

void LikeAnimationManager::onLikeAnimationEnterFrame()
{
    // Marks that settle without a drop let the next one start in the same frame.
    int idle = 0;
    // A side with no positions left returns without raising songStarted. Two such turns in a row
    // mean that both sides are used up, and the limit of 2 ends the loop then. If nobody likes a
    // song, the ten marks settle within one frame.
    while (currentFrameIterator == 0 && songStarted < TARGET_NB_LIKE_ANIMATION && idle < 2) {
        int before = songStarted;
        if (startNewLikeAnimation()) {
            // The extra 1 is taken off again in this same frame: 3 becomes 2, then 1, then 0, so
            // drops start on frames 1, 4, 7 and so on.
            currentFrameIterator = FRAME_BETWEEN_ANIMATION + 1;
            break;
        }
        idle = songStarted == before ? idle + 1 : 0;
    }
    if (songStarted < TARGET_NB_LIKE_ANIMATION)
        --currentFrameIterator;
    if (nblikeAnimationDone >= TARGET_NB_LIKE_ANIMATION) {
        stopFrameListener();
        // The listener is already gone, so the callback is not repeated on the next frame. It runs
        // from a copy because it may lead to dispose(), which clears the member.
        if (auto callback = callbackWhenDone)
            callback();
    }
}

bool LikeAnimationManager::startNewLikeAnimation()
{
    bool forUser = isUserTurn;
    // The turn changes even when this side has nothing left to start. isUserTurn begins as false,
    // so the opponent goes first.
    isUserTurn = !isUserTurn;
    return startNextMark(forUser);
}

bool LikeAnimationManager::startNextMark(bool forUser)
{
    // A reference, so the increment below advances the chosen player's member.
    int& iterator = forUser ? currentSongLikeAnimationUserIterator : currentSongLikeAnimationOpponentIterator;
    const auto& order = forUser ? likeAnimationOrderForUser : likeAnimationOrderForOpponent;
    if (iterator > ROWS - 1 || iterator >= static_cast<int>(order.size()))
        return false;
    int position = order[static_cast<std::size_t>(iterator)];
    ++iterator;
    auto row = rowAt(position);
    auto question = questionAt(position);
    return forUser ? setupCurrentAnswerLikedStatusForUser(row, question)
                   : setupCurrentAnswerLikedStatusForOpponent(row, question);
}

bool LikeAnimationManager::setupCurrentAnswerLikedStatusForUser(
    const std::shared_ptr<rt::MovieClip>& row, const std::shared_ptr<Question>& question)
{
    auto song = question ? question->getAnswerSong() : nullptr;
    std::string userId = IGame::instance() ? IGame::instance()->getUserId() : std::string();
    bool liked = song && _likedSongs && _likedSongs->isLiked(*song, userId);
    // The mark is passed on even when it is not liked, so that setMark() can hide it.
    return setMark(row && question ? Screen::part<rt::MovieClip>(row, "playerLike", PARTS_MOVE) : nullptr, liked);
}

bool LikeAnimationManager::setupCurrentAnswerLikedStatusForOpponent(
    const std::shared_ptr<rt::MovieClip>& row, const std::shared_ptr<Question>& question)
{
    auto song = question ? question->getAnswerSong() : nullptr;
    bool played = quizModel && quizModel->hasOpponentPlayed();
    auto opponentId = quizModel ? quizModel->opponentId() : std::nullopt;
    // The opponent's like shows only once the opponent has played, even if the results already
    // contain it.
    bool liked = played && song && opponentId && _likedSongs && _likedSongs->isLiked(*song, *opponentId);
    return setMark(row && question ? Screen::part<rt::MovieClip>(row, "opponentLike", PARTS_MOVE) : nullptr, liked);
}

bool LikeAnimationManager::setMark(const std::shared_ptr<rt::MovieClip>& mark, bool liked)
{
    // Counted before the outcome is known, so settled marks use up a position just as drops do.
    ++songStarted;
    if (!mark || !liked) {
        // Without a mark to drop (no row, no question, not liked) the position counts as settled.
        if (mark) {
            mark->stop();
            mark->setVisible(false);
        }
        ++nblikeAnimationDone;
        return false;
    }
    // A mark dropped again is heard once.
    _subscriptions.stopListening(mark, DROPPED);
    // The listener is in place before the clip plays, so the landing cannot be missed.
    _subscriptions.listen(mark, DROPPED, [this] { onLikeDropped(); });
    mark->setVisible(true);
    mark->gotoAndPlay(1);
    mark->play();
    return true;
}

void LikeAnimationManager::onLikeDropped()
{
    ++nblikeAnimationDone;
}

std::shared_ptr<rt::MovieClip> LikeAnimationManager::rowAt(int position) const
{
    // The position names the row and also indexes the question in questionAt(), so the two must be
    // in the same order.
    return Screen::part<rt::MovieClip>(gameResult, "songList.song" + std::to_string(position), PARTS_MOVE);
}

std::shared_ptr<Question> LikeAnimationManager::questionAt(int position) const
{
    if (!quizModel || !quizModel->quizModel())
        return nullptr;
    auto questions = quizModel->quizModel()->getQuestions();
    // A quiz with fewer than five questions gives null for the remaining rows, and their marks
    // settle at once.
    return position >= 0 && position < static_cast<int>(questions.size())
        ? questions[static_cast<std::size_t>(position)]
        : nullptr;
}

void LikeAnimationManager::stopFrameListener()
{
    if (_framing && gameResult)
        _subscriptions.stopListening(gameResult, rt::Event::ENTER_FRAME);
    _framing = false;
}

void LikeAnimationManager::dispose()
{
    // The listeners capture a plain this, so they must be released before the object goes; the
    // destructor calls this too. The counters stay, and isAnimationFinished() can still be asked.
    _subscriptions.release();
    _framing = false;
    gameResult.reset();
    quizModel.reset();
    callbackWhenDone = nullptr;
}

} // namespace brimble
