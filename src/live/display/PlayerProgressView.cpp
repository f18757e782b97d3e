/*
 * Keeps one player's row in step with the round: name, score, rank, highlights and the mark for a
 * right or wrong guess. setProgress ties the row to a player and a round, and each state change of
 * the round then redraws it through updateView. While a question plays, an opponent's recorded
 * answer is held back by a one-shot timer until the moment it was given. Any redraw drops a reveal
 * still pending before it sets up another.
 */
#include "live/display/PlayerProgressView.h"

#include "live/display/LiveArt.h"
#include "live/logic/model/LiveEventAnswer.h"
#include "live/logic/model/LivePlayerQuizAnswers.h"
#include "live/logic/model/LivePlayerQuizProgress.h"
#include "live/logic/model/LiveQuizPlaythrough.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Number.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

namespace brimble {

// The timer fires once per start. The 10000 is only a starting value, since updateView sets the
// delay before each start.
PlayerProgressView::PlayerProgressView(std::shared_ptr<rt::DisplayObject> spr)
    : _sprite(std::move(spr))
    , _guessTimer(rt::Timer::create(10000, 1))
{
}

PlayerProgressView::~PlayerProgressView()
{
    // The timer's listener captures this, so it must be gone before the row is.
    cancelReveal();
}

void PlayerProgressView::setProgress(
    const std::shared_ptr<LiveQuizPlaythrough>& round, const std::shared_ptr<LivePlayerQuizProgress>& player)
{
    _playerProgress = player;
    if (_playerProgress) {
        const bool me = _playerProgress->player() && _playerProgress->player()->isMe();
        Screen::requirePart(_sprite, "_rankArrow")->setAlpha(me ? 1.0 : 0.35);
        // Only the player's own row sets these highlights, so a row that passes to an opponent has
        // to clear them here.
        if (!me) {
            LiveArt::setVisible(_sprite, "_correctHighlight", false);
            LiveArt::setVisible(_sprite, "_incorrectHighlight", false);
        }
    }
    // The subscription is renewed only for a different round, so repeated calls with the same one
    // do not stack up listeners.
    if (round != _roundProgress) {
        _round.release();
        _roundProgress = round;
        if (_roundProgress)
            _round.connect(_roundProgress->stateChanged, [this] { updateView(); });
    }
    updateView();
}

void PlayerProgressView::setTextColor(std::uint32_t rgb)
{
    for (auto name : {"_username", "_score", "_rank"})
        Screen::requirePart<rt::TextField>(_sprite, name)->setTextColor(rgb);
}

void PlayerProgressView::updateView()
{
    if (!_playerProgress) {
        cancelReveal();
        if (_sprite)
            _sprite->setVisible(false);
        return;
    }
    if (_sprite)
        _sprite->setVisible(true);
    const bool me = _playerProgress->player() && _playerProgress->player()->isMe();
    LiveArt::setVisible(_sprite, "_meHighlight", me);
    LiveArt::setText(_sprite, "_username", _playerProgress->player() ? _playerProgress->player()->displayName() : "");
    // A long name ends in "..." inside its row rather than being cut mid-letter at the field's edge.
    UIUtils::truncate(Screen::requirePart<rt::TextField>(_sprite, "_username"));
    LiveArt::setText(_sprite, "_score", rt::numberToString(_playerProgress->score()));
    // A rank of -1 leaves the field empty.
    LiveArt::setText(
        _sprite, "_rank", _playerProgress->rank() == -1 ? std::string() : rt::numberToString(_playerProgress->rank()));
    // Back to the normal colour on each redraw, or the colour of a completed question would stay
    // on into the next one.
    setTextColor(COLOR_TEXT);

    const std::string state = _roundProgress ? _roundProgress->state() : std::string();
    auto answer = _roundProgress ? _playerProgress->getAnswer(_roundProgress->currentQuestion()) : nullptr;
    if (state == LiveQuizPlaythrough::QUESTION_COMPLETE) {
        if (me) {
            setTextColor(COLOR_ME_COMPLETE);
            LiveArt::setVisible(_sprite, "_correctHighlight", answer && answer->isRight);
            LiveArt::setVisible(_sprite, "_incorrectHighlight", answer && !answer->isRight);
        }
        // Completion shows the guess for opponents too, even when their timer has not fired yet;
        // that timer is then cancelled below.
        showIndicator(answer.get());
        auto arrow = Screen::requirePart(_sprite, "_rankArrow");
        const std::string& change = _playerProgress->lastRankChange();
        arrow->setVisible(change != LivePlayerQuizProgress::RANK_SAME);
        // The arrow is flipped upside down for a rise in rank.
        arrow->setScaleY(change == LivePlayerQuizProgress::RANK_UP ? -1 : 1);
        cancelReveal();
    } else if (state == LiveQuizPlaythrough::QUESTION_PLAYING) {
        for (auto name : {"_rankArrow", "_incorrectHighlight", "_correctHighlight", "_guessIndicator"})
            LiveArt::setVisible(_sprite, name, false);
        cancelReveal();
        // An opponent without a recorded answer has nothing to reveal.
        if (me || !answer)
            return;
        // The delay is at least 1, so an answer time of 0 waits 1 and one of 3500 waits 3500.
        _guessTimer->setDelay(answer->time > 1 ? answer->time : 1);
        _guessTimer->reset();
        _reveal.listen(_guessTimer, rt::TimerEvent::TIMER, [this] { showGuessed(); });
        _guessTimer->start();
    } else {
        cancelReveal();
        for (auto name : {"_guessIndicator", "_correctHighlight", "_incorrectHighlight", "_rankArrow"})
            LiveArt::setVisible(_sprite, name, false);
    }
}

void PlayerProgressView::showGuessed()
{
    if (!_playerProgress || !_roundProgress) {
        cancelReveal();
        return;
    }
    auto answer = _playerProgress->getAnswer(_roundProgress->currentQuestion());
    // The score is brought up to date here, at the reveal, so the number changes together with the
    // mark.
    _playerProgress->updateScore();
    LiveArt::setText(_sprite, "_score", rt::numberToString(_playerProgress->score()));
    showIndicator(answer.get());
    cancelReveal();
}

void PlayerProgressView::showIndicator(const LiveEventAnswer* answer)
{
    auto indicator = Screen::requirePart(_sprite, "_guessIndicator");
    // No answer, no guess to show.
    indicator->setVisible(answer != nullptr);
    if (answer)
        LiveArt::tint(indicator, answer->isRight ? COLOR_RIGHT : COLOR_WRONG);
}

// Releases the listener as well as stopping the timer, because revealPending looks only at the
// listener.
void PlayerProgressView::cancelReveal()
{
    _reveal.release();
    _guessTimer->stop();
}

bool PlayerProgressView::revealPending() const
{
    return !_reveal.empty();
}

} // namespace brimble
