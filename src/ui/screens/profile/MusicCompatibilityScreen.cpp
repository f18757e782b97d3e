/*
 * Builds a player's music compatibility page in layers: a coloured background, the scrolled
 * content and the header on top. build() lays out the art and calls setupContent(), which fills in
 * the texts and the meter and creates the comparison list. The list reports its tab renders
 * through a callback to onTabRendered(), which moves the tip and resizes the scrolled area. The
 * meter and the background take their figure at build time, so later likes reach only the list.
 */
#include "ui/screens/profile/MusicCompatibilityScreen.h"

#include "art/SymbolLibrary.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Text.h"
#include "ui/MusicCompatibilityDetailList.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

#include <numbers>

namespace brimble {

RT_DISPLAY_CLASS_INFO(MusicCompatibilityScreen, MusicCompatibilityScreen::QUALIFIED_NAME)

std::shared_ptr<MusicCompatibilityScreen> MusicCompatibilityScreen::create(
    const std::shared_ptr<ProfileDetails>& profileDetails)
{
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<MusicCompatibilityScreen>(new MusicCompatibilityScreen(profileDetails));
}

MusicCompatibilityScreen::MusicCompatibilityScreen(std::shared_ptr<ProfileDetails> profileDetails)
    : ProfileSubPage("Show Profile Music Compatibility")
    , _profileDetails(std::move(profileDetails))
{
}

std::shared_ptr<rt::Shape> MusicCompatibilityScreen::createGradientRectangle(
    std::uint32_t color, double heigth, bool isInverted)
{
    auto shape = rt::Shape::create();
    rt::Matrix box;
    // Both stops share one colour and only the alpha falls from 1 to 0, so the quarter turn
    // decides which edge is opaque: plus 90 degrees runs the ramp downwards, minus 90 upwards.
    box.createGradientBox(UIUtils::stageWidth, heigth, (isInverted ? -1 : 1) * std::numbers::pi / 2);
    shape->graphics().beginGradientFill("linear", {color, color}, {1, 0}, {0, 255}, box, "pad", "rgb", 0);
    shape->graphics().drawRect(0, 0, UIUtils::stageWidth, heigth);
    shape->graphics().endFill();
    shape->setCacheAsBitmap(true);
    return shape;
}

void MusicCompatibilityScreen::build()
{
    _scrollableContent = rt::Sprite::create();
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    connectBackButton();
    _header->setCacheAsBitmap(true);
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "MUSIC_COMPATIBILITY_LABEL");
    const double ratio = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header->setScaleX(ratio);
    _header->setScaleY(ratio);
    _scrollableContent->setScaleX(ratio);
    _scrollableContent->setScaleY(ratio);
    // The height is read after the header has been scaled; read earlier, it would give the
    // unscaled size and the content would start at the wrong place.
    _scrollableContent->setY(_header->height());
    _musicCompatibilityView = SymbolLibrary::instance().createAs<rt::MovieClip>("MusicCompatibilityView");
    _musicCompatibilityView->setX(UIUtils::DEFAULT_WIDTH / 2);
    _musicCompatibilityView->setY(10);
    _scrollableContent->addChild(_musicCompatibilityView);

    // No profile counts as 0. The range picks both the colour and the height of the top fade: 70
    // is high and gets 450, 69 gets 290.
    const int c = _profileDetails ? _profileDetails->getMusicCompatibilityNumber() : 0;
    const bool high = MusicCompatibilityManager::isHighRange(c);
    _background = rt::Sprite::create();
    _background->setY(_header->height());
    _background->addChild(UIUtils::createDefaultBackground(0xE9F1F5));
    _background->addChild(createGradientRectangle(high ? 0xFFE17A : 0x97BCD2, high ? 450 : 290));
    auto bottom = createGradientRectangle(0x97BCD2, 290, true);
    bottom->setY(UIUtils::stageHeight - 290);
    _background->addChild(bottom);
    auto rays = SymbolLibrary::instance().createAs<rt::MovieClip>("MCProfileRays");
    rays->setScaleX(UIUtils::scaleRatio);
    rays->setScaleY(UIUtils::scaleRatio);
    rays->setX(UIUtils::stageWidth / 2.0);
    rays->setCacheAsBitmap(true);
    _background->addChild(rays);
    addChild(_background);
    addChild(_scrollableContent);
    // The header goes on top: under the background and the scrolled content its title and
    // back button were hidden, and the back button was the page's only way out.
    addChild(_header);

    // Measured before setupContent() adds the list, so the padding is sized from the symbol's own
    // art plus 10.
    _musicCompatibilityView->addChild(UIUtils::createPaddingShape(_musicCompatibilityView->height() + 10));
    setupContent();
    auto meter = requirePart<rt::MovieClip>(_musicCompatibilityView, "musicCompatibility");
    // The rays lie in the background and the meter in the scaled content, so the position goes
    // through stage coordinates. Both layers must already be children of this page for the two
    // conversions to agree.
    rays->setY(_background->globalToLocal(meter->localToGlobal(rt::Point(0, y()))).y);
}

void MusicCompatibilityScreen::setupContent()
{
    auto description = requirePart<rt::TextField>(_musicCompatibilityView, "description");
    FontManager::setFormatedText(description,
        rt::replaceFirst(TranslationManager::getText("MUSIC_COMP_DESCRIPTION"), "{opponentName}",
            _profileDetails ? _profileDetails->getName() : std::string()));
    description->setCacheAsBitmap(true);
    auto meter = requirePart<rt::MovieClip>(_musicCompatibilityView, "musicCompatibility");
    MusicCompatibilityManager::setCompatibilityNumber(
        _profileDetails ? _profileDetails->getMusicCompatibilityNumber() : 0, meter,
        requirePart<rt::TextField>(meter, "amount"), requirePart<rt::TextField>(meter, "percent"), 0);
    meter->setCacheAsBitmap(true);
    // This page owns the list, so a strong capture in the list's callback could keep both alive
    // for good.
    std::weak_ptr<MusicCompatibilityScreen> weak = weakSelf(this);
    _musicCompatibilityDetails = MusicCompatibilityDetailList::create(_profileDetails, [weak] {
        if (auto s = weak.lock())
            s->onTabRendered();
    });
    _musicCompatibilityDetails->setX(-303);
    _musicCompatibilityDetails->setY(624);
    _musicCompatibilityView->addChild(_musicCompatibilityDetails);
    auto tip = requirePart<rt::MovieClip>(_musicCompatibilityView, "musicCompatibilityTip");
    tip->setMouseChildren(false);
    TranslationManager::setText(requirePart<rt::TextField>(tip, "tipTitle"), "MUSIC_COMP_TIP_TITLE");
    TranslationManager::setText(requirePart<rt::TextField>(tip, "tipDescription"), "MUSIC_COMP_TIP_DESC");
    tip->setCacheAsBitmap(true);
}

// The tip goes 10 below the list: a list 500 high at 624 puts it at 1134. While there is no scroll
// controller, as on the first render, only the tip is placed.
void MusicCompatibilityScreen::onTabRendered()
{
    auto tip = requirePart<rt::MovieClip>(_musicCompatibilityView, "musicCompatibilityTip");
    if (_musicCompatibilityDetails)
        ScreenLayout::stackDown({_musicCompatibilityDetails.get(), tip.get()}, _musicCompatibilityDetails->y(), 10,
            ScreenLayout::StackBy::Origin);
    if (!_scrollController)
        return;
    // Measured after the tip has moved, since its new place can change the content's height.
    // Bounds 1200 high give a scroll area of 1220.
    if (auto bounds = _scrollController->contentBounds()) {
        bounds->height += 20;
        _scrollController->setContentRect(bounds, false);
    }
}

// Does nothing before build() has created the list.
void MusicCompatibilityScreen::onLikedSongsUpdated()
{
    if (_musicCompatibilityDetails)
        _musicCompatibilityDetails->onLikedSongsUpdated();
}

} // namespace brimble
