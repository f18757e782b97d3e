/*
 * Small stateless helpers that build display objects or stand in front of a shared service. A
 * missing text field, sound manager or challenge controller is tolerated, so callers need no
 * checks of their own for those. Sizes are read from the UIUtils globals at the moment of the
 * call, so the stage's size must be set before a background or header is built.
 */
#include "ui/screens/setup/SetupArt.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "logic/vo/Genre.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

#include <cmath>

namespace brimble {

void SetupArt::translate(const std::shared_ptr<rt::TextField>& field, std::string_view key, bool resize, bool center)
{
    if (field)
        TranslationManager::setText(field, key, rt::Value::null(), resize, center);
}

std::shared_ptr<rt::Shape> SetupArt::background(std::uint32_t color)
{
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(color, 1);
    shape->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    shape->graphics().endFill();
    shape->setCacheAsBitmap(true);
    return shape;
}

std::shared_ptr<rt::MovieClip> SetupArt::blueHeader(
    std::string_view titleKey, const std::weak_ptr<const void>& owner, std::function<void()> onBack)
{
    auto header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    translate(Screen::requirePart<rt::TextField>(header, "headerText"), titleKey);
    // The width's ratio goes to both axes, which keeps the bar's proportions: on a stage twice
    // DEFAULT_WIDTH wide it also gets twice as high.
    const double widthRatio = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    header->setScaleX(widthRatio);
    header->setScaleY(widthRatio);
    Screen::requirePart(header, "backButton")
        ->addEventListener(rt::MouseEvent::CLICK, owner, [owner, onBack = std::move(onBack)] {
            // The handler captures only a weak owner, so the header does not keep its screen
            // alive. An empty onBack makes the tap do nothing.
            if (!owner.expired() && onBack)
                onBack();
        });
    return header;
}

double SetupArt::scaleRatio()
{
    // NaN stands for a ratio not yet known; passed on, it would turn each size multiplied by it
    // into NaN.
    return std::isnan(UIUtils::scaleRatio) ? 1.0 : UIUtils::scaleRatio;
}

void SetupArt::playClickSound()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
}

bool SetupArt::canStartNewChallenge(bool isFacebook)
{
    PvPController* pvp = PvPController::instance();
    return !pvp || pvp->checkCanStartNewChallenge(isFacebook);
}

std::shared_ptr<rt::DisplayObject> SetupArt::pictureHolder(const std::shared_ptr<rt::DisplayObject>& frame)
{
    // A null frame fails the cast and comes back as null.
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(frame))
        if (auto picture = container->getChildByName("picture"))
            return picture;
    return frame;
}

std::vector<int> SetupArt::genreIds(const std::vector<std::shared_ptr<Genre>>& genres)
{
    std::vector<int> ids;
    // A null genre or one without an id adds a 0 instead of being dropped, so entry i of the
    // result still belongs to genres[i].
    for (const auto& g : genres)
        ids.push_back(g && g->getId() ? rt::toInt32(rt::stringToNumber(*g->getId())) : 0);
    return ids;
}

} // namespace brimble
