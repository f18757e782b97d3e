/*
 * Runs the end of a quiz on the timeline of the `_outro` clip: the clip announces its moments as
 * events, and the listeners here fill in texts, play sounds and jump to the next label. The
 * constructor settles `_won`, which then picks the coins counted, the clip's own branch through
 * "userHasWon" and the counter that rolls. From play() the way leads through the won or lost
 * sequence, the first tap on Next, the weekly scores and the second tap, which ends in
 * `_hooks.done`. Parts exist on some frames only, so a text can be set only once the clip stands
 * on a frame that holds it.
 */
#include "ui/screens/result/ResultOutro.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "ui/SoundBundler.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/screens/result/QuizResultScreenArt.h"
#include "ui/screens/result/ResultScoreCards.h"

#include <cmath>

namespace brimble {

using namespace quizresult;

namespace {
// The outro's timeline holds these parts on some of its frames only.
constexpr std::string_view RESULT_FRAMES = "the outro holds the result on frames 1 to 16 only";
// Reasons given with parts that may be missing: what Screen::part returns is tested before use,
// whereas a part from requirePart is used at once.
constexpr std::string_view COINS_FRAMES = "the outro shows the coins on frames 3 to 154 only";
// The second losing run of the outro, after the weekly scores, plays without the title box.
constexpr std::string_view TITLE_BOX_FRAMES = "the outro holds the title box on frames 3 to 154 only";
constexpr std::string_view SCORE_PANEL_FRAMES = "the outro shows the weekly scores from frame 155 only";
} // namespace

ResultOutro::ResultOutro(std::shared_ptr<rt::MovieClip> outro, std::shared_ptr<rt::MovieClip> result,
    std::shared_ptr<QuizPresenter> presenter, std::shared_ptr<PvPStatus> pvpStatus,
    std::shared_ptr<ResultScoreCards> cards, Hooks hooks)
    : _outro(std::move(outro))
    , _result(std::move(result))
    , _presenter(std::move(presenter))
    , _pvpStatus(std::move(pvpStatus))
    , _cards(std::move(cards))
    , _hooks(std::move(hooks))
{
    _heard.listen(_outro, "GAME_RESULT_OUT", [this](rt::Event&) {
        // Once only: the cards are filled at the first announcement.
        _heard.stopListening(_outro, "GAME_RESULT_OUT");
        // The outro says so on frames that hold both panels.
        _cards->fill(Screen::requirePart<rt::MovieClip>(_outro, "friendsPanel"),
            Screen::requirePart<rt::MovieClip>(_outro, "userPanel"), true);
    });
    // A tie counts as won only for an earlier quiz: 300 to 300 is a win there and none in a fresh
    // round, while 200 for the opponent against 300 is a win in both. If the opponent has not
    // played, `_won` keeps its initial value.
    if (_presenter && _presenter->hasOpponentPlayed()) {
        auto opponent = _presenter->opponentQuizScore();
        auto own = _presenter->userQuizScore();
        _won = opponent == own ? _presenter->isPreviousQuiz() : opponent < own;
    }
    // Set before play() starts the timeline, so the clip's scripts find it there.
    _outro->setMember("userHasWon", rt::Value(_won));
    // Qualified because `play` alone would mean ResultOutro::play() inside this class.
    _heard.listen(_outro, "PLAY_WIN_SOUND", [](rt::Event&) { quizresult::play(SoundBundler::SoundWin); });
    _heard.listen(_outro, "PLAY_COIN_DROP_SOUND", [this](rt::Event&) { onCoinDrop(); });
}

void ResultOutro::play()
{
    // The holder stands on frames 1 to 16 only, so the result goes in before the clip moves on.
    if (auto holder = Screen::part<rt::MovieClip>(_outro, "gameResult", RESULT_FRAMES))
        holder->addChild(_result);
    _result->setX(UIUtils::stageWidth * 0.5);
    _result->setY(0);
    // "coinsAmount" first stands on frame 3, so the jump has to come before its text is set. With
    // 50 in the purse a win starts at 47 and a loss at 49, and each "INCREMENT_CASH_AMOUNT" adds
    // one.
    _outro->gotoAndPlay(3);
    // The coins won count up to the purse as they drop: from what it held before them.
    if (auto amount = Screen::part<rt::TextField>(_outro, "coinsAmount.textfield", COINS_FRAMES))
        amount->setText(decimal(CashAmountUIManager::cashAmount() - (_won ? 3 : 1)));
    // All of these are in place before the last jump below, since a jump runs the frame's script
    // at once and what it announces would be missed.
    _heard.listen(_outro, "INCREMENT_CASH_AMOUNT", [this](rt::Event&) { onIncrementCoins(); });
    _heard.listen(_outro, "ENTER_WIN", [this](rt::Event&) { onEnterWin(); });
    _heard.listen(_outro, "ENTER_LOST", [this](rt::Event&) { onEnterLost(); });
    _heard.listen(_outro, "YOU_WON_ADDED", [this](rt::Event&) { setTitle("YOU_WON"); });
    _heard.listen(_outro, "YOU_LOST_ADDED", [this](rt::Event&) { setTitle("YOU_LOST"); });
    _heard.listen(_outro, "LEAVE_LOST", [this](rt::Event&) { setTitle("YOU_LOST"); });
    _heard.listen(_outro, "LEAVE_WON", [this](rt::Event&) { setTitle("YOU_WON"); });
    if (auto* game = IGame::instance())
        game->logEndTimedEvent("Opened Quiz Result Screen");
    // Frame 17 lies past the frames that hold the result, so a new iPad starts after them.
    _outro->gotoAndPlay(DeviceUtil::isNewIPad() ? 17 : 3);
}

void ResultOutro::setTitle(const char* key)
{
    // Without a title box on the current frame there is nothing to caption. Both of its fields
    // take the same text.
    if (auto box = Screen::part(_outro, "titleBox", TITLE_BOX_FRAMES)) {
        TranslationManager::setText(Screen::requirePart<rt::TextField>(box, "textfield"), key);
        TranslationManager::setText(Screen::requirePart<rt::TextField>(box, "underTextfield"), key);
        box->setCacheAsBitmap(true);
    }
}

void ResultOutro::onEnterWin()
{
    // Taken once: a further "ENTER_WIN" would hang a second listener on Next, and after a win the
    // lost sequence must not claim the button either.
    _heard.stopListening(_outro, "ENTER_WIN");
    _heard.stopListening(_outro, "ENTER_LOST");
    _hooks.paint(WON_INNER, WON_OUTER);
    _heard.listen(Screen::requirePart(_outro, "nextButton"), "click",
        [this](rt::Event&) { showWeeklyScore("WhenYouWonOut", "EXIT_WIN"); });
    if (auto* game = IGame::instance())
        game->logEvent("Challenge Win - Received", rt::Value::null());
}

// The losing counterpart of onEnterWin(): Next leaves through the lost sequence's own label and
// waits for that sequence's own end.
void ResultOutro::onEnterLost()
{
    _hooks.paint(LOST_INNER, LOST_OUTER);
    _heard.listen(Screen::requirePart(_outro, "nextButton"), "click",
        [this](rt::Event&) { showWeeklyScore("WhenYouLostOut", "EXIT_LOST"); });
}

void ResultOutro::onCoinDrop()
{
    quizresult::play(SoundBundler::SoundCoinDrop);
    // Each coin makes its sound, but the caption is set at the first one only. The mark is set
    // before the part is looked up, so a missing caption is not tried again.
    if (_coinsCaptioned)
        return;
    _coinsCaptioned = true;
    if (auto caption = Screen::part(_outro, "coinsExplanation", COINS_FRAMES))
        TranslationManager::setText(Screen::requirePart<rt::TextField>(caption, "textfield"), "EARNED_COINS_LABEL");
}

// The field's text is itself the counter: "47" is read, raised and written back as 48. Text that
// is no number, such as an empty one, becomes 1.
void ResultOutro::onIncrementCoins()
{
    auto amount = Screen::part<rt::TextField>(_outro, "coinsAmount.textfield", COINS_FRAMES);
    if (!amount)
        return;
    // A text that is no number reads 0.
    double value = rt::parseInt(amount->text(), 10);
    std::uint32_t coins = std::isnan(value) ? 0u : rt::toUint32(value);
    amount->setText(decimal(static_cast<double>(coins) + 1));
}

// The won or lost sequence plays out through `leaving`, which announces `left` at its end.
void ResultOutro::showWeeklyScore(const char* leaving, const char* left)
{
    quizresult::play(SoundBundler::SoundButtonClick);
    // Next goes silent while the sequence leaves, so a second tap cannot start it over; it is
    // heard again once `left` arrives.
    _heard.stopListening(Screen::requirePart(_outro, "nextButton"), "click");
    _outro->gotoAndPlay(leaving);
    _heard.listen(_outro, left, [this](rt::Event&) {
        // Listening first: the jump runs the frame's script, which announces "ENTER_SCORE", at once.
        _heard.listen(Screen::requirePart(_outro, "nextButton"), "click", [this](rt::Event&) { onLastNext(); });
        _heard.listen(_outro, "ENTER_SCORE", [this](rt::Event&) { onWeeklyScoreShown(); });
        _outro->gotoAndPlay("WeeklyScore");
    });
}

// Looked up at each use, as the counters stand only from frame 155. Null before that, so callers
// test it.
std::shared_ptr<rt::MovieClip> ResultOutro::winnerCounter() const
{
    return Screen::part<rt::MovieClip>(
        _outro, _won ? "scorePanel.userCounter" : "scorePanel.opponentCounter", SCORE_PANEL_FRAMES);
}

void ResultOutro::onWeeklyScoreShown()
{
    // Filled once for each jump to the weekly scores.
    _heard.stopListening(_outro, "ENTER_SCORE");
    _heard.listen(_outro, "UPDATE_COUNTER", [this](rt::Event&) { onUpdateCounter(); });
    _hooks.paint(NEUTRAL_INNER, NEUTRAL_OUTER);
    // The outro announces the scores on the first frame that holds their panel.
    auto panel = Screen::requirePart<rt::MovieClip>(_outro, "scorePanel");
    {
        auto field = Screen::requirePart<rt::TextField>(panel, "opponentName");
        FontManager::setFormatedText(field, _presenter ? opt(_presenter->opponentName()) : "");
        // Shortened after the name is set, as it works on the text the field holds.
        UIUtils::truncate(field);
    }
    TranslationManager::setText(
        Screen::requirePart<rt::TextField>(_outro, "weeklyScoreTitle.textfield"), "WEEKLY_SCORES_TITLE");
    TranslationManager::setText(Screen::requirePart<rt::TextField>(panel, "userName"), "ME");
    // An id that is not known is passed as an empty string, and "white" stands for an opponent who
    // is no VIP or has no status.
    ProfilePicture::replace(Screen::requirePart(panel, "friendsPicture"),
        _pvpStatus ? opt(_pvpStatus->getOpponentBrimId()) : "", _presenter ? opt(_presenter->opponentFacebookId()) : "",
        _pvpStatus && _pvpStatus->getIsOpponentVip() ? "vip" : "white");
    ProfilePicture::replaceMyPicture(Screen::requirePart(panel, "userPicture"));
    const std::int32_t userScore = _pvpStatus ? _pvpStatus->getUserScore() : 0;
    const std::int32_t opponentScore = _pvpStatus ? _pvpStatus->getOpponentScore() : 0;
    // Both counters first show the scores as the status gives them; below, only the winner's is
    // prepared to roll.
    Screen::requirePart<rt::TextField>(panel, "opponentCounter.previous.textfield")->setText(decimal(opponentScore));
    Screen::requirePart<rt::TextField>(panel, "userCounter.previous.textfield")->setText(decimal(userScore));
    const std::int32_t winnerScore = _won ? userScore : opponentScore;
    auto counter = winnerCounter();
    // With a winner's score of 5, a fresh round rolls from 5 to 6, as the round is not in the
    // score yet. An earlier round is already counted, so its counter is set back to 4 and rolls to
    // 5.
    if (_presenter && _presenter->isPreviousQuiz()) {
        // A round already over is in the week's scores: the winner's counter rolls from the one before,
        // unless the week starts afresh with nothing won.
        if (userScore == opponentScore && userScore < 1) {
            auto opponentCounter = Screen::requirePart(panel, "opponentCounter");
            Screen::requirePart(panel, "userCounter")->setVisible(false);
            opponentCounter->setVisible(false);
            Screen::requirePart(panel, "separator")->setVisible(false);
            // At 0 to 0 there is no win to roll to, so this clip takes the place of both counters
            // and the separator. It stands still until "UPDATE_COUNTER" plays it.
            _newWeekReset = SymbolLibrary::instance().createAs<rt::MovieClip>("NewWeekResetScore");
            if (_newWeekReset) {
                _newWeekReset->setX(opponentCounter->x());
                _newWeekReset->setY(opponentCounter->y());
                _newWeekReset->stop();
                panel->addChild(_newWeekReset);
            }
        } else if (counter) {
            Screen::requirePart<rt::TextField>(counter, "previous.textfield")->setText(decimal(winnerScore - 1));
            counter->setMember("nextCount", rt::Value(winnerScore));
        }
    } else if (counter) {
        counter->setMember("nextCount", rt::Value(winnerScore + 1));
    }
    // Paired with unRegisterCountdownUI() in onLastNext(), which has to be given the same panel.
    ClockUIManager::registerCountdownUI(panel);
    if (_pvpStatus)
        _pvpStatus->computePriority();
}

void ResultOutro::onUpdateCounter()
{
    quizresult::play(SoundBundler::SoundNumChange);
    // One roll for each showing: a repeated announcement must not start it again.
    _heard.stopListening(_outro, "UPDATE_COUNTER");
    // The counters are hidden when this clip exists, so it plays in their stead, from the frame
    // after the one it was stopped on when created.
    if (_newWeekReset)
        _newWeekReset->gotoAndPlay(2);
    else if (auto counter = winnerCounter())
        counter->play();
}

void ResultOutro::onLastNext()
{
    quizresult::play(SoundBundler::SoundButtonClick);
    if (auto panel = Screen::part<rt::MovieClip>(_outro, "scorePanel", SCORE_PANEL_FRAMES))
        ClockUIManager::unRegisterCountdownUI(panel);
    _heard.stopListening(Screen::requirePart(_outro, "nextButton"), "click");
    // Last, when the countdown has let go of the panel and Next is no longer heard here, so the
    // owner takes over an outro at rest.
    _hooks.done();
}

} // namespace brimble
