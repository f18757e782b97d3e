/*
 * Writes both players' details on a pair of cards and runs the score count-up on the result's own
 * pair. `addToCount` puts points in a pending amount for each player, and `countUp`, called once a
 * frame, moves them step by step into the shown score until `counted` holds. `fill` can write
 * those shown scores on another pair of panels, while the other methods reach the cards through
 * the weakly held result, which must still be alive when they run.
 */
#include "ui/screens/result/ResultScoreCards.h"

#include "art/widgets/MasteryMeter.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"
#include "ui/screens/result/QuizResultScreenArt.h"

namespace brimble {

using namespace quizresult;

namespace {
// Gives the largest of 1000, 100, 10 and 1 that fits in the amount, so a step never overshoots.
// The amount must be at least 1, as 0 would also give 1. For 2345 the steps are 1000 twice, 100
// three times, 10 four times and 1 five times: 14 frames.
std::int32_t countStep(std::int32_t amount)
{
    return amount >= 1000 ? 1000 : amount >= 100 ? 100 : amount >= 10 ? 10 : 1;
}
} // namespace

std::shared_ptr<ResultScoreCards> ResultScoreCards::create(std::shared_ptr<QuizPresenter> presenter,
    std::shared_ptr<PvPStatus> pvpStatus, const std::shared_ptr<rt::MovieClip>& result)
{
    return std::shared_ptr<ResultScoreCards>(new ResultScoreCards(std::move(presenter), std::move(pvpStatus), result));
}

ResultScoreCards::ResultScoreCards(std::shared_ptr<QuizPresenter> presenter, std::shared_ptr<PvPStatus> pvpStatus,
    const std::shared_ptr<rt::MovieClip>& result)
    : _presenter(std::move(presenter))
    , _pvpStatus(std::move(pvpStatus))
    , _result(result)
{
    setName("scoreCards");
}

// Both panels are needed, and with one missing neither is touched. Without a presenter, quiz or
// status the cards are still filled, with no mastery points and the opponent shown as offline and
// not VIP.
void ResultScoreCards::fill(const std::shared_ptr<rt::MovieClip>& friendsPanel,
    const std::shared_ptr<rt::MovieClip>& userPanel, bool displayScore)
{
    if (!friendsPanel || !userPanel) {
        Logger::warn("QuizResultScreen", "Cannot setup Friend and UserPanel.");
        return;
    }
    auto* game = IGame::instance();
    const bool userVip = game && game->isCurrentUserVip();
    const bool opponentVip = _pvpStatus && _pvpStatus->getIsOpponentVip();
    const bool opponentOnline = _pvpStatus && _pvpStatus->getIsOpponentOnline();
    const auto quiz = _presenter ? _presenter->quizModel() : nullptr;
    auto opponentMastery = MasteryManager::getMasteryFromXp(quiz ? quiz->getOpponentMastery() : 0);
    auto userMastery = MasteryManager::getMasteryFromXp(quiz ? quiz->getUserMastery() : 0);
    const bool userOnline = game && game->isCurrentUserOnline();
    // One VIP among the two players is enough to give both pictures the VIP frame.
    const std::string frame = userVip || opponentVip ? "vip" : "white";

    Screen::requirePart<MasteryMeter>(friendsPanel, "stars")
        ->setLevelAndCompletion(opponentMastery.getLevel(), opponentMastery.getCompletion());
    {
        auto field = Screen::requirePart<rt::TextField>(friendsPanel, "friendsName");
        FontManager::setFormatedText(field, _presenter ? opt(_presenter->opponentName()) : "");
        UIUtils::truncate(field);
    }
    ProfilePicture::replace(Screen::requirePart(friendsPanel, "friendsPicture"),
        _pvpStatus ? opt(_pvpStatus->getOpponentBrimId()) : "", _presenter ? opt(_presenter->opponentFacebookId()) : "",
        frame);
    // Without `displayScore` the field keeps its text, such as the waiting label.
    if (displayScore)
        Screen::requirePart<rt::TextField>(friendsPanel, "friendsScore")->setText(decimal(_opponentScore));
    Screen::requirePart<rt::MovieClip>(friendsPanel, "status")->gotoAndStop(opponentOnline ? "online" : "offline");

    Screen::requirePart<MasteryMeter>(userPanel, "stars")
        ->setLevelAndCompletion(userMastery.getLevel(), userMastery.getCompletion());
    TranslationManager::setText(Screen::requirePart<rt::TextField>(userPanel, "userName"), "ME");
    ProfilePicture::replaceMyPicture(Screen::requirePart(userPanel, "userPicture"), frame);
    if (displayScore)
        Screen::requirePart<rt::TextField>(userPanel, "userScore")->setText(decimal(_userScore));
    Screen::requirePart<rt::MovieClip>(userPanel, "status")->gotoAndStop(userOnline ? "online" : "offline");

    friendsPanel->setMouseChildren(false);
    userPanel->setMouseChildren(false);
    // As laid out, the pictures that take these taps lie under the new picture clips and the
    // panels pass no taps to their children: the handlers stay, unreached.
    if (_presenter && (_presenter->isPreviousQuiz() || !_presenter->hasOpponentPlayed())) {
        _heard.listen(Screen::requirePart(userPanel, "userPicture"), "click", [this] { showUserProfile(); });
        _heard.listen(Screen::requirePart(friendsPanel, "friendsPicture"), "click", [this] { showOpponentProfile(); });
    }
}

void ResultScoreCards::showUserProfile()
{
    if (auto* profiles = ProfileController::instance())
        profiles->showUserProfile();
}

void ResultScoreCards::showOpponentProfile()
{
    if (auto* profiles = ProfileController::instance())
        profiles->showProfileFromId(_presenter ? _presenter->opponentId().value_or("") : std::string());
}

// The label stays because `countUp` writes the opponent's field only while opponent points are
// pending, so none may be added for an opponent who has not played.
void ResultScoreCards::showWaiting()
{
    auto score = Screen::requirePart<rt::TextField>(gameResult(), "friendsPanel.friendsScore");
    rt::TextFormat format;
    format.size = 25;
    format.color = 0x1F7896;
    // The format is set ahead of the text, as a default format applies to text written after it.
    score->setDefaultTextFormat(format);
    TranslationManager::setText(score, "WAITING_LABEL");
}

// Adds to what is still pending, so points that arrive during a count simply extend it. They must
// not be negative: `countUp` passes over amounts below 1, and `counted` waits for exactly zero.
void ResultScoreCards::addToCount(std::int32_t user, std::int32_t opponent)
{
    _userToAdd += user;
    _opponentToAdd += opponent;
}

// Both players advance in the same frame, each by a step of their own. With 1250 pending for the
// user and 30 for the opponent, the first frame shows 1000 and 10, the third 1200 and 30, and the
// eighth completes the user's 1250.
void ResultScoreCards::countUp()
{
    if (_opponentToAdd >= 1) {
        auto step = countStep(_opponentToAdd);
        _opponentToAdd -= step;
        _opponentScore += step;
        Screen::requirePart<rt::TextField>(gameResult(), "friendsPanel.friendsScore")->setText(decimal(_opponentScore));
    }
    if (_userToAdd >= 1) {
        auto step = countStep(_userToAdd);
        _userToAdd -= step;
        _userScore += step;
        Screen::requirePart<rt::TextField>(gameResult(), "userPanel.userScore")->setText(decimal(_userScore));
    }
}

void ResultScoreCards::onListOver(bool won)
{
    auto result = gameResult();
    const bool opponentPlayed = _presenter && _presenter->hasOpponentPlayed();
    // The lit look is frame 8 of the card inside the panel. While the opponent has not played
    // there is no winner to show, and neither card is lit, whatever `won` says.
    if (opponentPlayed)
        Screen::requirePart<rt::MovieClip>(result, won ? "userPanel.userPanel" : "friendsPanel.friendsPanel")
            ->gotoAndStop(8);
    // The panels' children take the mouse for a past round or an opponent who has not played. A
    // current round played by both keeps them shut, as `fill` left them.
    const bool mouse = (_presenter && _presenter->isPreviousQuiz()) || !opponentPlayed;
    Screen::requirePart<rt::MovieClip>(result, "friendsPanel")->setMouseChildren(mouse);
    Screen::requirePart<rt::MovieClip>(result, "userPanel")->setMouseChildren(mouse);
}

} // namespace brimble
