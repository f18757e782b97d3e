/*
 * Runs the quiz view from loading to the last answer, taking calls from the quiz engine and
 * answering with QuizStateEvents. Loading leads to the countdown and QUIZ_BEGIN_EVENT;
 * displayQuestion then brings in the game or slides the answers over, and a tap sends
 * QUIZ_ANSWER_EVENT. displayQuestionResults darkens the game and lifts buttons and panel above the
 * overlay, until answerDisplayComplete reports the end and the next question puts the buttons
 * back. The answer helper, lastAnswer and repositionedButtons carry state between these steps.
 * Tweens and timers hold the screen weakly, so a late one does nothing once it is gone.
 */
#include "ui/quiz/QuizScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Random.h"
#include "tween/FrameTween.h"
#include "tween/easing/Cubic.h"
#include "tween/easing/Linear.h"
#include "tween/plugins/FrameLabelPlugin.h"
#include "tween/plugins/VisiblePlugin.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/AnswerButtonsHelper.h"
#include "ui/quiz/BubbleSpeech.h"
#include "ui/quiz/CountdownAnimator.h"
#include "ui/quiz/KeepingPlace.h"
#include "ui/quiz/LoadingAnimator.h"
#include "ui/quiz/PowerUpButtonHelper.h"
#include "ui/quiz/QuizMasteryStars.h"
#include "ui/quiz/QuizParts.h"
#include "ui/quiz/QuizProgressStrip.h"
#include "ui/quiz/QuizScoreBoard.h"
#include "ui/quiz/QuizScreenInitializer.h"
#include "ui/quiz/QuizTween.h"

#include <cmath>

namespace brimble {

namespace {

void play(std::string_view sound)
{
    // Without a sound manager the quiz goes on silently.
    if (auto* sounds = SoundManager::instance())
        sounds->play(sound);
}

void setFrameRate(double fps)
{
    rt::Loop::current().setFrameRate(fps);
}

} // namespace

std::shared_ptr<QuizScreen> QuizScreen::create(const std::string& opponentName, const std::string& playlistName,
    const std::string& opponentFbId, const std::string& opponentBrimId, bool isOpponentVip)
{
    return std::shared_ptr<QuizScreen>(
        new QuizScreen(opponentName, playlistName, opponentFbId, opponentBrimId, isOpponentVip));
}

// The stars' callbacks hold a plain `this`, so they may run only while the screen lives.
QuizScreen::QuizScreen(const std::string& opponentName, const std::string& playlistName,
    const std::string& opponentFbId, const std::string& opponentBrimId, bool isOpponentVip)
    : opponentBrimId(opponentBrimId)
    , opponentFacebookId(opponentFbId)
    , opponentName(opponentName)
    , playlistName(playlistName)
    , progressStrip(std::make_unique<QuizProgressStrip>())
    , scoreBoard(std::make_unique<QuizScoreBoard>())
    , isOpponentVip(isOpponentVip)
    , masteryStars(QuizMasteryStars::create({
          .starsFly = [this](int stars) { dispatchQuizEvent(QuizStateEvent::QUIZ_USER_MASTERY_INCREASED, stars); },
          .levelUpBegins =
              [this] {
                  // The call also hides the overlay, so it is shown again at once for the
                  // level-up. The overlay exists by then, because displayQuestionResults makes it
                  // before it asks for the reward.
                  hideOverlayAndReturnFloatingClips();
                  overlay->setVisible(true);
              },
          .levelUpEnds = [this] { answerDisplayComplete(); },
          .panel = [this] { return scoreBoard->playerPanel(); },
      }))
    , flyingStars(masteryStars->flyingStars())
{
    // The combo clip's fade-out and the opponent's pick ride on these two plugins.
    TweenPlugin::activate({VisiblePlugin::pluginClass(), FrameLabelPlugin::pluginClass()});
    initializer = std::make_shared<QuizScreenInitializer>();
    loadingAnimator = std::make_shared<LoadingAnimator>(*this);
    countdown = std::make_shared<CountdownAnimator>(*this);
}

QuizScreen::~QuizScreen()
{
    // Stops the results timer if the screen goes while an answer is still on display.
    if (_answerDisplayCall)
        _answerDisplayCall->kill();
}

const rt::ClassInfo& QuizScreen::classInfo() const
{
    // A local static, so the class is declared on the first call only; the lambda lets a screen be
    // made with no opponent data.
    static const rt::ClassInfo& info = declareScreenClass("ui.quiz::QuizScreen", nullptr,
        [] { return std::static_pointer_cast<rt::Sprite>(create("", "", "", "", false)); });
    return info;
}

void QuizScreen::registerScreen(ScreenRegistry& registry)
{
    // Known by name before the manager asks whether a screen is this one.
    create("", "", "", "", false)->classInfo();
    registry.QuizScreen.factory
        = [](const std::string& opponentName, const std::string& playlistName, const std::string& opponentFbId,
              const std::string& opponentBrimId, bool isOpponentVip) -> std::shared_ptr<rt::Sprite> {
        return create(opponentName, playlistName, opponentFbId, opponentBrimId, isOpponentVip);
    };
    // Other screens may offer a quiz view too: ask them when the screen is not this one.
    auto previous = registry.playQuizScreenOf;
    // Each registration wraps the one before it, so the lookup runs down the chain and ends in
    // null when nobody knows the screen.
    registry.playQuizScreenOf
        = [previous](const std::shared_ptr<rt::DisplayObject>& screen) -> std::shared_ptr<IPlayQuizScreen> {
        if (auto quiz = std::dynamic_pointer_cast<QuizScreen>(screen))
            return quiz;
        return previous ? previous(screen) : nullptr;
    };
}

void QuizScreen::onArrive()
{
    // The quiz is set up on its first stay only; a later stay finds it as it was left, the intro
    // playing on if it is still shown.
    if (_setUp) {
        initializer->playIntro();
        return;
    }
    // Set before the work starts, so that another arrival during it cannot set the quiz up twice.
    _setUp = true;
    setUp();
}

void QuizScreen::dispatchQuizEvent(std::string_view type, rt::Value data)
{
    IPlayQuizScreen::dispatchEvent(std::make_shared<QuizStateEvent>(type, std::move(data)));
}

void QuizScreen::setUp()
{
    auto weak = weakSelf(this);
    // Judged once, at the first arrival: a presenter set later does not change it here.
    isQuizDataReady = quizPresenter && quizPresenter->quizModel();
    // Comes before the lines below, which look for parts in coreGame.
    initializer->init(*this);
    auto user = IGame::instance() ? IGame::instance()->getUser() : nullptr;
    if (user && user->isFirstTimePlaying) {
        // The slot may have no factory; the first quiz then runs without its own loading screen.
        auto& slot = ScreenRegistry::instance().FirstTimeLoadingScreen;
        firstTimeLoadingScreen = slot.factory ? slot.factory() : nullptr;
        if (firstTimeLoadingScreen)
            addChild(firstTimeLoadingScreen);
        // Nothing drives the power-up button in a first quiz: it would stand there blank and
        // deaf to taps.
        if (auto powerUp = Screen::part(coreGame, "powerupMc", PARTS_MOVE))
            powerUp->setVisible(false);
    } else if (coreGame) {
        powerUpButtonHelper
            = PowerUpButtonHelper::create(Screen::part<rt::MovieClip>(coreGame, "powerupMc", PARTS_MOVE), [weak] {
                  if (auto self = weak.lock())
                      self->onClickPowerUps();
              });
    }
}

void QuizScreen::onLeave()
{
    // The frame rate belongs to the loop and not to this screen, so it would otherwise stay as the
    // quiz had it.
    setFrameRate(24);
    if (powerUpButtonHelper)
        powerUpButtonHelper->cleanUp();
}

void QuizScreen::setPresenter(const std::shared_ptr<QuizPresenter>& presenter)
{
    // Should come before the first arrival, where the presence of a quiz model is read.
    quizPresenter = presenter;
}

// Can run again at any time, as updatePvpData does: with no intro it does nothing, and with no
// opponent name it leaves the name field as it is.
void QuizScreen::setupPvpInfo()
{
    if (!gameIntro)
        return;
    if (opponentName) {
        auto name = Screen::part<rt::TextField>(gameIntro, "friendsPanel.friendsName", PARTS_MOVE);
        FontManager::setFormatedText(name, *opponentName);
        // A long name is made smaller a little, then cut, but never spills out of its panel.
        UIUtils::reduceFontSizeIfWidthTooBig(name, 3);
        UIUtils::truncate(name);
    }
    TranslationManager::setText(Screen::part<rt::TextField>(gameIntro, "userPanel.userName", PARTS_MOVE), "ME");
    // The first call replaces the picture drawn in the intro, later calls the one put there
    // before. A picture without a parent has no place to hand over and is left alone.
    if (auto old = playerPicture ? playerPicture : Screen::part(gameIntro, "userPanel.userPicture", PARTS_MOVE);
        old && old->parent())
        playerPicture = ProfilePicture::replaceMyPicture(old);
    if (auto old
        = opponentPicture ? opponentPicture : Screen::part(gameIntro, "friendsPanel.friendsPicture", PARTS_MOVE);
        old && old->parent())
        opponentPicture = ProfilePicture::replace(old, opponentBrimId, opponentFacebookId, "white");
}

void QuizScreen::updatePvpData(const std::optional<std::string>& name, const std::optional<std::string>& playlist,
    const std::optional<std::string>& fbId, const std::optional<std::string>& brimId)
{
    // A missing name stays missing, so setupPvpInfo skips it, while the other three fall back to
    // empty text.
    opponentName = name;
    playlistName = playlist.value_or("");
    opponentFacebookId = fbId.value_or("");
    opponentBrimId = brimId.value_or("");
    setupPvpInfo();
    if (Screen::part(gameIntro, "genreName.textfield", PARTS_MOVE))
        setPlaylistNameText();
}

void QuizScreen::setPlaylistNameText()
{
    auto first = Screen::part<rt::TextField>(gameIntro, "genreName.textfield", PARTS_MOVE);
    auto second = Screen::part<rt::TextField>(gameIntro, "genreName.textfield2", PARTS_MOVE);
    FontManager::setFormatedText(first, playlistName);
    FontManager::setFormatedText(second, playlistName);
    // A name with a space may take two lines, a single word only one: "Hip Hop" gets 2, "Jazz"
    // gets 1. The first field decides for both, so the two copies break alike.
    int lines = first && UIUtils::countSubstrings(first->text(), " ") > 0 ? 2 : 1;
    if (first)
        UIUtils::limitTextFieldLineCount(first, lines);
    if (second)
        UIUtils::limitTextFieldLineCount(second, lines);
}

void QuizScreen::updateMasteryLevel(std::int32_t opponentLevel, std::int32_t userLevel)
{
    // The engine passes levels; the stars need the completion and the worth of a point, which the
    // quiz's experience gives.
    const auto& quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    // Without a quiz only the passed level is known, so the remaining values are 0.
    MasteryItem opponent
        = quiz ? MasteryManager::getMasteryFromXp(quiz->getOpponentMastery()) : MasteryItem(opponentLevel, 0, 0);
    MasteryItem user = quiz ? MasteryManager::getMasteryFromXp(quiz->getUserMastery()) : MasteryItem(userLevel, 0, 0);
    updateMasteryItems(opponent, user);
}

void QuizScreen::updateMasteryItems(const MasteryItem& opponent, const MasteryItem& user)
{
    auto friendsStars = Screen::part<MasteryMeter>(gameIntro, "friendsPanel.stars", PARTS_MOVE);
    auto userStars = Screen::part<MasteryMeter>(gameIntro, "userPanel.stars", PARTS_MOVE);
    opponentMastery = opponent;
    // Kept even when the intro has no star parts, since the rewards after each answer start from
    // it.
    masteryStars->setMastery(user);
    if (friendsStars) {
        friendsStars->setVisible(true);
        friendsStars->setLevelAndCompletion(opponent.getLevel(), opponent.getCompletion());
    }
    if (userStars) {
        userStars->setVisible(true);
        userStars->setLevelAndCompletion(user.getLevel(), user.getCompletion());
    }
}

// No name, or an empty one, hides the flag but keeps the clip. A real name builds a new clip each
// time.
void QuizScreen::updateFlag(const std::optional<std::string>& flagName)
{
    if (!flagName || flagName->empty()) {
        if (flagDisplayed)
            flagDisplayed->setVisible(false);
        return;
    }
    if (!gameIntro)
        return;
    // Takes the old flag off first, so two never lie over each other.
    removeFlagIfNeeded();
    flagDisplayed = SymbolLibrary::instance().createAs<rt::MovieClip>("ui.assets.PlayQuiz.LoadingFlags");
    try {
        flagDisplayed->setWidth(62);
        flagDisplayed->setHeight(62);
        flagDisplayed->setY(-185);
        flagDisplayed->setX(-24);
        flagDisplayed->gotoAndStop(*flagName);
        flagDisplayed->setVisible(true);
    } catch (const std::exception&) {
        // A flag name from the quiz data that the clip has no frame for.
        Logger::warn("flag", "error setting the flagName " + *flagName);
        flagDisplayed->setVisible(false);
    }
    // Added even when the name failed: the clip is hidden then, and removeFlagIfNeeded can still
    // find it in the intro.
    gameIntro->addChild(flagDisplayed);
}

void QuizScreen::removeFlagIfNeeded()
{
    if (flagDisplayed && gameIntro && gameIntro->contains(flagDisplayed)) {
        UIUtils::removeFromParent(flagDisplayed);
        flagDisplayed.reset();
    }
}

void QuizScreen::showLocation(const std::string& userLocationText, const std::string& opponentLocationText)
{
    // Clears the fields of an earlier call before new ones are made. It runs ahead of the setting
    // check, so a call with locations switched off still removes the old ones.
    removeLocation();
    if (!GameConstants::showLocationDuringLoading || !gameIntro)
        return;
    auto userPanelClip = Screen::part<rt::DisplayObjectContainer>(gameIntro, "userPanel", PARTS_MOVE);
    auto friendsPanelClip = Screen::part<rt::DisplayObjectContainer>(gameIntro, "friendsPanel", PARTS_MOVE);
    auto userScore = Screen::part<rt::TextField>(userPanelClip, "userScore", PARTS_MOVE);
    auto friendsScore = Screen::part<rt::TextField>(friendsPanelClip, "friendsScore", PARTS_MOVE);
    if (!userPanelClip || !friendsPanelClip || !userScore || !friendsScore)
        return;
    rt::TextFormat format(std::string("Futura-Medium"), 17, 0x866534);
    // Makes a text field on the spot of a score, 10 taller to leave room for wrapped text, and
    // hides the score under it. The format is taken by reference, so a change between two calls
    // reaches the second.
    auto over = [&format](const std::shared_ptr<rt::TextField>& score, const std::string& text) {
        auto field = rt::TextField::create();
        field->setX(score->x());
        field->setY(score->y());
        field->setWidth(score->width());
        field->setHeight(score->height() + 10);
        field->setMultiline(true);
        field->setWordWrap(true);
        field->setDefaultTextFormat(format);
        field->setText(text);
        score->setVisible(false);
        return field;
    };
    userLocation = over(userScore, userLocationText);
    // Only the opponent's text is set to the right, as the player's field has already been made.
    format.align = "right";
    opponentLocation = over(friendsScore, opponentLocationText);
    userPanelClip->addChild(userLocation);
    friendsPanelClip->addChild(opponentLocation);
}

void QuizScreen::removeLocation()
{
    UIUtils::removeFromParent(userLocation);
    userLocation.reset();
    UIUtils::removeFromParent(opponentLocation);
    opponentLocation.reset();
    // The scores are shown again here because showLocation hid them; without this they would stay
    // hidden through the quiz.
    if (auto score = Screen::part(gameIntro, "userPanel.userScore", PARTS_MOVE))
        score->setVisible(true);
    if (auto score = Screen::part(gameIntro, "friendsPanel.friendsScore", PARTS_MOVE))
        score->setVisible(true);
}

void QuizScreen::updateLoadingScreenQuizData(
    const std::optional<std::string>& text, bool isOpponentPremium, bool isOpponentIsOnline)
{
    loadingAnimator->updateLoadingScreenQuizData(text, isOpponentPremium, isOpponentIsOnline);
}

void QuizScreen::updateLoadingProgress(std::int32_t count, double progress)
{
    loadingAnimator->updateLoadingProgress(count, progress);
}

void QuizScreen::showBubbleSpeech()
{
    if (!message || !GameConstants::isChatActivated || !gameIntro)
        return;
    // At most one bubble hangs on the intro, however often this is called.
    removeBubbleSpeech();
    bubbleSpeech = BubbleSpeech::create(*message, nullptr, true);
    bubbleSpeech->setX(-303.3);
    bubbleSpeech->setY(-519.95);
    gameIntro->addChild(bubbleSpeech);
}

void QuizScreen::removeBubbleSpeech()
{
    UIUtils::removeFromParent(bubbleSpeech);
    bubbleSpeech.reset();
}

void QuizScreen::onQuizReady()
{
    auto weak = weakSelf(this);
    // The countdown waits for the loading animation to succeed. By then the screen may be gone or
    // the countdown already over, and both are checked.
    loadingAnimator->onQuizReady()->onSuccess([weak] {
        if (auto self = weak.lock(); self && self->countdown)
            self->countdown->beginCountDown();
    });
}

void QuizScreen::countdownComplete()
{
    Logger::debug("[QuizScreen]", "countdownComplete");
    // Dropping the countdown keeps a later onQuizReady from starting it again. The intro is
    // cleared before the event goes out, because a listener may show the first question straight
    // away.
    countdown.reset();
    removeFlagIfNeeded();
    removeBubbleSpeech();
    removeLocation();
    IPlayQuizScreen::dispatchEvent(std::make_shared<rt::Event>(QuizStateEvent::QUIZ_BEGIN_EVENT));
}

// The question cycle.

void QuizScreen::displayQuestion(const std::shared_ptr<Question>& question, std::uint32_t index)
{
    // Comes first because setupButtons reads the helper's answers. For later questions the old
    // titles stay on the buttons until the row has slid out.
    setCurrentQuestion(question);
    progressStrip->show(Screen::part<rt::DisplayObjectContainer>(coreGame, "progressBar", PARTS_MOVE), index, question,
        quizPresenter ? quizPresenter->quizModel() : nullptr);
    if (powerUpButtonHelper)
        powerUpButtonHelper->setupPowerUpButtonForQuestion(question);
    // The first question brings in the whole game; each later one moves only the row of answers.
    if (!isQuizStarted)
        startQuiz();
    else
        hidePreviousAndShowCurrentQuestion();
}

void QuizScreen::setCurrentQuestion(const std::shared_ptr<Question>& question)
{
    currentQuestion = question;
    answerButtonsHelper->setupForQuestion(question, MAX_ANSWER_CHARS);
}

void QuizScreen::startQuiz()
{
    isQuizStarted = true;
    if (auto genre = Screen::part(gameIntro, "genreName", PARTS_MOVE))
        genre->setVisible(false);
    // Starts low and rises to the middle: with a stage height of 1000, y goes from 1250 to 500.
    coreGame->setY(UIUtils::stageHeight * 1.25);
    coreGame->setVisible(true);
    setupButtons();
    if (quizPresenter)
        scoreBoard->start(*quizPresenter);
    // No taps while the game rises; onCoreGameFinishedAppearing lets them in again.
    coreGame->setMouseEnabled(false);
    coreGame->setMouseChildren(false);
    masteryStars->prepare(coreGame);
    auto weak = weakSelf(this);
    QuizTween::to(
        coreGame, 0.3, {{"y", UIUtils::stageHeight * 0.5}}, QuizTween::Options().easing(Cubic::easeOut()).then([weak] {
            if (auto self = weak.lock())
                self->onCoreGameFinishedAppearing();
        }));
}

void QuizScreen::onCoreGameFinishedAppearing()
{
    coreGame->setMouseEnabled(true);
    coreGame->setMouseChildren(true);
    // A cached clip is drawn anew whenever its content changes, so the caching ends when the
    // movement does.
    coreGame->setCacheAsBitmap(false);
    if (answerButtons)
        answerButtons->setCacheAsBitmap(false);
    startPlayingQuestion();
}

void QuizScreen::hidePreviousAndShowCurrentQuestion()
{
    // Must come before the slide: a button still lifted into coreGame would not move with the row.
    hideOverlayAndReturnFloatingClips();
    answerButtons->setCacheAsBitmap(true);
    auto weak = weakSelf(this);
    // Goes left by the row's own width and 50 more: from a default x of 400 with a width of 600,
    // it ends at -250.
    QuizTween::to(answerButtons, 0.25, {{"x", answerButtonsDefaultX - answerButtons->width() - 50}},
        QuizTween::Options().after(0.25).easing(Linear::easeNone()).then([weak] {
            if (auto self = weak.lock())
                self->onAnswerSlideOutComplete();
        }));
}

void QuizScreen::onAnswerSlideOutComplete()
{
    // Titles and frames change while the row is out of view, so the player does not see them
    // switch.
    setupButtons();
    hideProfilePhotosOnAnswerButtons();
    showCurrentQuestion();
}

void QuizScreen::showCurrentQuestion()
{
    // Jumps to the right of the stage, x 940 for a width of 640, so that the new answers enter
    // from the side opposite to where the old ones left.
    answerButtons->setX(UIUtils::stageWidth + 300);
    answerButtons->setCacheAsBitmap(true);
    auto weak = weakSelf(this);
    QuizTween::to(answerButtons, 0.3, {{"x", answerButtonsDefaultX}},
        QuizTween::Options().after(0.2).easing(Cubic::easeOut()).then([weak] {
            if (auto self = weak.lock())
                self->startPlayingQuestion();
        }));
}

// Readies each button for the next question. A button with no answer behind it is reset too, but
// keeps its text.
void QuizScreen::setupButtons()
{
    const auto& buttons = answerButtonsHelper->answerButtons;
    const auto& answers = answerButtonsHelper->answers;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& button = buttons[i];
        if (!button)
            continue;
        // Back from the "right", "false" or "opponent" frame of the last question.
        button->gotoAndStop(1);
        if (i < answers.size()) {
            auto field = Screen::part<rt::TextField>(button, "textfield", PARTS_MOVE);
            // The size is read once, before any title has been shrunk, with 30 when the format
            // names none. Each question starts again from it; otherwise a title reduced from 30 to
            // 22 would leave the next one at 22.
            if (field && !answerTextSize)
                answerTextSize = static_cast<int>(field->defaultTextFormat().size.value_or(30));
            if (field)
                UIUtils::setTextSize(field, *answerTextSize);
            FontManager::setFormatedText(field, answers[i].displayText.value_or(""));
            // A long title is made smaller to fit its button: the player reads it whole.
            UIUtils::reduceFontSizeIfWidthTooBig(field, 4);
        }
        // Undoes hideTwoAnswers, together with the alpha below.
        button->setMouseEnabled(true);
        // With its children deaf, the button itself is the target of a tap, and that target is
        // what getAnswerFromButton is given.
        button->setMouseChildren(false);
        button->setAlpha(1);
    }
}

void QuizScreen::startPlayingQuestion()
{
    // Lifts the lock that displayQuestionResults put on the whole screen.
    setMouseChildren(true);
    setMouseEnabled(true);
    if (currentQuestion)
        currentQuestion->playSong();
    dispatchQuizEvent(QuizStateEvent::QUIZ_SONG_PLAY_STARTED);
    if (powerUpButtonHelper)
        powerUpButtonHelper->startFlashTimer();
}

void QuizScreen::onCurrentQuestionAnswered(rt::MouseEvent& e)
{
    Answer* answer = answerButtonsHelper->getAnswerFromButton(e.targetAs<rt::DisplayObject>());
    // A tap that maps to no answer (logged) leaves the song playing and the question open.
    if (!answer || !currentQuestion)
        return;
    lastAnswer = *answer;
    // Stopping the song also yields the time of the answer. It is stored before the event takes
    // its copy, so listeners get it too.
    lastAnswer->setTime(currentQuestion->stopSong());
    auto event = std::make_shared<QuizStateEvent>(QuizStateEvent::QUIZ_ANSWER_EVENT);
    event->answer = *lastAnswer;
    IPlayQuizScreen::dispatchEvent(event);
}

// Marks the first answer flagged as the opponent's and stops there; with none flagged nothing
// changes.
void QuizScreen::showOpponentAnswer()
{
    const auto& buttons = answerButtonsHelper->answerButtons;
    const auto& answers = answerButtonsHelper->answers;
    for (std::size_t i = 0; i < buttons.size() && i < answers.size(); ++i) {
        if (!answers[i].isOpponentAnswer || !buttons[i])
            continue;
        // Jumps to the start label, then the tween plays the frames up to "opponentDone" within a
        // second.
        buttons[i]->gotoAndStop("opponent");
        FrameTween::to(rt::Value(std::static_pointer_cast<rt::DisplayObject>(buttons[i])), 1.0,
            rt::Value::object({{"frameLabel", "opponentDone"}, {"ease", rt::Value(Linear::easeNone())}}));
        if (opponentProfilePhoto) {
            buttons[i]->addChild(opponentProfilePhoto);
            opponentProfilePhoto->setX(FIRST_PICTURE_X);
            opponentProfilePhoto->setY(FIRST_PICTURE_Y);
            opponentProfilePhoto->setVisible(true);
        }
        return;
    }
}

// Each photo is a single object that moves from button to button, so it is only taken off here and
// kept for the next results.
void QuizScreen::hideProfilePhotosOnAnswerButtons()
{
    UIUtils::removeFromParent(opponentProfilePhoto);
    UIUtils::removeFromParent(playerProfilePhoto);
}

void QuizScreen::displayQuestionResults(
    std::uint32_t currentCorrectStreak, std::uint32_t playerScore, std::uint32_t opponentScore)
{
    // A second tap during the results would answer the question again; the lock holds until
    // startPlayingQuestion.
    setMouseChildren(false);
    setMouseEnabled(false);
    // The overlay goes on top first, and what showQuestionResults lifts afterwards stands above
    // it.
    showOverlayBetweenQuestions();
    showQuestionResults(currentCorrectStreak, playerScore, opponentScore);
    if (powerUpButtonHelper)
        powerUpButtonHelper->stopFlashTimerAndFlashing();
}

void QuizScreen::showOverlayBetweenQuestions()
{
    if (!overlay) {
        overlay = rt::Shape::create();
        // Divided by the game's scale so that it fills the stage once scaled: 640 at a scale of
        // 0.8 gives 800, drawn from -400 to 400 around the game's origin.
        double w = UIUtils::stageWidth / coreGame->scaleX();
        double h = UIUtils::stageHeight / coreGame->scaleY();
        overlay->graphics().beginFill(0x000000, 0.5);
        overlay->graphics().drawRect(-w / 2, -h / 2, w, h);
        overlay->graphics().endFill();
        overlay->setCacheAsBitmap(true);
    }
    // Adding a child that is already there moves it to the top, so the overlay made for the first
    // results also covers everything in later ones.
    coreGame->addChild(overlay);
    overlay->setVisible(true);
    setMouseChildren(false);
    setMouseEnabled(false);
}

void QuizScreen::showQuestionResults(
    std::uint32_t currentCorrectStreak, std::uint32_t playerScore, std::uint32_t opponentScore)
{
    // The steps below read lastAnswer unchecked.
    if (!lastAnswer)
        return;
    showRightWrongButtonsAndPlayerProfile();
    showRightOrWrongEffects(currentCorrectStreak);
    bool levelUp = masteryStars->reward(currentCorrectStreak, quizPresenter, playlistName);
    scoreBoard->show(playerScore, opponentScore, quizPresenter.get(), coreGame);
    answerButtons->setCacheAsBitmap(true);
    // One of two ends follows: a level-up closes the results through levelUpEnds, otherwise this
    // timer does after 2 seconds. Starting both would report the same answer twice.
    if (!levelUp) {
        auto weak = weakSelf(this);
        _answerDisplayCall = QuizTween::delayedCall(2.0, [weak] {
            if (auto self = weak.lock())
                self->answerDisplayComplete();
        });
    }
}

void QuizScreen::showRightWrongButtonsAndPlayerProfile()
{
    // The list records what is lifted now, so that hideOverlayAndReturnFloatingClips knows what to
    // take back.
    repositionedButtons.clear();
    const auto& buttons = answerButtonsHelper->answerButtons;
    const auto& answers = answerButtonsHelper->answers;
    for (std::size_t i = 0; i < buttons.size() && i < answers.size(); ++i) {
        const Answer& answer = answers[i];
        const auto& button = buttons[i];
        if (!button)
            continue;
        bool picked = answer.index == lastAnswer->index;
        // The right answer is lifted whether picked or not. With answer 2 right and 0 picked,
        // button 0 shows "false" and button 2 "right"; with 2 picked, only that one rises.
        if (answer.isCorrect || picked) {
            button->gotoAndStop(answer.isCorrect ? "right" : "false");
            moveToTop(button);
            repositionedButtons.push_back(button);
        }
        if (picked)
            showPlayerProfilePhoto(button, answer.isOpponentAnswer);
    }
}

void QuizScreen::showPlayerProfilePhoto(const std::shared_ptr<rt::MovieClip>& button, bool onOpponentsPick)
{
    if (!playerProfilePhoto)
        return;
    button->addChild(playerProfilePhoto);
    // When both players chose the same button, the opponent's photo holds the first place and the
    // player's goes beside it.
    playerProfilePhoto->setX(onOpponentsPick ? SECOND_PICTURE_X : FIRST_PICTURE_X);
    playerProfilePhoto->setY(FIRST_PICTURE_Y);
    playerProfilePhoto->setVisible(true);
}

void QuizScreen::showRightOrWrongEffects(std::uint32_t currentCorrectStreak)
{
    if (!lastAnswer->isCorrect) {
        play(SoundBundler::SoundWrongAnswer);
        progressStrip->markAnswer(false, currentQuestion);
        return;
    }
    static constexpr std::string_view sounds[] = {SoundBundler::SoundGood, SoundBundler::SoundGreat,
        SoundBundler::SoundAwesome, SoundBundler::SoundFantastic, SoundBundler::SoundLegendary};
    // Streaks 1 to 5 have a clip and a sound, at index streak - 1. Any other streak, or a set of
    // clips that is not six, shows no combo, but the strip below is still marked as right.
    if (currentCorrectStreak >= 1 && currentCorrectStreak <= 5 && comboAnimations.size() == 6) {
        std::size_t clip = currentCorrectStreak - 1;
        // In score version 2, a streak of 5 shows the sixth clip if the presenter's own streak is
        // above 3. The sound stays the fifth, as it goes by the streak alone.
        if (currentCorrectStreak == 5 && GameConstants::scoreVersion == 2 && quizPresenter
            && quizPresenter->correctStreak > 3)
            clip = 5;
        comboAnimation = comboAnimations[clip];
        play(sounds[currentCorrectStreak - 1]);
        // The last index is the top, above the overlay and the lifted buttons.
        coreGame->setChildIndex(comboAnimation, coreGame->numChildren() - 1);
        comboAnimation->setVisible(true);
        comboAnimation->setY(100);
        comboAnimation->setScaleX(0);
        comboAnimation->setScaleY(0);
        comboAnimation->setCacheAsBitmap(true);
        std::weak_ptr<rt::MovieClip> weakClip = comboAnimation;
        // Grows from nothing in 0.25 seconds after a wait of 0.1, then drifts up for 1.75 and
        // hides: 2.1 seconds in all. The clip is held weakly between the two tweens.
        QuizTween::to(comboAnimation, 0.25, {{"y", 80}, {"scaleX", 1}, {"scaleY", 1}},
            QuizTween::Options().after(0.1).easing(Linear::easeNone()).then([weakClip] {
                if (auto c = weakClip.lock())
                    QuizTween::to(
                        c, 1.75, {{"y", 40}, {"visible", false}}, QuizTween::Options().easing(Linear::easeNone()));
            }));
    }
    progressStrip->markAnswer(true, currentQuestion);
}

// Reached from the timer or from the end of a level-up. The player's panel is back on the intro
// before the event goes out, as a listener may ask for the next question at once; overlay and
// buttons stay until that question clears them.
void QuizScreen::answerDisplayComplete()
{
    _answerDisplayCall.reset();
    scoreBoard->putBack(coreGame);
    dispatchQuizEvent(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE);
}

void QuizScreen::moveToTop(const std::shared_ptr<rt::DisplayObject>& clip)
{
    // Out of the answer row and into coreGame, so the button stands above the overlay and not
    // below it with the row.
    reparentKeepingPlace(clip, coreGame);
}

void QuizScreen::hideOverlayAndReturnFloatingClips()
{
    if (overlay)
        overlay->setVisible(false);
    masteryStars->putBack();
    if (comboAnimation)
        comboAnimation->setVisible(false);
    for (const auto& button : repositionedButtons)
        reparentKeepingPlace(button, answerButtons);
    // Cleared so that a second call, such as the next question after a level-up, does not move the
    // buttons again.
    repositionedButtons.clear();
}

// Power-up.

void QuizScreen::onClickPowerUps()
{
    // Only reports the tap; the answers change when usePowerUp is called.
    dispatchQuizEvent(QuizStateEvent::QUIZ_POWERUP_ATTEMPTED);
}

void QuizScreen::usePowerUp()
{
    play(SoundBundler::SoundBoostUse);
    hideTwoAnswers();
    if (powerUpButtonHelper)
        powerUpButtonHelper->stopFlashTimerAndFlashing();
}

void QuizScreen::hideTwoAnswers()
{
    // Picks which wrong answer stays, counted among the wrong ones only: a random 0.5 gives 1. Two
    // are hidden when three are wrong.
    int kept = static_cast<int>(rt::random() * 3);
    int wrong = 0;
    const auto& buttons = answerButtonsHelper->answerButtons;
    const auto& answers = answerButtonsHelper->answers;
    for (std::size_t i = 0; i < buttons.size() && i < answers.size(); ++i) {
        if (answers[i].isCorrect)
            continue;
        // With answer 1 right and kept at 1, the wrong ones are 0, 2 and 3: buttons 0 and 3 fade,
        // 2 stays. The count goes up even for a missing button, so the choice does not shift.
        if (wrong++ != kept && buttons[i]) {
            buttons[i]->setAlpha(0.2);
            buttons[i]->setMouseEnabled(false);
            buttons[i]->setMouseChildren(false);
        }
    }
}

} // namespace brimble
