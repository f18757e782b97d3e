/*
 * Runs one live quiz round on the stage, driven by the state of a shared LiveQuizPlaythrough.
 * setData() creates that round, loads its clips and then starts a countdown, whose end asks the
 * round for its first question. From there the screen calls into the round, through nextQuestion()
 * or a recorded answer, and onStateChange() redraws from the state the round reports. Objects made
 * in build() last as long as the screen, while the question clock and playlist reveal are made in
 * setup() and dropped in teardown(), so the handlers that use them test for null. _choices[i]
 * belongs to _answerButtons[i] throughout, and marking, clicks and the remove-two power-up rely on
 * that pairing.
 */
#include "live/display/LiveQuizScreen.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "live/BBLiveManager.h"
#include "live/controller/LevelProgressViewController.h"
#include "live/controller/LiveEventViewController.h"
#include "live/controller/LiveServices.h"
#include "live/controller/LiveSoundController.h"
#include "live/controller/QuizQuestionController.h"
#include "live/controller/TicketViewController.h"
#include "live/display/ILevelProgressView.h"
#include "live/display/LevelXPView.h"
#include "live/display/LiveArt.h"
#include "live/logic/ScoreController.h"
#include "live/logic/model/LevelRewardData.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventAnswer.h"
#include "live/logic/model/LiveEventPlaylist.h"
#include "live/logic/model/LiveEventQuestion.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LiveEventSong.h"
#include "live/logic/model/LivePlayerQuizProgress.h"
#include "live/logic/model/LiveQuizPlaythrough.h"
#include "live/logic/model/MyQuizAnswers.h"
#include "live/logic/service/LiveEventService.h"
#include "logic/User.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/reflect/Function.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/Random.h"
#include "tween/FrameTween.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

constexpr std::string_view DOUBLE_DOWN = LiveQuizMod::ID_DOUBLE_DOWN;
constexpr std::string_view XP_BOOST = LiveQuizMod::ID_XP_BOOST;

// The level display of the final panel: its bar fills by width against its background.
class LiveQuizLevelProgressView : public LevelXPView {
public:
    using LevelXPView::LevelXPView;
    // The background's width is read on each call and stands for a full bar: with a background 200
    // wide, a progress of 0.25 makes the fill 50 wide. The clamp keeps the fill from running past
    // its background.
    void setProgress(double progress) override
    {
        const double full = Screen::requirePart(_sprite, "_progressBar._bg")->width();
        Screen::requirePart(_sprite, "_progressBar._fill")->setWidth(full * clamped(progress));
    }
};

std::string text(std::int32_t n)
{
    return rt::numberToString(n);
}

} // namespace

// The constructor is protected and no shared_ptr owns the object while it runs, so the lifecycle
// is attached here, once shared ownership exists. The callbacks below that take a weak handle to
// the screen depend on that ownership.
std::shared_ptr<LiveQuizScreen> LiveQuizScreen::create()
{
    std::shared_ptr<LiveQuizScreen> screen(new LiveQuizScreen());
    screen->attachLifecycle();
    return screen;
}

const rt::ClassInfo& LiveQuizScreen::classInfo() const
{
    // The static local makes the registration happen once, on the first call; later calls return
    // the same entry.
    static const rt::ClassInfo& info = registerLiveClass(CLASS_NAME, [] { return create(); });
    return info;
}

// The next-question timer fires once per start and the countdown three times, a second apart. The
// score tick has no repeat count, so it is stopped by hand when a question completes and in
// teardown().
LiveQuizScreen::LiveQuizScreen()
    : _nextQTimer(rt::Timer::create(NEXT_QUESTION_DELAY, 1))
    , _scoreTickTimer(rt::Timer::create(SCORE_TICK, 0))
    , _countdownTimer(rt::Timer::create(1000, 3))
{
}

// Everything made here is found by part name under _sprite, so the sprite has to come first. A
// required part that the layout lacks ends the build instead of leaving a half-wired screen.
void LiveQuizScreen::build()
{
    _sprite = LiveArt::create("QuizScreen");
    addChild(_sprite);
    for (auto name :
        {"_loadingText", "_countdownText", "_progress", "_final", "_songTimer", "_bonusText", "_playlistReveal"})
        LiveArt::setVisible(_sprite, name, false);
    LiveArt::setText(_sprite, "_powerup_1._button.textfield", "Freeze");

    // Each controller is handed a raw pointer to its view, so the view is made first. The members
    // are declared view before controller too, which makes the controllers go first on
    // destruction.
    _levelView = std::make_unique<LiveQuizLevelProgressView>(requirePart(_sprite, "_final._levelXP"));
    _progressViewController = std::make_unique<LevelProgressViewController>(_levelView.get());
    _ticketView = std::make_unique<TicketView>(requirePart(_sprite, "_final._ticketMeter"));
    _ticketViewController = std::make_unique<TicketViewController>(_ticketView.get());

    _bonusText = requirePart<rt::TextField>(_sprite, "_bonusText");
    // The resting height is noted before any tween can move the text; setQuestion() and
    // showBonusAnim() put the text back to it.
    _bonusTextY = _bonusText->y();
    _bonusText->setVisible(false);
    // The fill shows only where the mask covers it. Scaling _fillMask therefore shortens the
    // visible bar without resizing the standard and bonus fills beneath it.
    requirePart(_sprite, "_songTimer._fill")->setMask(requirePart(_sprite, "_songTimer._maskContainer"));
    _timerMask = requirePart(_sprite, "_songTimer._maskContainer._fillMask");

    // The rows are numbered from 1 in the layout but from 0 in the vector: _scoreEntry_1 becomes
    // _playerViews[0].
    for (int j = 1; j <= 5; ++j) {
        auto entry = part(_sprite, "_scoreEntry_" + text(j), "refused below, in the words the layout's makers know");
        if (!entry)
            throw rt::Error("Score entries not labeled properly in FLA");
        _playerViews.push_back(std::make_unique<PlayerProgressView>(entry));
    }
    // Unlike the rows, the buttons are numbered from 0, so a button's part number is also its
    // index in _answerButtons and in _choices.
    for (int i = 0; i <= 3; ++i) {
        auto button = part<rt::MovieClip>(
            _sprite, "_answerButton_" + text(i), "refused below, in the words the layout's makers know");
        if (!button)
            throw rt::Error("Answer buttons not labeled properly in FLA");
        // A click on the label inside counts as a click on the button itself.
        button->setMouseChildren(false);
        _answerButtons.push_back(button);
    }
    // A timer ticks only while started: the listeners stay, the round starts and stops the clocks.
    _heard.listen(_scoreTickTimer, rt::TimerEvent::TIMER, [this] { onScoreTickTimer(); });
    _heard.listen(_nextQTimer, rt::TimerEvent::TIMER, [this] { onNextQTimer(); });
    _heard.listen(_countdownTimer, rt::TimerEvent::TIMER, [this] { onCount(); });
    _heard.click(requirePart(_sprite, "_final._backButton"), [this] { onBack(); });
    _heard.click(requirePart(_sprite, "_final._playAgainButton"), [this] { onPlayAgainClicked(); });
    _heard.click(requirePart(_sprite, "_final._leaderboardButton"), [this] { onLeaderboardClicked(); });
}

LiveQuizScreen::~LiveQuizScreen()
{
    // A virtual call in a destructor runs this class's own version, while the members are still
    // alive. teardown() may already have run: its steps accept stopped timers, an empty clip map
    // and null pointers.
    teardown();
}

void LiveQuizScreen::init()
{
    scaleSprite(_sprite);
    centerX(_sprite);
}

// Makes again what teardown() dropped, so the screen can leave the stage and return. The null
// checks keep an instance that setData() or setQuestion() may already be using.
void LiveQuizScreen::setup()
{
    if (!_playlistReveal)
        _playlistReveal = std::make_unique<PlaylistRevealView>(requirePart(_sprite, "_playlistReveal"));
    if (!_quizTimer)
        _quizTimer = std::make_unique<QuizQuestionController>();
    // The count callback is enrolled with both its add and its remove function, so that the
    // registration can be undone as a pair.
    auto setCount = std::make_shared<PowerUpUIManager::SetCount>([this](unsigned int n) { setNumPowerups(n); });
    _subscriptions.enrol(setCount, &PowerUpUIManager::addSetCountInstance, &PowerUpUIManager::removeSetCountInstance);
}

void LiveQuizScreen::teardown()
{
    // Letting go of the round comes first, so that no change of state can reach the screen while
    // its clips and timers are being shut down.
    setProgress(nullptr);
    for (auto& [question, player] : _soundPlayers) {
        player->stop();
        player->close();
    }
    _soundPlayers.clear();
    _nextQTimer->stop();
    _countdownTimer->stop();
    // A tick or a flash after the screen has left the stage would find no question clock.
    _scoreTickTimer->stop();
    killBonusTween();
    if (_playlistReveal)
        _playlistReveal->abort();
    _playlistReveal = nullptr;
    // These two listen to signals that belong to _quizTimer, so they are released before the clock
    // is disposed of and dropped.
    _doubleDown.release();
    _unfreeze.release();
    if (_quizTimer)
        _quizTimer->dispose();
    _quizTimer = nullptr;
}

// Needs build() to have run, since the view and controllers are used without a null check. The
// base class finishes last, after this screen's own parts are done.
void LiveQuizScreen::destroy()
{
    _ticketView->destroy();
    _ticketViewController->dispose();
    _progressViewController->dispose();
    MobileLiveEventScreen::destroy();
}

// Without a sound manager the screen stays silent and the round goes on.
void LiveQuizScreen::playSound(std::string_view sound)
{
    if (SoundManager::instance())
        SoundManager::instance()->play(sound);
}

// Entry point for a round. A null quiz is stored but starts nothing. Otherwise the countdown
// begins only after every clip has loaded, and a single failed load shows an error popup and holds
// the countdown back for good.
void LiveQuizScreen::setData(const std::shared_ptr<LiveEvent>& evt, const std::shared_ptr<LiveEventQuiz>& quiz)
{
    _event = evt;
    _quiz = quiz;
    if (!_quiz)
        return;
    setProgress(LiveQuizPlaythrough::create(_quiz));
    hideButtons();
    LiveArt::setVisible(_sprite, "_loadingText", true);
    auto name = requirePart<rt::TextField>(_sprite, "_eventName");
    name->setText(_event ? _event->name() : std::string());
    name->setVisible(true);

    // Every clip loads before the countdown, so that nothing loads between questions.
    struct Loading {
        std::size_t left {0};
        bool failed {false};
    };
    // The counter is shared by all the load callbacks and outlives this call. They hold the screen
    // weakly, so a load that finishes after the screen is gone does nothing.
    auto loading = std::make_shared<Loading>();
    auto weak = weakSelf(this);
    // Called after each successful load, but passes only at zero: with three clips the count goes
    // 3, 2, 1, 0 and the third success starts the countdown.
    auto done = [weak, loading] {
        auto self = weak.lock();
        if (!self || loading->failed || loading->left != 0)
            return;
        self->countDown();
    };
    auto failed = [weak, loading] {
        if (weak.expired() || loading->failed)
            return;
        // Raised before the popup is asked for, so several failing clips give one popup, and later
        // successes cannot start the countdown.
        loading->failed = true;
        if (auto* manager = BBLiveManager::current())
            manager->showSongLoadingErrorPopup();
    };
    std::vector<std::shared_ptr<LiveSoundController>> players;
    for (const auto& question : _progress->quiz()->questions()) {
        if (!question || !question->correctAnswer())
            continue;
        auto player = std::make_shared<LiveSoundController>(*question->correctAnswer());
        // The key is the question's address, used for lookup alone. setQuestion() finds the clip
        // only if the round hands out the same question object that was listed here.
        _soundPlayers[question.get()] = player;
        players.push_back(player);
    }
    // Set to the full count before the first load begins. If it grew as loads were started, a clip
    // that finished at once could bring it to zero while others were still waiting.
    loading->left = players.size();
    // With no clip to wait for, the count is already zero and the countdown starts straight away.
    if (players.empty()) {
        done();
        return;
    }
    for (auto& player : players) {
        player->load()->onResult([loading, done, failed](const Either<Failure, rt::Value>& r) {
            if (r.isLeft()) {
                failed();
                return;
            }
            --loading->left;
            done();
        });
    }
}

// Swaps the round being shown. The same round again is ignored, so its signal is not connected
// twice, and the old connection goes before the new round is stored. onStateChange() is then
// called by hand, because the new round already has a state that no signal will announce. A null
// round just empties the player rows.
void LiveQuizScreen::setProgress(const std::shared_ptr<LiveQuizPlaythrough>& p)
{
    if (p == _progress)
        return;
    _round.release();
    _progress = p;
    if (_progress) {
        _round.connect(_progress->stateChanged, [this] { onStateChange(); });
        updatePlayerViews();
        onStateChange();
    } else {
        updatePlayerViews();
    }
}

// Shows 3 at once; the ticks then show 2 after one second and 1 after two, and the third starts
// the round. The reset matters because the timer is limited to three ticks and may have used them
// up in an earlier round.
void LiveQuizScreen::countDown()
{
    _counter = 3;
    _countdownTimer->reset();
    _countdownTimer->start();
    auto count = requirePart<rt::TextField>(_sprite, "_countdownText");
    count->setVisible(true);
    count->setText("3");
    LiveArt::setVisible(_sprite, "_loadingText", false);
    playSound(SoundBundler::SoundCountDown);
}

void LiveQuizScreen::onCount()
{
    // Counted down before the test, so 0 is never shown: the tick that reaches it hides the text
    // and starts the first question.
    --_counter;
    if (_counter <= 0) {
        _countdownTimer->stop();
        LiveArt::setVisible(_sprite, "_countdownText", false);
        start();
        return;
    }
    LiveArt::setText(_sprite, "_countdownText", text(_counter));
    playSound(SoundBundler::SoundCountDown);
}

// Only asks the round to move on. The question itself appears through the stateChanged signal and
// onStateChange().
void LiveQuizScreen::start()
{
    LiveArt::setVisible(_sprite, "_loadingText", false);
    if (_progress)
        _progress->nextQuestion();
}

// Redraws the screen for the round's current state. The lines before the state test apply to all
// states, and a branch that wants something else, such as a hidden progress line, sets it
// afterwards.
void LiveQuizScreen::onStateChange()
{
    if (!_progress)
        return;
    // The local copy keeps the round alive to the end of this method even if _progress is replaced
    // meanwhile; the state reference below points into it.
    auto prog = _progress;
    auto line = requirePart<rt::TextField>(_sprite, "_progress");
    line->setVisible(true);
    // The index counts from 0, so the first question of ten reads "1 of 10".
    line->setText(text(prog->getCurrentQuestionIndex() + 1) + " of " + text(prog->getNumQuestions()));
    LiveArt::setVisible(_sprite, "_playlistReveal", false);
    if (_bonusText)
        _bonusText->setVisible(false);

    const std::string& state = prog->state();
    if (state == LiveQuizPlaythrough::PRE_GAME) {
        if (_playlistReveal && _quiz && _quiz->playlist())
            _playlistReveal->start(_quiz->playlist()->title());
        hideButtons();
        LiveArt::setVisible(_sprite, "_progress", false);
        LiveArt::setVisible(_sprite, "_loadingText", true);
        LiveArt::setText(_sprite, "_eventName", _event ? _event->name() : std::string());
        LiveArt::setVisible(_sprite, "_songTimer", false);
        return;
    }
    // Returns before the listenToAnswers(false) below, which would undo the listening that
    // setQuestion() has just set up.
    if (state == LiveQuizPlaythrough::QUESTION_PLAYING) {
        setQuestion(prog->currentQuestion());
        return;
    }
    // In the remaining states the question is closed, so a late or second click cannot record
    // another answer.
    listenToAnswers(false);
    if (state == LiveQuizPlaythrough::QUESTION_COMPLETE) {
        updatePlayerViews();
        // Choices are matched by identity, not by text. Clicking button 1 when button 3 is right
        // marks 1 as "false" and 3 as "right"; clicking 3 marks just that one. With no click,
        // _clickedIndex is -1 and only the right button is marked.
        int correct = -1;
        for (std::size_t i = 0; i < _choices.size(); ++i) {
            if (_question && _choices[i].get() == _question->correctAnswer().get())
                correct = static_cast<int>(i);
        }
        for (int i = 0; i < static_cast<int>(_answerButtons.size()); ++i) {
            if (i == _clickedIndex)
                _answerButtons[i]->gotoAndStop(i == correct ? "right" : "false");
            else if (i == correct)
                _answerButtons[i]->gotoAndStop("right");
        }
        // The bar stands still while the result shows. The one-shot timer is reset so that it can
        // run again, and after its two seconds onNextQTimer() moves the round on.
        _scoreTickTimer->stop();
        _nextQTimer->reset();
        _nextQTimer->start();
    } else if (state == LiveQuizPlaythrough::ROUND_COMPLETE) {
        hideButtons();
        LiveArt::setVisible(_sprite, "_songTimer", false);
        LiveArt::setVisible(_sprite, "_progress", false);
        LiveArt::setVisible(_sprite, "_loadingText", true);
        // Without a service there is nothing to post to, so the final panel comes at once.
        // Otherwise it waits for the post to finish; the callback takes no result, so it does not
        // tell one outcome from another.
        auto* service = LiveServices::liveEvents();
        if (!service) {
            showFinal();
            return;
        }
        std::vector<std::shared_ptr<LiveEventAnswer>> answers;
        if (prog->myQuizAnswers())
            answers = prog->myQuizAnswers()->answers();
        service->finishQuiz(_quiz, answers)->onResult([weak = weakSelf(this)] {
            if (auto self = weak.lock())
                self->showFinal();
        });
    }
}

// Replaces the current question and starts its clock, clip and bar. The previous question's clip
// is dropped first, in case it was never answered. A null question clears the choices and stops
// there.
void LiveQuizScreen::setQuestion(const std::shared_ptr<LiveEventQuestion>& q)
{
    if (_question)
        deleteSoundController(_question);
    _clickedIndex = -1;
    _question = q;
    _choices.clear();
    if (!q)
        return;
    for (const auto& wrong : q->wrongAnswers())
        _choices.push_back(wrong);
    // The right answer always joins last, so without the shuffle it would sit on the same button
    // in question after question.
    _choices.push_back(q->correctAnswer());
    randomizeChoices(_choices);

    // teardown() drops the clock, so a question that arrives without one makes its own.
    if (!_quizTimer)
        _quizTimer = std::make_unique<QuizQuestionController>();
    const bool dd = _quiz && _quiz->hasQuizMod(std::string(DOUBLE_DOWN));
    _quizTimer->start(dd);
    auto standard = requirePart(_sprite, "_songTimer._fill._standardFill");
    auto bonus = requirePart(_sprite, "_songTimer._fill._bonusFill");
    const double width = requirePart(_sprite, "_songTimer")->width();
    if (dd) {
        // The last question's wait may still be pending; releasing it leaves a single listener for
        // this question's window.
        _doubleDown.release();
        _doubleDown.connectOnce(_quizTimer->onDoubleDownTimeout, [this] { onDoubleDownTimeout(); });
        // The bar is split in proportion to time. As an illustration, a full time of 20 with a
        // bonus window of 5 splits a bar 400 wide into a standard part of 300 and a bonus part of
        // 100 that starts at x 300.
        const double standardWidth = width
            * (ScoreController::timeToMinScore - QuizQuestionController::DOUBLE_DOWN_TIME)
            / ScoreController::timeToMinScore;
        standard->setWidth(standardWidth);
        bonus->setX(standardWidth);
        bonus->setWidth(width - standardWidth);
        bonus->setVisible(true);
    } else {
        standard->setWidth(width);
        bonus->setVisible(false);
    }
    if (_timerMask)
        _timerMask->setScaleX(1);
    // Questions without a correct answer were given no player in setData(), so finding none here
    // is normal.
    if (auto found = _soundPlayers.find(q.get()); found != _soundPlayers.end())
        found->second->play();
    // Sets the bar now instead of leaving it until the first tick, 50 ms later.
    updateQuestionScore();
    _scoreTickTimer->reset();
    _scoreTickTimer->start();
    // Killed before the text is put back, since a running tween would go on moving and fading it.
    killBonusTween();
    if (_bonusText) {
        _bonusText->setY(_bonusTextY);
        _bonusText->setVisible(false);
    }
    // Comes last because it reads the shuffled _choices and opens the buttons to clicks.
    updateAnswerButtons();
}

// Draws at random from a shrinking copy until it is empty. From A, B, C, D a draw of 0.6 gives
// floor(2.4) = 2 and takes C; 0.6 again on A, B, D gives floor(1.8) = 1 and takes B. An empty list
// stays empty.
void LiveQuizScreen::randomizeChoices(std::vector<std::shared_ptr<LiveEventChoice>>& choices)
{
    auto copy = choices;
    choices.clear();
    while (!copy.empty()) {
        auto k = static_cast<std::size_t>(std::floor(rt::random() * static_cast<double>(copy.size())));
        // Keeps the index inside the list should a draw come out as exactly 1.
        k = std::min(k, copy.size() - 1);
        choices.push_back(copy[k]);
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void LiveQuizScreen::onScoreTickTimer()
{
    // A tick that arrives once the clock is gone has nothing to show.
    if (_quizTimer)
        updateQuestionScore();
}

// In spite of its name this moves only the bar: half the time gone gives a scale of 0.5. The floor
// of 0 matters once the time is over, because a negative scale would mirror the mask and make the
// bar grow again.
void LiveQuizScreen::updateQuestionScore()
{
    if (!_quizTimer || !_timerMask)
        return;
    const double e = _quizTimer->elapsedTime();
    _timerMask->setScaleX(std::max(0.0, ScoreController::timeToMinScore - e) / ScoreController::timeToMinScore);
}

void LiveQuizScreen::listenToAnswers(bool on)
{
    // Released even when turning on, so repeated calls leave one listener per button. Buttons
    // beyond the number of choices get none.
    _answerClicks.release();
    if (!on)
        return;
    for (std::size_t i = 0; i < _answerButtons.size() && i < _choices.size(); ++i)
        _answerClicks.click(_answerButtons[i], [this](rt::Event& e) { onButtonClicked(e); });
}

void LiveQuizScreen::listenToFreeze(bool on)
{
    listenToPowerup(
        _freezeButton, "_powerup_1", &LiveQuizScreen::onFreezeClicked, &LiveQuizScreen::onFreezeRollover, on);
}

void LiveQuizScreen::listenToRemove2(bool on)
{
    listenToPowerup(
        _remove2Button, "_powerup_2", &LiveQuizScreen::onRemove2Clicked, &LiveQuizScreen::onRemove2Rollover, on);
}

// Shared wiring for both power-ups, with the handlers passed as member pointers. Click and
// rollover are held in one Subscriptions, so they go on and off together.
void LiveQuizScreen::listenToPowerup(Subscriptions& button, std::string_view path, void (LiveQuizScreen::*clicked)(),
    void (LiveQuizScreen::*rolledOver)(), bool on)
{
    button.release();
    if (!on)
        return;
    auto target = requirePart(_sprite, path);
    button.click(target, [this, clicked] { (this->*clicked)(); });
    button.listen(target, rt::MouseEvent::ROLL_OVER, [this, rolledOver] { (this->*rolledOver)(); });
}

// Opens the buttons for a new question and clears what the last one left: the right or wrong
// frame, the dimming and the disabled mouse of the remove-two power-up. With three choices the
// fourth button is hidden.
void LiveQuizScreen::updateAnswerButtons()
{
    for (std::size_t i = 0; i < _answerButtons.size(); ++i) {
        auto& button = _answerButtons[i];
        if (i < _choices.size()) {
            button->setVisible(true);
            button->gotoAndPlay("opponent");
            LiveArt::setText(button, "textfield", _choices[i]->label().value_or(""));
            // Titles are often longer than the button: fitted, not cut, since decoys can differ
            // only in their last word. A new text starts again from the art's size.
            UIUtils::autosize(requirePart<rt::TextField>(button, "textfield"));
            button->setMouseEnabled(true);
            button->setAlpha(1);
        } else {
            button->setVisible(false);
        }
    }
    listenToAnswers(true);
    for (auto name : {"_powerup_1", "_powerup_2"}) {
        LiveArt::setVisible(_sprite, name, true);
        requirePart<rt::MovieClip>(_sprite, std::string(name) + "._button")->gotoAndStop("normal");
    }
    // A used power-up stopped listening during the last question; here both become available
    // again.
    listenToFreeze(true);
    listenToRemove2(true);
    LiveArt::setVisible(_sprite, "_doubleDownPowerupIcon", _quiz && _quiz->hasQuizMod(std::string(DOUBLE_DOWN)));
    LiveArt::setVisible(_sprite, "_xpBonusPowerupIcon", _quiz && _quiz->hasQuizMod(std::string(XP_BOOST)));
    LiveArt::setVisible(_sprite, "_songTimer", true);
}

void LiveQuizScreen::hideButtons()
{
    for (auto& button : _answerButtons) {
        button->setVisible(false);
        button->setAlpha(1);
    }
    listenToAnswers(false);
    for (auto name : {"_songTimer", "_powerup_1", "_powerup_2", "_doubleDownPowerupIcon", "_xpBonusPowerupIcon"})
        LiveArt::setVisible(_sprite, name, false);
}

void LiveQuizScreen::onButtonClicked(rt::Event& e)
{
    int index = -1;
    for (std::size_t i = 0; i < _answerButtons.size(); ++i) {
        // The cast brings the button to the event's own base type, so that the comparison is of
        // object identity.
        if (static_cast<rt::EventDispatcher*>(_answerButtons[i].get()) == e.currentTarget())
            index = static_cast<int>(i);
    }
    if (index == -1 || index >= static_cast<int>(_choices.size()) || !_question)
        throw rt::Error("Problem with answer button event");
    // Stored before the answer is handled, because onStateChange() reads it to mark the buttons
    // when the question completes.
    _clickedIndex = index;
    handleAnswer(_choices[static_cast<std::size_t>(index)].get() == _question->correctAnswer().get());
}

// Closes the question and records the answer. The bonus timeout, the clip and the power-ups are
// shut off first, so none of them can act on an answered question.
void LiveQuizScreen::handleAnswer(bool isCorrect)
{
    _doubleDown.release();
    // A local copy, since recording the answer can move the round on and replace _question.
    auto question = _question;
    deleteSoundController(question);
    disablePowerupButtons();
    if (!_quizTimer || !_progress || !_quiz)
        return;
    // Stopped before it is read, so the stored time and the score come from one fixed value.
    _quizTimer->stop();
    const double t = _quizTimer->elapsedTime();
    const bool dd = _quiz->hasQuizMod(std::string(DOUBLE_DOWN));
    const std::int32_t score = ScoreController::getScoreForTime(t, dd);
    LiveEventAnswer answer(isCorrect, t, score, _quizTimer->powerupsUsed());
    // Stored before the player's progress is told, because that step can move the round on, and
    // the end of the round posts whatever answers are stored by then.
    _progress->myQuizAnswers()->setAnswer(_quiz->getQuestionIndex(question), answer);
    if (auto mine = _progress->getMyProgress())
        mine->answerQuestion(question);
    if (isCorrect) {
        playSound(SoundBundler::SoundGreat);
        // The same time that was scored decides the animation; an answer exactly at the end of the
        // window still counts.
        if (dd && t <= QuizQuestionController::DOUBLE_DOWN_TIME)
            showBonusAnim();
    } else {
        playSound(SoundBundler::SoundWrongAnswer);
    }
}

void LiveQuizScreen::onDoubleDownTimeout()
{
    if (_bonusText)
        _bonusText->setVisible(false);
}

// Leaves the text wherever the tween had brought it, so setQuestion() and showBonusAnim() restore
// its position themselves.
void LiveQuizScreen::killBonusTween()
{
    if (_bonusTextTween)
        _bonusTextTween->kill();
    _bonusTextTween = nullptr;
}

void LiveQuizScreen::showBonusAnim()
{
    if (!_bonusText)
        return;
    killBonusTween();
    _bonusText->setY(_bonusTextY);
    _bonusText->setVisible(true);
    _bonusText->setAlpha(1);
    // Held weakly: the screen keeps the tween and the tween keeps this callback, so a strong
    // handle would close a cycle.
    auto done = rt::Value(rt::Function::create([weak = weakSelf(this)] {
        if (auto self = weak.lock())
            self->bonusDone();
    }));
    // The delay holds the text still for 0.75, then it rises 15 and fades out over another 0.75:
    // from a resting y of 100 it ends at 85.
    _bonusTextTween = FrameTween::to(rt::Value(std::static_pointer_cast<rt::DisplayObject>(_bonusText)), 0.75,
        rt::Value::object({{"y", _bonusTextY - 15}, {"alpha", 0}, {"delay", 0.75}, {"onComplete", done}}));
}

void LiveQuizScreen::bonusDone()
{
    // The finished tween is forgotten, so killBonusTween() has nothing stale to kill.
    _bonusTextTween = nullptr;
    if (_bonusText)
        _bonusText->setVisible(false);
}

// Does nothing for a null question or one whose clip is already gone, so handleAnswer() and the
// next setQuestion() can both call it for the same question.
void LiveQuizScreen::deleteSoundController(const std::shared_ptr<LiveEventQuestion>& q)
{
    if (!q)
        return;
    auto found = _soundPlayers.find(q.get());
    if (found == _soundPlayers.end())
        return;
    // The local handle keeps the player alive after its entry is erased. Erasing first means the
    // entry is gone even if stopping throws, and the failure is logged without interrupting the
    // round.
    auto player = found->second;
    _soundPlayers.erase(found);
    try {
        player->stop();
        player->close();
    } catch (const std::exception& e) {
        Logger::warn("Error stopping song id: " + q->correctAnswer()->songId().value_or(""), e.what());
    }
}

void LiveQuizScreen::onNextQTimer()
{
    if (_progress)
        _progress->nextQuestion();
}

// Every row is set on each call, so stale players vanish: with three players, rows 0 to 2 show
// them and the last two get null. Players beyond the number of rows are not shown, and without a
// round all rows are emptied.
void LiveQuizScreen::updatePlayerViews()
{
    std::vector<std::shared_ptr<LivePlayerQuizProgress>> players;
    if (_progress)
        players = _progress->playerProgress();
    for (std::size_t i = 0; i < _playerViews.size(); ++i)
        _playerViews[i]->setProgress(_progress, _progress && i < players.size() ? players[i] : nullptr);
}

void LiveQuizScreen::setNumPowerups(unsigned int n)
{
    // The count is unsigned but the display takes a signed number, so it is capped at 2147483647;
    // 3000000000 would not fit. Both buttons show the same count.
    const auto count = static_cast<std::int32_t>(std::min<unsigned int>(n, 0x7fffffff));
    LiveEventViewController::setNumPowerups(
        requirePart<rt::DisplayObjectContainer>(_sprite, "_powerup_1._number").get(), count);
    LiveEventViewController::setNumPowerups(
        requirePart<rt::DisplayObjectContainer>(_sprite, "_powerup_2._number").get(), count);
}

// The buttons stay visible but stop reacting, until updateAnswerButtons() listens again for the
// next question.
void LiveQuizScreen::disablePowerupButtons()
{
    listenToFreeze(false);
    listenToRemove2(false);
    for (auto name : {"_powerup_1._button", "_powerup_2._button"})
        requirePart<rt::MovieClip>(_sprite, name)->gotoAndStop("normal");
}

void LiveQuizScreen::onFreezeClicked()
{
    auto* game = IGame::instance();
    // Read before the power-up is used, so that spending the last one still counts as having had
    // it. No game or no user counts as zero.
    const std::int32_t n = game && game->getUser() ? game->getUser()->powerups() : 0;
    if (auto* manager = BBLiveManager::current())
        manager->usePowerup();
    if (n <= 0 || !_quizTimer || _quizTimer->isFrozen())
        return;
    _quizTimer->freeze(static_cast<std::int32_t>(QuizQuestionController::FREEZE_TIME));
    requirePart<rt::MovieClip>(_sprite, "_powerup_1._button")->gotoAndStop("clicked");
    // One freeze per question: the button stays deaf even after the freeze ends, and onUnFrozen()
    // restores just its look.
    listenToFreeze(false);
    _unfreeze.release();
    _unfreeze.connectOnce(_quizTimer->onFreezeDone, [this] { onUnFrozen(); });
}

void LiveQuizScreen::onUnFrozen()
{
    requirePart<rt::MovieClip>(_sprite, "_powerup_1._button")->gotoAndStop("normal");
}

void LiveQuizScreen::onFreezeRollover()
{
    // While frozen the button keeps its "clicked" frame; the rollover animation would replace it.
    if (_quizTimer && !_quizTimer->isFrozen())
        requirePart<rt::MovieClip>(_sprite, "_powerup_1._button")->gotoAndPlay("animation");
}

void LiveQuizScreen::onRemove2Clicked()
{
    auto* game = IGame::instance();
    // As with the freeze, the count is taken before the power-up is used.
    const std::int32_t n = game && game->getUser() ? game->getUser()->powerups() : 0;
    if (auto* manager = BBLiveManager::current())
        manager->usePowerup();
    if (n < 1 || !_quizTimer)
        return;
    requirePart<rt::MovieClip>(_sprite, "_powerup_2._button")->gotoAndPlay("animation");
    listenToRemove2(false);
    _quizTimer->useRemove2();
    std::vector<std::size_t> wrong;
    for (std::size_t i = 0; i < _choices.size(); ++i) {
        if (!_choices[i]->isRight())
            wrong.push_back(i);
    }
    // Random entries are dropped until two are left to dim. With wrong choices on buttons 0, 2 and
    // 3, a draw of 0.5 gives floor(1.5) = 1 and spares button 2, so 0 and 3 are dimmed. With two
    // or fewer, all of them are.
    while (wrong.size() > 2) {
        auto k = static_cast<std::size_t>(std::floor(rt::random() * static_cast<double>(wrong.size())));
        wrong.erase(wrong.begin() + static_cast<std::ptrdiff_t>(std::min(k, wrong.size() - 1)));
    }
    for (auto i : wrong) {
        if (i < _answerButtons.size()) {
            // The button stays on screen but takes no mouse input; updateAnswerButtons() restores
            // both settings for the next question.
            _answerButtons[i]->setAlpha(0.2);
            _answerButtons[i]->setMouseEnabled(false);
        }
    }
}

void LiveQuizScreen::onRemove2Rollover()
{
    requirePart<rt::MovieClip>(_sprite, "_powerup_2._button")->gotoAndPlay("animation");
}

// Fills the final panel from the round, the event and the quiz. Missing objects fall back to fixed
// values, such as 0 for the scores or "-1/0" for the tournament rank without an event. The total
// is score plus party points: 1200 and 300 show as 1500.
void LiveQuizScreen::showFinal()
{
    LiveArt::setVisible(_sprite, "_loadingText", false);
    LiveArt::setVisible(_sprite, "_final", true);
    const std::int32_t s = _progress && _progress->getMyProgress() ? _progress->getMyProgress()->score() : 0;
    const std::int32_t p = _progress ? _progress->getMyPartyPoints() : 0;
    const std::int32_t rank = _progress ? _progress->getMyRank() : 0;
    const std::int32_t total = s + p;
    // The event may have stopped listing the round's playlist meanwhile: no name then.
    auto playlist = _quiz ? _quiz->playlist() : nullptr;
    LiveArt::setText(_sprite, "_final._playlistName", playlist ? playlist->title() : std::string());
    // A long playlist name shrinks to the title's box beside the back button.
    UIUtils::autosize(requirePart<rt::TextField>(_sprite, "_final._playlistName"));

    LiveArt::setText(_sprite, "_final._roundRank", "Your Rank This Round: #" + text(rank));
    LiveArt::setText(_sprite, "_final._leaderboardRank",
        "Tournament Rank: " + text(_event ? _event->myRank() : -1) + "/" + text(_event ? _event->numPlayers() : 0));
    LiveArt::setText(_sprite, "_final._scoreText", "Tournament Score: " + text(s));
    LiveArt::setText(_sprite, "_final._bonusText", "Bonus Ranking Score: " + text(p));
    LiveArt::setText(_sprite, "_final._totalScoreText", "Your Total Score: " + text(total));
    LiveArt::setVisible(_sprite, "_eventName", false);
    const std::int32_t xp = ScoreController::getXPBonus(rank, false);
    std::string xpText = "XP Bonus: " + text(xp) + "XP";
    // Builds only the text: with a bonus of 50 the line reads "XP Bonus: 50XP x2 = 100XP".
    if (_quiz && _quiz->hasQuizMod(std::string(XP_BOOST)))
        xpText += " x2 = " + text(2 * xp) + "XP";
    LiveArt::setText(_sprite, "_final._xpBonus", xpText);

    // The round's own figures are already on the panel; without a service only the level display
    // and the reward popup are left out.
    auto* service = LiveServices::liveEvents();
    if (!service)
        return;
    _progressViewController->setMyLiveEventData(service->getMyLiveEventData());
    if (auto reward = service->claimLevelReward()) {
        if (auto* manager = BBLiveManager::current())
            manager->showLevelRewardPopup(*reward);
    }
}

// Checks in order whether the event has ended, has not opened yet, or has a playlist to play. The
// first two explain themselves in a popup that is given the way back to the event list.
void LiveQuizScreen::onPlayAgainClicked()
{
    if (!_event)
        return;
    auto* manager = LiveServices::screens();
    if (_event->isEnded()) {
        if (manager)
            manager->showOneButtonPopup(
                "Event closed", "This event is closed.", LiveServices::showLiveEventsList, "OK", true);
    } else if (_event->getState() == LiveEvent::STATE_FUTURE) {
        if (manager)
            manager->showOneButtonPopup(
                "Not open yet", "This event is not open yet.", LiveServices::showLiveEventsList, "OK", true);
    } else if (_event->getRandomPlaylist()) {
        if (manager)
            manager->showLoadingScreen();
        LiveArt::setVisible(_sprite, "_final", false);
        if (auto* live = BBLiveManager::current())
            live->showChoosePowerupsScreen(_event);
    } else {
        Logger::error("No playlists in event");
    }
}

void LiveQuizScreen::onLeaderboardClicked()
{
    if (auto* live = BBLiveManager::current())
        live->showLeaderboardScreen(_event);
}

void LiveQuizScreen::onBack()
{
    LiveServices::showLiveEventsList();
}

} // namespace brimble
