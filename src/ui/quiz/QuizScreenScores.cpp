#include "ui/quiz/QuizScreen.h"

#include "art/FrameScript.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "core/log/Logger.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/InterstitialController.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Number.h"
#include "runtime/values/Random.h"
#include "tween/easing/Cubic.h"
#include "tween/easing/Quad.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/Sparkle.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/QuizParts.h"
#include "ui/quiz/QuizTween.h"
#include "ui/quiz/TextNumberAnimator.h"

#include <cmath>

namespace brimble {

// Scores, stars and the level-up.

void QuizScreen::updateScoreDisplayToIndicateLeader(std::uint32_t playerScore, std::uint32_t opponentScore)
{
    if (!userPanel)
        userPanel = Screen::part<rt::MovieClip>(gameIntro, "userPanel", PARTS_MOVE);
    scoreTextfield = Screen::part<rt::TextField>(userPanel, "userScore", PARTS_MOVE);
    putScoreOnTop();
    bool opponentPlayed = quizPresenter && quizPresenter->hasOpponentPlayed();
    if (opponentPlayed)
        opponentScoreAnimator->animateTo(static_cast<std::int32_t>(opponentScore), 0);
    userScoreAnimator->animateTo(static_cast<std::int32_t>(playerScore), 1.0);
    auto friendsPanel = Screen::part<rt::MovieClip>(gameIntro, "friendsPanel", PARTS_MOVE);
    if (auto score = Screen::part(friendsPanel, "friendsScore", PARTS_MOVE))
        score->setVisible(true);
    if (scoreTextfield)
        scoreTextfield->setVisible(true);
    if (!opponentPlayed)
        return;
    bool playerLeads = quizPresenter->currentQuestionIndex != 0 && opponentScore < playerScore;
    if (auto look = Screen::part<rt::MovieClip>(userPanel, "userPanel", PARTS_MOVE))
        look->gotoAndStop(playerLeads ? 8 : 1);
    if (auto look = Screen::part<rt::MovieClip>(friendsPanel, "friendsPanel", PARTS_MOVE))
        look->gotoAndStop(playerLeads ? 1 : 8);
}

void QuizScreen::putScoreOnTop()
{
    if (userPanel && gameIntro && gameIntro->contains(userPanel))
        reparentKeepingPlace(userPanel, coreGame);
}

void QuizScreen::putBackScore()
{
    if (userPanel && coreGame && gameIntro && coreGame->contains(userPanel))
        reparentKeepingPlace(userPanel, gameIntro);
}

bool QuizScreen::showMasteryAnimationAndTestLevelUp(std::uint32_t currentCorrectStreak)
{
    starNumber = static_cast<int>(currentCorrectStreak) - 2;
    if (starNumber < 1 || !userMastery)
        return false;
    if (!userMasteryMeter)
        userMasteryMeter = Screen::part<MasteryMeter>(
            userPanel ? userPanel : Screen::part(gameIntro, "userPanel", PARTS_MOVE), "stars", PARTS_MOVE);
    if (!userMasteryMeter)
        return false;
    targetScale = ENLARGE_MASTERY_SCALE;
    moveToTop(userMasteryMeter);
    _masteryMeterOrigScale = userMasteryMeter->scaleX();
    auto weak = weakSelf(this);
    QuizTween::to(userMasteryMeter, 0.2, {{"scaleX", targetScale}, {"scaleY", targetScale}},
        QuizTween::Options().easing(Quad::easeOut()).then([weak] {
            if (auto self = weak.lock())
                self->enlargeUserMastery();
        }));
    // A full meter has no star to fill: no star flies, so no level-up can follow, and the results
    // end by the usual delayed call.
    if (!userMasteryMeter->currentStar)
        return false;
    MasteryItem copy = userMastery->clone();
    for (int i = 0; i < starNumber; ++i)
        copy.doIncrement();
    return copy.getCompletion() >= 100;
}

void QuizScreen::enlargeUserMastery()
{
    userMasteryMeter->setScaleX(targetScale);
    userMasteryMeter->setScaleY(targetScale);
    targetStar = userMasteryMeter->currentStar;
    if (!targetStar)
        return;
    targetPoint = coreGame->globalToLocal(userMasteryMeter->localToGlobal(rt::Point(targetStar->x(), targetStar->y())));
    flyingStars.clear();
    double w = std::trunc(starNumber * 105 - 45);
    dispatchQuizEvent(QuizStateEvent::QUIZ_USER_MASTERY_INCREASED, starNumber);
    auto weak = weakSelf(this);
    for (int n = 0; n < starNumber; ++n) {
        auto star = SymbolLibrary::instance().createAs<rt::MovieClip>("TemporaryItems_PlayQuiz_fla_fla.FlyingStar");
        star->setWidth(60);
        star->setHeight(60);
        star->setX(-w / 2 + n * 105);
        star->setY(0);
        star->setBlendMode("add");
        star->setCacheAsBitmap(true);
        coreGame->addChild(star);
        flyingStars.push_back(star);
        std::weak_ptr<rt::MovieClip> weakStar = star;
        auto count = static_cast<std::size_t>(n);
        QuizTween::to(star, 0.5,
            {{"x", targetPoint.x}, {"y", targetPoint.y}, {"scaleX", star->scaleX() * 0.9},
                {"scaleY", star->scaleY() * 0.9}},
            QuizTween::Options()
                .after((n + 0.3) * 0.3)
                .easing(Cubic::easeOut())
                .then([weak, weakStar, count] {
                    auto self = weak.lock();
                    auto s = weakStar.lock();
                    if (self && s)
                        self->onMoveFlyingStarComplete(s, count);
                })
                .updating([weak, weakStar] {
                    auto self = weak.lock();
                    auto s = weakStar.lock();
                    if (self && s)
                        self->updateFlyingStar(s);
                }));
    }
}

void QuizScreen::updateFlyingStar(const std::shared_ptr<rt::MovieClip>& star)
{
    int count = static_cast<int>(rt::random() * 2);
    for (int i = 0; i < count; ++i) {
        auto sparkle = Sparkle::create(splittedSparkle.empty() ? nullptr : splittedSparkle[0], "auto", false);
        double dx = std::trunc(rt::random() * 35);
        double dy = std::trunc(rt::random() * 35);
        if (i % 2 == 0)
            dx = -dx;
        sparkle->setX(star->x() + dx);
        sparkle->setY(star->y() + dy);
        coreGame->addChild(sparkle);
        sparklesArray.push_back(sparkle);
        std::weak_ptr<Sparkle> weakSparkle = sparkle;
        auto weak = weakSelf(this);
        QuizTween::toValue(rt::Value::newObject(), 1.0, {},
            QuizTween::Options()
                .then([weakSparkle] { UIUtils::removeFromParent(weakSparkle.lock()); })
                .updating([weak, weakSparkle] {
                    auto self = weak.lock();
                    auto s = weakSparkle.lock();
                    if (self && s)
                        self->updateSparkle(s);
                }));
    }
}

void QuizScreen::updateSparkle(const std::shared_ptr<Sparkle>& sparkle)
{
    sparkle->animationFrame += 1;
    if (sparkle->animationFrame < static_cast<int>(splittedSparkle.size()))
        sparkle->setBitmapData(splittedSparkle[static_cast<std::size_t>(sparkle->animationFrame)]);
}

void QuizScreen::onMoveFlyingStarComplete(const std::shared_ptr<rt::MovieClip>& star, std::size_t n)
{
    if (userMastery)
        userMastery->doIncrement();
    if (auto* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundStar);
    UIUtils::removeFromParent(star);
    if (n + 1 >= flyingStars.size())
        checkForLevelUp();
}

void QuizScreen::splitSparkle()
{
    auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>("TemporaryItems_PlayQuiz_fla_fla.SparkleFalling");
    if (!clip)
        return;
    clip->setWidth(30);
    clip->setHeight(30);
    clip->stop();
    splittedSparkle.clear();
    auto inner = clip->numChildren() > 0 ? std::dynamic_pointer_cast<rt::MovieClip>(clip->getChildAt(0)) : nullptr;
    for (int f = 1; f <= clip->totalFrames(); ++f) {
        clip->gotoAndStop(f);
        if (inner)
            inner->gotoAndStop(f);
        auto bitmap = rt::BitmapData::create(
            static_cast<int>(clip->width() * 2), static_cast<int>(clip->height() * 4), true, 0x00FFFFFF);
        rt::Matrix matrix;
        matrix.translate(0, 15);
        bitmap->draw(*clip, &matrix);
        splittedSparkle.push_back(bitmap);
    }
}

void QuizScreen::checkForLevelUp()
{
    if (!userMasteryMeter || !userMastery)
        return;
    userMasteryMeter->increaseCompletion(userMastery->getCompletion());
    if (userMastery->getCompletion() < 100)
        return;
    userMasteryMeter->setVisible(false);
    hideOverlayAndReturnFloatingClips();
    overlay->setVisible(true);
    auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>("TemporaryItems_PlayQuiz_fla_fla.MasteryLevelUp");
    levelUpClip = clip;
    coreGame->addChild(clip);
    auto stars = Screen::part<MasteryMeter>(clip, "stars", PARTS_MOVE);
    if (stars)
        stars->setLevelAndCompletion(userMastery->getLevel(), 100);
    if (auto* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundStarLevelUp);
    if (quizPresenter)
        userMastery = quizPresenter->getUserMastery();
    userMasteryMeter->setLevelAndCompletion(userMastery->getLevel(), userMastery->getCompletion());
    FontManager::setFormatedText(Screen::part<rt::TextField>(clip, "genreName.textfield", PARTS_MOVE), playlistName);
    FontManager::setFormatedText(Screen::part<rt::TextField>(clip, "genreName.textfield2", PARTS_MOVE), playlistName);
    FontManager::setFormatedText(Screen::part<rt::TextField>(clip, "moreSongs.textfield", PARTS_MOVE),
        TranslationManager::getText("UNLOCK_MORE_SONGS"));
    auto genre = Screen::part(clip, "genreName", PARTS_MOVE);
    auto more = Screen::part(clip, "moreSongs", PARTS_MOVE);
    for (const auto& part : {genre, more, std::static_pointer_cast<rt::DisplayObject>(stars)})
        if (part)
            part->setCacheAsBitmap(true);
    const auto& quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    if (auto* interstitials = InterstitialController::instance())
        interstitials->registerPlaylist(
            playlistName, quiz ? quiz->getPlaylistPicUrl().value_or("") : "", userMastery->getLevel());
    if (stars)
        stars->playLevelUp(userMastery->getLevel(), userMastery->getCompletion());
    QuizTween::to(clip, 0.5, {{"x", 78}, {"y", -174}, {"scaleX", 3.4}, {"scaleY", 3.4}},
        QuizTween::Options().easing(Cubic::easeOut()));
    if (genre)
        QuizTween::to(genre, 0.5, {{"x", -302}}, QuizTween::Options().after(0.2).easing(Cubic::easeOut()));
    auto weak = weakSelf(this);
    std::weak_ptr<rt::MovieClip> weakClip = clip;
    auto shimmer = [weak, weakClip] {
        auto self = weak.lock();
        auto c = weakClip.lock();
        if (self && c)
            self->onLevelUpShimmerStars(c);
    };
    if (more)
        QuizTween::to(more, 0.5, {{"x", -374}}, QuizTween::Options().after(0.3).easing(Cubic::easeOut()).then(shimmer));
    else
        QuizTween::delayedCall(0.8, shimmer);
}

void QuizScreen::onLevelUpShimmerStars(const std::shared_ptr<rt::MovieClip>& clip)
{
    if (auto stars = Screen::part(clip, "stars", PARTS_MOVE))
        stars->setCacheAsBitmap(false);
    rt::Loop::current().setFrameRate(24);
    clip->gotoAndPlay("StarAnimation");
    auto weak = weakSelf(this);
    auto id = std::make_shared<rt::ListenerId>();
    std::weak_ptr<rt::MovieClip> weakClip = clip;
    *id = clip->addEventListener("LEVEL_UP_EXIT_START", weak, [weak, weakClip, id] {
        auto self = weak.lock();
        auto c = weakClip.lock();
        if (!self || !c)
            return;
        c->removeEventListener("LEVEL_UP_EXIT_START", *id);
        self->onLevelupAnimationExitStart();
    });
}

void QuizScreen::onLevelupAnimationExitStart()
{
    auto clip = levelUpClip;
    if (!clip)
        return;
    rt::Loop::current().setFrameRate(60);
    auto stars = Screen::part(clip, "stars", PARTS_MOVE);
    if (stars)
        stars->setCacheAsBitmap(true);
    auto panel = userPanel ? userPanel : Screen::part<rt::MovieClip>(gameIntro, "userPanel", PARTS_MOVE);
    if (userMasteryMeter && panel) {
        rt::Point global = coreGame->localToGlobal(rt::Point(stars ? stars->x() : 0, stars ? stars->y() : 0));
        panel->addChild(userMasteryMeter);
        rt::Point local = panel->globalToLocal(global);
        userMasteryMeter->setX(local.x);
        userMasteryMeter->setY(local.y);
        userMasteryMeter->setVisible(true);
        QuizTween::to(userMasteryMeter, 0.3,
            {{"scaleX", _masteryMeterOrigScale}, {"scaleY", _masteryMeterOrigScale}, {"x", 161}, {"y", 104}});
    }
    if (stars)
        stars->setVisible(false);
    if (auto genre = Screen::part(clip, "genreName", PARTS_MOVE))
        QuizTween::to(genre, 0.5, {{"x", -1172}}, QuizTween::Options().after(0.2).easing(Cubic::easeIn()));
    auto weak = weakSelf(this);
    std::weak_ptr<rt::MovieClip> weakClip = clip;
    auto done = [weak, weakClip] {
        auto self = weak.lock();
        auto c = weakClip.lock();
        if (self && c)
            self->onLevelupAnimationComplete(c);
    };
    if (auto more = Screen::part(clip, "moreSongs", PARTS_MOVE))
        QuizTween::to(more, 0.5, {{"x", 381}}, QuizTween::Options().after(0.3).easing(Cubic::easeIn()).then(done));
    else
        QuizTween::delayedCall(0.8, done);
}

void QuizScreen::onLevelupAnimationComplete(const std::shared_ptr<rt::MovieClip>& clip)
{
    Logger::debug("onlevelup up animation complete");
    UIUtils::removeFromParent(clip);
    levelUpClip.reset();
    answerDisplayComplete();
}

// The progress strip.

void QuizScreen::updateProgressBarStrip(std::uint32_t index)
{
    if (index > 0) {
        if (currentProgressBar)
            updateProgressBarOfPreviousQuestion();
        else
            updateProgressBarAfterResumingQuiz(index);
    }
    auto strip = Screen::part<rt::DisplayObjectContainer>(coreGame, "progressBar", PARTS_MOVE);
    // A question past the strip's five segments has none to show.
    currentProgressBar = Screen::part<rt::MovieClip>(strip, "progress" + std::to_string(index), PARTS_MOVE);
    if (!currentProgressBar)
        return;
    if (index > 0)
        strip->addChild(currentProgressBar);
    if (currentQuestion) {
        std::string key = currentQuestion->getLocalType();
        for (const char* field : {"progressBar.textfield", "progressBar.underTextfield", "progressBar.upperTextfield"})
            TranslationManager::setText(Screen::part<rt::TextField>(currentProgressBar, field, PARTS_MOVE), key);
    }
    FrameScript::setProperty(*currentProgressBar, "visibility", true);
    currentProgressBar->setVisible(true);
    if (index == 4)
        currentProgressBar->gotoAndPlay("RightEnd");
    else if (index > 0)
        currentProgressBar->gotoAndPlay("Center");
    else
        currentProgressBar->gotoAndPlay(2);
}

void QuizScreen::updateProgressBarOfPreviousQuestion()
{
    if (auto bar = Screen::part<rt::MovieClip>(currentProgressBar, "progressBar", PARTS_MOVE))
        bar->gotoAndStop(bar->currentFrameLabel() == std::optional<std::string>("right") ? "smallRight" : "smallWrong");
    currentProgressBar->gotoAndStop(1);
}

void QuizScreen::updateProgressBarAfterResumingQuiz(std::uint32_t index)
{
    const auto& quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    if (!quiz)
        return;
    auto questions = quiz->getQuestions();
    auto strip = Screen::part<rt::DisplayObjectContainer>(coreGame, "progressBar", PARTS_MOVE);
    for (std::uint32_t i = 0; i < index && i < questions.size(); ++i) {
        auto segment = Screen::part<rt::MovieClip>(strip, "progress" + std::to_string(i), PARTS_MOVE);
        const auto& question = questions[i];
        if (!segment || !question)
            continue;
        FrameScript::setProperty(*segment, "visibility", true);
        segment->gotoAndStop(1);
        segment->setVisible(true);
        auto bar = Screen::part<rt::MovieClip>(segment, "progressBar", PARTS_MOVE);
        if (!bar)
            continue;
        FrameScript::setProperty(
            *bar, "answeringTime", rt::numberToString(question->getUserAnswerTime() / 1000.0) + "s");
        bar->gotoAndStop(
            question->getAnswerPosition() != question->getUserAnswerPosition() ? "smallWrong" : "smallRight");
    }
}

} // namespace brimble
