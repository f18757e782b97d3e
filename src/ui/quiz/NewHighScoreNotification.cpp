/*
 * Builds the best-score notice when it first arrives on display and takes it away again on its
 * clip's end or a tap. Construction only stores the scores; onFirstArrival draws the veil, adds
 * the clip, registers both exits and fills in picture and texts. Both exits lead to
 * removeFromStage, which unhooks them before leaving the parent.
 */
#include "ui/quiz/NewHighScoreNotification.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

namespace brimble {

std::shared_ptr<NewHighScoreNotification> NewHighScoreNotification::create(
    std::uint32_t oldScore, std::uint32_t newScore)
{
    // The constructor is private, so make_shared could not reach it.
    return std::shared_ptr<NewHighScoreNotification>(new NewHighScoreNotification(oldScore, newScore));
}

NewHighScoreNotification::NewHighScoreNotification(std::uint32_t oldScore, std::uint32_t newScore)
    : oldScore(oldScore)
    , newScore(newScore)
{
}

NewHighScoreNotification::~NewHighScoreNotification() = default;

void NewHighScoreNotification::onFirstArrival()
{
    // Added before the clip so that it lies beneath it. The stage size must already be set in
    // UIUtils.
    overlay = rt::Shape::create();
    overlay->graphics().beginFill(0x000000, 0.5);
    overlay->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    overlay->graphics().endFill();
    overlay->setCacheAsBitmap(true);
    addChild(overlay);

    auto& library = SymbolLibrary::instance();
    newHighScore = library.createAs<rt::MovieClip>(DeviceUtil::isNewIPad() ? "NewHighScoreForHighRes" : "NewHighScore");
    // Without the clip just the veil is shown, and neither exit is registered.
    if (!newHighScore)
        return;
    // Width alone sets the scale for both axes, which keeps the clip's proportions.
    double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    newHighScore->setX(UIUtils::stageWidth * 0.5);
    newHighScore->setY(UIUtils::stageHeight * 0.5);
    newHighScore->setScaleX(scale);
    newHighScore->setScaleY(scale);
    addChild(newHighScore);

    auto weak = weakSelf(this);
    auto leave = [weak] {
        if (auto notice = weak.lock())
            notice->removeFromStage();
    };
    _endListener = newHighScore->addEventListener(NOTIFICATION_END, weak, leave);
    _clickListener = newHighScore->addEventListener("click", weak, leave);

    auto game = IGame::instance();
    auto picture = Screen::requirePart<rt::MovieClip>(newHighScore, "picture");
    // With no game present the player counts as not VIP.
    picture->gotoAndStop(game && game->isCurrentUserVip() ? "vip" : "white");
    PictureManager::loadMyUserPicture(UIUtils::loadPicture(70), Screen::requirePart(picture, "picture"));
    Screen::requirePart<rt::TextField>(newHighScore, "oldScore.textfield")->setText(rt::numberToString(oldScore));
    Screen::requirePart<rt::TextField>(newHighScore, "newScore.textfield")->setText(rt::numberToString(newScore));
    TranslationManager::setText(
        Screen::requirePart<rt::TextField>(newHighScore, "title.textfield"), "NEW_HIGH_SCORE_TITLE");
}

void NewHighScoreNotification::removeFromStage()
{
    // Both listeners go together, so a tap just before the clip's end does not trigger a second
    // removal.
    if (newHighScore) {
        newHighScore->removeEventListener(NOTIFICATION_END, _endListener);
        newHighScore->removeEventListener("click", _clickListener);
    }
    // The parent's removal tells the result screen, which may let this notice go.
    auto keep = sharedDisplayObject();
    UIUtils::removeFromParent(keep);
}

} // namespace brimble
