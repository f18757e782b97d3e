/*
 * Runs the streak reward as a chain in which the end of one animation starts the next step.
 * reward() lifts the meter onto the zone, enlarge() launches the stars, and the last star to
 * arrive lets checkForLevelUp() decide whether the level-up clip plays. prepare() and setMastery()
 * have to come before reward(), since the later steps work on the zone and the mastery they store.
 * The tween callbacks hold this object weakly, so destroying it midway ends the chain quietly.
 * putBack() readies the zone for the next question.
 */
#include "ui/quiz/QuizMasteryStars.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "core/log/Logger.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/InterstitialController.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Random.h"
#include "tween/easing/Cubic.h"
#include "tween/easing/Quad.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/Sparkle.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"
#include "ui/quiz/KeepingPlace.h"
#include "ui/quiz/QuizParts.h"
#include "ui/quiz/QuizTween.h"

#include <cmath>

namespace brimble {

namespace {

// Does nothing when there is no SoundManager instance, so the reward runs the same without sound.
void play(std::string_view sound)
{
    if (auto* sounds = SoundManager::instance())
        sounds->play(sound);
}

} // namespace

std::shared_ptr<QuizMasteryStars> QuizMasteryStars::create(Calls calls)
{
    return std::shared_ptr<QuizMasteryStars>(new QuizMasteryStars(std::move(calls)));
}

QuizMasteryStars::QuizMasteryStars(Calls calls)
    : _calls(std::move(calls))
{
}

void QuizMasteryStars::prepare(const std::shared_ptr<rt::MovieClip>& zone)
{
    _zone = zone;
    auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>("TemporaryItems_PlayQuiz_fla_fla.SparkleFalling");
    // Without the symbol no frames are cut, and updateFlyingStar() then hands its sparkles a null
    // bitmap.
    if (!clip)
        return;
    clip->setWidth(30);
    clip->setHeight(30);
    clip->stop();
    _sparkleFrames.clear();
    // The first child may have a timeline of its own. It is stepped together with the outer clip,
    // so that frame f is drawn with both at f.
    auto inner = clip->numChildren() > 0 ? std::dynamic_pointer_cast<rt::MovieClip>(clip->getChildAt(0)) : nullptr;
    // Timeline frames count from 1 and the vector from 0: frame f ends up at index f - 1.
    for (int f = 1; f <= clip->totalFrames(); ++f) {
        clip->gotoAndStop(f);
        if (inner)
            inner->gotoAndStop(f);
        // The size is read again for each frame, as the content may change it. A frame measuring
        // 30 by 30 gets a transparent bitmap of 60 by 120.
        auto bitmap = rt::BitmapData::create(
            static_cast<int>(clip->width() * 2), static_cast<int>(clip->height() * 4), true, 0x00FFFFFF);
        rt::Matrix matrix;
        // Drawing 15 lower keeps what reaches above the clip's origin inside the bitmap.
        matrix.translate(0, 15);
        bitmap->draw(*clip, &matrix);
        _sparkleFrames.push_back(bitmap);
    }
}

bool QuizMasteryStars::reward(std::uint32_t streak, std::shared_ptr<QuizPresenter> presenter, std::string playlist)
{
    _presenter = std::move(presenter);
    _playlist = std::move(playlist);
    // A streak of 3 gives one star, 4 gives two. The cast comes before the subtraction, so a
    // streak of 0 gives -2 and is turned away below instead of wrapping to a huge unsigned count.
    _stars = static_cast<int>(streak) - 2;
    if (_stars < 1 || !_mastery)
        return false;
    // Looked up once and kept, because the meter is not under the panel while a reward has it on
    // the zone.
    if (!_meter)
        _meter = Screen::part<MasteryMeter>(_calls.panel(), "stars", PARTS_MOVE);
    if (!_meter)
        return false;
    reparentKeepingPlace(_meter, _zone);
    // Read before the tween below changes it: both ways back to the panel return the meter to this
    // scale.
    _meterScale = _meter->scaleX();
    auto weak = weakSelf(this);
    QuizTween::to(_meter, 0.2, {{"scaleX", ENLARGE_SCALE}, {"scaleY", ENLARGE_SCALE}},
        QuizTween::Options().easing(Quad::easeOut()).then([weak] {
            if (auto self = weak.lock())
                self->enlarge();
        }));
    // A full meter has no star to fill: no star flies, so no level-up can follow, and the results
    // end by the usual delayed call.
    if (!_meter->currentStar)
        return false;
    // The stars have not landed yet, so the outcome is worked out on a copy. _mastery itself grows
    // by one increment per arriving star.
    MasteryItem copy = _mastery->clone();
    for (int i = 0; i < _stars; ++i)
        copy.doIncrement();
    // The same threshold as in checkForLevelUp(). The two have to agree, since true tells the
    // caller to wait for levelUpEnds.
    return copy.getCompletion() >= 100;
}

void QuizMasteryStars::enlarge()
{
    // The target below is measured through the meter's scale, so the final scale must be in place
    // first.
    _meter->setScaleX(ENLARGE_SCALE);
    _meter->setScaleY(ENLARGE_SCALE);
    // reward() starts the growing tween for a full meter too, so a missing star is met here: the
    // meter has grown, but starsFly is not called.
    auto targetStar = _meter->currentStar;
    if (!targetStar)
        return;
    // The flying stars are children of the zone, so the point goes from the meter's coordinates
    // through the stage's into the zone's.
    _target = _zone->globalToLocal(_meter->localToGlobal(rt::Point(targetStar->x(), targetStar->y())));
    _flyingStars.clear();
    // Width of the row: stars 60 wide in steps of 105 leave gaps of 45, with none after the last.
    // Two stars give 165 and start at x -82.5 and 22.5.
    double w = std::trunc(_stars * 105 - 45);
    if (_calls.starsFly)
        _calls.starsFly(_stars);
    auto weak = weakSelf(this);
    for (int n = 0; n < _stars; ++n) {
        auto star = SymbolLibrary::instance().createAs<rt::MovieClip>("TemporaryItems_PlayQuiz_fla_fla.FlyingStar");
        star->setWidth(60);
        star->setHeight(60);
        star->setX(-w / 2 + n * 105);
        star->setY(0);
        star->setBlendMode("add");
        star->setCacheAsBitmap(true);
        _zone->addChild(star);
        _flyingStars.push_back(star);
        std::weak_ptr<rt::MovieClip> weakStar = star;
        auto count = static_cast<std::size_t>(n);
        // The delays are 0.09, 0.39, 0.69 seconds and so on with equal flights, so the stars land
        // in the order of n, which onFlyingStarArrived() relies on. The end scale is 0.9 of the
        // one that setWidth and setHeight produced, not of the symbol's own.
        QuizTween::to(star, 0.5,
            {{"x", _target.x}, {"y", _target.y}, {"scaleX", star->scaleX() * 0.9}, {"scaleY", star->scaleY() * 0.9}},
            QuizTween::Options()
                .after((n + 0.3) * 0.3)
                .easing(Cubic::easeOut())
                .then([weak, weakStar, count] {
                    auto self = weak.lock();
                    auto s = weakStar.lock();
                    if (self && s)
                        self->onFlyingStarArrived(s, count);
                })
                .updating([weak, weakStar] {
                    auto self = weak.lock();
                    auto s = weakStar.lock();
                    if (self && s)
                        self->updateFlyingStar(s);
                }));
    }
}

void QuizMasteryStars::updateFlyingStar(const std::shared_ptr<rt::MovieClip>& star)
{
    // With a random number below 1 this sheds no sparkle or one per update of the star's tween.
    int count = static_cast<int>(rt::random() * 2);
    for (int i = 0; i < count; ++i) {
        auto sparkle = Sparkle::create(_sparkleFrames.empty() ? nullptr : _sparkleFrames[0], "auto", false);
        double dx = std::trunc(rt::random() * 35);
        double dy = std::trunc(rt::random() * 35);
        if (i % 2 == 0)
            dx = -dx;
        sparkle->setX(star->x() + dx);
        sparkle->setY(star->y() + dy);
        _zone->addChild(sparkle);
        // This list keeps a sparkle alive until putBack(), even after its tween has taken it off
        // the zone.
        _sparkles.push_back(sparkle);
        std::weak_ptr<Sparkle> weakSparkle = sparkle;
        auto weak = weakSelf(this);
        // The tween has no properties to change. It serves as a one-second timer whose updates
        // step the sparkle's frames and whose end removes it.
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

void QuizMasteryStars::updateSparkle(const std::shared_ptr<Sparkle>& sparkle)
{
    sparkle->animationFrame += 1;
    // Past the last frame the counter runs on and the last bitmap stays until the timer removes
    // the sparkle.
    if (sparkle->animationFrame < static_cast<int>(_sparkleFrames.size()))
        sparkle->setBitmapData(_sparkleFrames[static_cast<std::size_t>(sparkle->animationFrame)]);
}

void QuizMasteryStars::onFlyingStarArrived(const std::shared_ptr<rt::MovieClip>& star, std::size_t n)
{
    if (_mastery)
        _mastery->doIncrement();
    play(SoundBundler::SoundStar);
    UIUtils::removeFromParent(star);
    // Arrived stars leave the zone but stay in the list, so its size is still the number launched.
    // With two stars, n = 1 gives 2 >= 2 and ends the flight.
    if (n + 1 >= _flyingStars.size())
        checkForLevelUp();
}

void QuizMasteryStars::putBack()
{
    // After a level-up the meter is already back on the panel, and this check then leaves it
    // alone.
    if (_meter && _zone && _zone->contains(_meter)) {
        reparentKeepingPlace(_meter, _calls.panel());
        // The resting place 161, 104 is also the goal in onLevelUpExitStart(); change both
        // together.
        QuizTween::to(_meter, 0.2, {{"scaleX", _meterScale}, {"scaleY", _meterScale}, {"x", 161}, {"y", 104}});
    }
    // The stars are only taken off the zone here; enlarge() empties the list before the next
    // flight.
    for (const auto& star : _flyingStars) {
        star->stop();
        UIUtils::removeFromParent(star);
    }
    for (const auto& sparkle : _sparkles)
        UIUtils::removeFromParent(sparkle);
    _sparkles.clear();
}

void QuizMasteryStars::checkForLevelUp()
{
    if (!_meter || !_mastery)
        return;
    _meter->increaseCompletion(_mastery->getCompletion());
    if (_mastery->getCompletion() < 100)
        return;
    // The clip brings a meter of its own, which stands in for this one until onLevelUpExitStart()
    // shows it again.
    _meter->setVisible(false);
    if (_calls.levelUpBegins)
        _calls.levelUpBegins();
    auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>("TemporaryItems_PlayQuiz_fla_fla.MasteryLevelUp");
    _levelUpClip = clip;
    _zone->addChild(clip);
    auto stars = Screen::part<MasteryMeter>(clip, "stars", PARTS_MOVE);
    // Must come before _mastery is replaced below: the clip's meter starts full at the level just
    // completed, and playLevelUp() then takes it to the new values.
    if (stars)
        stars->setLevelAndCompletion(_mastery->getLevel(), 100);
    play(SoundBundler::SoundStarLevelUp);
    // Without a presenter the mastery counted up star by star stays in use.
    if (_presenter)
        _mastery = _presenter->getUserMastery();
    // Set while the meter is hidden, so it reappears with the new level.
    _meter->setLevelAndCompletion(_mastery->getLevel(), _mastery->getCompletion());
    FontManager::setFormatedText(Screen::part<rt::TextField>(clip, "genreName.textfield", PARTS_MOVE), _playlist);
    FontManager::setFormatedText(Screen::part<rt::TextField>(clip, "genreName.textfield2", PARTS_MOVE), _playlist);
    FontManager::setFormatedText(Screen::part<rt::TextField>(clip, "moreSongs.textfield", PARTS_MOVE),
        TranslationManager::getText("UNLOCK_MORE_SONGS"));
    auto genre = Screen::part(clip, "genreName", PARTS_MOVE);
    auto more = Screen::part(clip, "moreSongs", PARTS_MOVE);
    // The cast gives the meter the same pointer type as the other two, which the braced list
    // needs.
    for (const auto& part : {genre, more, std::static_pointer_cast<rt::DisplayObject>(stars)})
        if (part)
            part->setCacheAsBitmap(true);
    // The conditional makes a temporary, which the const reference keeps alive to the end of the
    // function.
    const auto& quiz = _presenter ? _presenter->quizModel() : nullptr;
    if (auto* interstitials = InterstitialController::instance())
        interstitials->registerPlaylist(
            _playlist, quiz ? quiz->getPlaylistPicUrl().value_or("") : "", _mastery->getLevel());
    if (stars)
        stars->playLevelUp(_mastery->getLevel(), _mastery->getCompletion());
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
    // The shimmer waits for the last text to slide in, 0.3 + 0.5 seconds. Without that text the
    // delayed call waits the same 0.8, so the sequence goes on either way. The exit uses the same
    // pair of timings.
    if (more)
        QuizTween::to(more, 0.5, {{"x", -374}}, QuizTween::Options().after(0.3).easing(Cubic::easeOut()).then(shimmer));
    else
        QuizTween::delayedCall(0.8, shimmer);
}

void QuizMasteryStars::onLevelUpShimmerStars(const std::shared_ptr<rt::MovieClip>& clip)
{
    if (auto stars = Screen::part(clip, "stars", PARTS_MOVE))
        stars->setCacheAsBitmap(false);
    // This is the rate of the whole loop, not just of the clip, and it holds until
    // onLevelUpExitStart() sets 60.
    rt::Loop::current().setFrameRate(24);
    clip->gotoAndPlay("StarAnimation");
    // Heard once: the clip's exit starts the meter's way back.
    const rt::EventDispatcher* target = clip.get();
    _heard.listen(clip, "LEVEL_UP_EXIT_START", [this, target] {
        _heard.stopListening(target, "LEVEL_UP_EXIT_START");
        onLevelUpExitStart();
    });
}

void QuizMasteryStars::onLevelUpExitStart()
{
    auto clip = _levelUpClip;
    if (!clip)
        return;
    rt::Loop::current().setFrameRate(60);
    auto stars = Screen::part(clip, "stars", PARTS_MOVE);
    if (stars)
        stars->setCacheAsBitmap(true);
    auto panel = _calls.panel();
    if (_meter && panel) {
        rt::Point global = _zone->localToGlobal(rt::Point(stars ? stars->x() : 0, stars ? stars->y() : 0));
        panel->addChild(_meter);
        // Once the meter is the panel's child its x and y count in the panel's coordinates, so the
        // stage point is converted before it is set.
        rt::Point local = panel->globalToLocal(global);
        _meter->setX(local.x);
        _meter->setY(local.y);
        _meter->setVisible(true);
        QuizTween::to(_meter, 0.3, {{"scaleX", _meterScale}, {"scaleY", _meterScale}, {"x", 161}, {"y", 104}});
    }
    // Hidden in the same step that shows the real meter, so the two are not seen together.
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
            self->onLevelUpComplete(c);
    };
    if (auto more = Screen::part(clip, "moreSongs", PARTS_MOVE))
        QuizTween::to(more, 0.5, {{"x", 381}}, QuizTween::Options().after(0.3).easing(Cubic::easeIn()).then(done));
    else
        QuizTween::delayedCall(0.8, done);
}

void QuizMasteryStars::onLevelUpComplete(const std::shared_ptr<rt::MovieClip>& clip)
{
    Logger::debug("onlevelup up animation complete");
    UIUtils::removeFromParent(clip);
    // Cleared before the callback, so levelUpClip() is already null when levelUpEnds runs.
    _levelUpClip.reset();
    if (_calls.levelUpEnds)
        _calls.levelUpEnds();
}

} // namespace brimble
