/*
 * Shows both players' scores and lends the player's panel to the game zone while a question's
 * scores are up. attach() must come first, since it creates the two animators that start() and
 * show() use. show() moves the panel from the intro to the zone and putBack() returns it, so
 * lookups of the panel go through _playerPanel once it is known.
 */
#include "ui/quiz/QuizScoreBoard.h"

#include "core/translations/TranslationManager.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/KeepingPlace.h"
#include "ui/quiz/QuizParts.h"
#include "ui/quiz/TextNumberAnimator.h"

namespace brimble {

// Defined here, where TextNumberAnimator is a complete type, as its owning pointers need for
// deletion.
QuizScoreBoard::QuizScoreBoard() = default;
QuizScoreBoard::~QuizScoreBoard() = default;

void QuizScoreBoard::attach(const std::shared_ptr<rt::MovieClip>& intro)
{
    _intro = intro;
    _player = std::make_unique<TextNumberAnimator>(
        Screen::part<rt::TextField>(intro, "userPanel.userScore", PARTS_MOVE), 0);
    _opponent = std::make_unique<TextNumberAnimator>(
        Screen::part<rt::TextField>(intro, "friendsPanel.friendsScore", PARTS_MOVE), 0);
}

void QuizScoreBoard::start(const QuizPresenter& presenter)
{
    _player->animateTo(static_cast<std::int32_t>(presenter.userQuizScore()), 0);
    _opponent->animateTo(static_cast<std::int32_t>(presenter.opponentQuizScore()), 0);
    if (presenter.hasOpponentPlayed())
        return;
    if (auto friendsScore = Screen::part<rt::TextField>(_intro, "friendsPanel.friendsScore", PARTS_MOVE)) {
        rt::TextFormat format = friendsScore->defaultTextFormat();
        format.size = 25;
        format.color = 0x1F7896;
        // A default format applies to text set afterwards, so it has to come before setText().
        friendsScore->setDefaultTextFormat(format);
        friendsScore->setText(TranslationManager::getText("WAITING_LABEL"));
        // Set for a score's few digits: a longer language's word shrinks to the panel.
        TranslationManager::adjustLocalizedTextfield(friendsScore, false);
    }
}

void QuizScoreBoard::show(std::uint32_t playerScore, std::uint32_t opponentScore, const QuizPresenter* presenter,
    const std::shared_ptr<rt::MovieClip>& zone)
{
    // Kept from the first call on, because the panel cannot be found under the intro while it is
    // on the zone.
    if (!_playerPanel)
        _playerPanel = Screen::part<rt::MovieClip>(_intro, "userPanel", PARTS_MOVE);
    auto scoreField = Screen::part<rt::TextField>(_playerPanel, "userScore", PARTS_MOVE);
    // Once the panel has moved, a repeated call skips this and leaves it in place.
    if (_playerPanel && _intro && _intro->contains(_playerPanel))
        reparentKeepingPlace(_playerPanel, zone);
    // A missing presenter counts as an opponent who has not played, and the opponent's score is
    // then left as it is.
    bool opponentPlayed = presenter && presenter->hasOpponentPlayed();
    if (opponentPlayed)
        _opponent->animateTo(static_cast<std::int32_t>(opponentScore), 0);
    _player->animateTo(static_cast<std::int32_t>(playerScore), 1.0);
    auto friendsPanel = Screen::part<rt::MovieClip>(_intro, "friendsPanel", PARTS_MOVE);
    if (auto score = Screen::part(friendsPanel, "friendsScore", PARTS_MOVE))
        score->setVisible(true);
    if (scoreField)
        scoreField->setVisible(true);
    // Also guards the next line: past this point the presenter is known not to be null.
    if (!opponentPlayed)
        return;
    // A tie or the first question does not count as a lead. At 300 to 200 on question index 1 the
    // player's panel goes to frame 8 and the friend's to 1; at 300 to 300 it is the other way
    // round.
    bool playerLeads = presenter->currentQuestionIndex != 0 && opponentScore < playerScore;
    if (auto look = Screen::part<rt::MovieClip>(_playerPanel, "userPanel", PARTS_MOVE))
        look->gotoAndStop(playerLeads ? 8 : 1);
    if (auto look = Screen::part<rt::MovieClip>(friendsPanel, "friendsPanel", PARTS_MOVE))
        look->gotoAndStop(playerLeads ? 1 : 8);
}

void QuizScoreBoard::putBack(const std::shared_ptr<rt::MovieClip>& zone)
{
    // Does nothing unless the panel is on the zone, so it may be called without a show() before
    // it.
    if (_playerPanel && zone && _intro && zone->contains(_playerPanel))
        reparentKeepingPlace(_playerPanel, _intro);
}

std::shared_ptr<rt::MovieClip> QuizScoreBoard::playerPanel() const
{
    // Before the first show() the panel is looked up in the intro and not stored.
    return _playerPanel ? _playerPanel : Screen::part<rt::MovieClip>(_intro, "userPanel", PARTS_MOVE);
}

} // namespace brimble
