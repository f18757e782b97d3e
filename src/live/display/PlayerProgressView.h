#pragma once

#include "ui/generic/Subscriptions.h"

#include <cstdint>
#include <memory>

namespace rt {
class DisplayObject;
class Timer;
} // namespace rt

namespace brimble {

struct LiveEventAnswer;
class LivePlayerQuizProgress;
class LiveQuizPlaythrough;

// One player row of a live round: name, score, rank, the local player's highlight, the last rank
// change, and the guess of the current question. An opponent's guess (and its points) shows only
// once the opponent's recorded answer time has passed, so that the recorded players look live.
class PlayerProgressView {
public:
    static constexpr std::uint32_t COLOR_RIGHT = 0x00DC91;
    static constexpr std::uint32_t COLOR_WRONG = 0xF0374B;
    static constexpr std::uint32_t COLOR_ME_COMPLETE = 0xFFFFFF;
    // The texts' colour in the art, put back on every redraw so that a row keeps no colour of the
    // player it showed before.
    static constexpr std::uint32_t COLOR_TEXT = 0x2B1B4A;

    explicit PlayerProgressView(std::shared_ptr<rt::DisplayObject> spr);
    ~PlayerProgressView();
    PlayerProgressView(const PlayerProgressView&) = delete;
    PlayerProgressView& operator=(const PlayerProgressView&) = delete;

    void setProgress(
        const std::shared_ptr<LiveQuizPlaythrough>& round, const std::shared_ptr<LivePlayerQuizProgress>& player);
    bool revealPending() const;

private:
    void updateView();
    void showGuessed();
    void cancelReveal();
    void showIndicator(const LiveEventAnswer* answer);
    void setTextColor(std::uint32_t rgb);

    std::shared_ptr<LivePlayerQuizProgress> _playerProgress;
    std::shared_ptr<LiveQuizPlaythrough> _roundProgress;
    std::shared_ptr<rt::DisplayObject> _sprite;
    std::shared_ptr<rt::Timer> _guessTimer;
    // Declared after the round and the timer they listen to, so that they let go first.
    Subscriptions _round;
    // While an opponent's guess waits for its time.
    Subscriptions _reveal;
};

} // namespace brimble
