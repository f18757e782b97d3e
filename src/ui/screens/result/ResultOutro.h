#pragma once

#include "ui/generic/Subscriptions.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {
class MovieClip;
} // namespace rt

namespace brimble {

class PvPStatus;
class QuizPresenter;
class ResultScoreCards;

// What the result plays once the round is revealed and the player leaves the review: the outro
// takes the result in, fills its own pair of cards, says won or lost over the coins it counts up,
// then, on its Next, the week's scores, where the winner's counter rolls on (or the new week
// starts afresh), and its last Next continues the challenge. The timeline tells it each step; it
// hears them all its life, as the screen's flow runs across stays on the stage.
class ResultOutro {
public:
    struct Hooks {
        // The background behind the outro takes the colours of the step shown.
        std::function<void(std::uint32_t inner, std::uint32_t outer)> paint;
        // The last Next: the screen continues the challenge. Runs last, in the tap's dispatch.
        std::function<void()> done;
    };

    // `outro` holds `result` on its first frames; the outro's timeline reads from the start who
    // won, which the part writes on it.
    ResultOutro(std::shared_ptr<rt::MovieClip> outro, std::shared_ptr<rt::MovieClip> result,
        std::shared_ptr<QuizPresenter> presenter, std::shared_ptr<PvPStatus> pvpStatus,
        std::shared_ptr<ResultScoreCards> cards, Hooks hooks);
    ResultOutro(const ResultOutro&) = delete;
    ResultOutro& operator=(const ResultOutro&) = delete;

    // A tie goes to the round's creator, who sees it once it is over.
    bool userHasWon() const { return _won; }
    // The new week's counter, in place of both players' counters when the week started afresh.
    const std::shared_ptr<rt::MovieClip>& newWeekReset() const { return _newWeekReset; }

    // Plays the outro from the review's end.
    void play();

private:
    void onEnterWin();
    void onEnterLost();
    void setTitle(const char* key);
    void onCoinDrop();
    void onIncrementCoins();
    void showWeeklyScore(const char* leaving, const char* left);
    void onWeeklyScoreShown();
    void onUpdateCounter();
    void onLastNext();
    std::shared_ptr<rt::MovieClip> winnerCounter() const;

    std::shared_ptr<rt::MovieClip> _outro;
    std::shared_ptr<rt::MovieClip> _result;
    std::shared_ptr<QuizPresenter> _presenter;
    std::shared_ptr<PvPStatus> _pvpStatus;
    std::shared_ptr<ResultScoreCards> _cards;
    Hooks _hooks;
    bool _won {false};
    bool _coinsCaptioned {false};
    std::shared_ptr<rt::MovieClip> _newWeekReset;
    Subscriptions _heard;
};

} // namespace brimble
