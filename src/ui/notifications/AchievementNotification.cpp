/*
 * Builds the banner on its first arrival: the clip, the title, the picture's slot and the sound.
 * The title is shrunk before anything is placed, because the layout is computed from its final
 * width. The picture has a slot of fixed width, so the layout does not depend on when or whether
 * it loads. From then on the clip's timeline is in charge: its NOTIFICATION_END event removes the
 * banner.
 */
#include "ui/notifications/AchievementNotification.h"

#include "art/SymbolLibrary.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConfig.h"
#include "core/translations/FontManager.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

#include <cmath>

namespace brimble {

std::shared_ptr<AchievementNotification> AchievementNotification::create(
    const std::string& title, const std::string& imageUrl)
{
    return std::shared_ptr<AchievementNotification>(new AchievementNotification(title, imageUrl));
}

const rt::ClassInfo& AchievementNotification::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass("ui.notifications::AchievementNotification");
    return info;
}

AchievementNotification::AchievementNotification(std::string title, std::string imageUrl)
    : _title(std::move(title))
    , _imageUrl(std::move(imageUrl))
{
}

void AchievementNotification::onArrive()
{
    // A banner put on the stage again keeps its clip and does not repeat the sound.
    if (!_animation)
        build();
}

double AchievementNotification::pictureX(double titleWidth)
{
    // Half the group's width is taken from the centre and the fraction dropped, so the picture
    // sits on a whole pixel. A title 200 wide gives 185 - 137.5 = 47.5, hence 47. Titles wider
    // than 295 give a negative x.
    return std::trunc(GROUP_CENTRE - (PICTURE_SLOT + titleWidth) * 0.5);
}

std::string AchievementNotification::pictureAddress(const std::string& imageName)
{
    // Only the name is encoded. The folder is joined as it stands, so it has to end with a slash.
    return GameConfig::ACHIEVEMENT_IMAGE_DIR_URL() + rt::encodeURIComponent(imageName);
}

void AchievementNotification::build()
{
    _animation = SymbolLibrary::instance().createAs<rt::MovieClip>("UnlockedAchievementAnimation");
    _animation->setX(UIUtils::stageWidth * 0.5);
    _animation->setY(0);
    _animation->setScaleX(UIUtils::scaleRatio);
    _animation->setScaleY(UIUtils::scaleRatio);
    addChild(_animation);
    // The listener is registered with a weak pointer to the banner, so the child clip does not own
    // its parent.
    _animation->addEventListener(NOTIFICATION_END, std::weak_ptr<rt::DisplayObject>(sharedDisplayObject()),
        [this](rt::Event&) { removeFromStage(); });
    auto title = Screen::requirePart<rt::TextField>(_animation, "content.achievement.title");
    FontManager::setFormatedText(title, _title);
    // The field holds one line: a long name cut at its edge would name another level, so the
    // text shrinks, down to a size still read at a glance, until it fits.
    UIUtils::reduceFontSizeIfWidthTooBig(title, TITLE_FIT_PASSES);
    auto image = Screen::requirePart(_animation, "content.achievement.imageContainer.image");
    // The callback is static and receives the slot as an argument, so it needs nothing from the
    // banner itself.
    PictureManager::loadImage(pictureAddress(_imageUrl), &AchievementNotification::onImageLoaded, image, false, false);
    auto imageContainer = Screen::requirePart(_animation, "content.achievement.imageContainer");
    // textWidth() is right only after the shrinking above; measured earlier, it would push the
    // group off centre.
    imageContainer->setX(pictureX(title->textWidth()));
    title->setX(imageContainer->x() + PICTURE_SLOT);
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundAchievement);
}

void AchievementNotification::onImageLoaded(
    const std::shared_ptr<rt::BitmapData>& bd, const std::shared_ptr<rt::DisplayObject>& container)
{
    // A null bitmap, or a slot that cannot hold children, leaves everything as it was.
    auto slot = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(container);
    if (slot && bd)
        slot->addChild(rt::Bitmap::create(bd, "auto", false));
}

void AchievementNotification::removeFromStage()
{
    UIUtils::removeFromParent(sharedDisplayObject());
}

} // namespace brimble
