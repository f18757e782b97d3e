/*
 * Paints the background and fits the art to the phone by one scale factor shared by size and
 * position, and lets the back key act as a tap on the screen's own button.
 */
#include "live/display/MobileLiveEventScreen.h"

#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "ui/UIUtils.h"

#include <cmath>

namespace brimble {

namespace {
// An unset ratio, NaN, counts as 1, so it cannot spread into positions and scales.
double ratio()
{
    return std::isnan(UIUtils::scaleRatio) ? 1.0 : UIUtils::scaleRatio;
}
} // namespace

MobileLiveEventScreen::~MobileLiveEventScreen() = default;

void MobileLiveEventScreen::routeBackKey(const std::shared_ptr<rt::DisplayObject>& backButton)
{
    // Held weakly, so the key handler does not keep the button alive.
    std::weak_ptr<rt::DisplayObject> weak = backButton;
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto button = weak.lock())
            button->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true, false));
    });
}

void MobileLiveEventScreen::drawBG()
{
    graphics().beginFill(BGCOLOR, 1);
    graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    graphics().endFill();
}

void MobileLiveEventScreen::centerX(const std::shared_ptr<rt::DisplayObject>& spr)
{
    // Half of the spare width: art 600 wide after scaling on a 640 stage starts at x = 20.
    if (spr)
        spr->setX((UIUtils::stageWidth - UIUtils::DEFAULT_WIDTH * ratio()) * 0.5);
}

void MobileLiveEventScreen::scaleSprite(const std::shared_ptr<rt::DisplayObject>& spr)
{
    if (!spr)
        return;
    spr->setScaleY(ratio());
    spr->setScaleX(ratio());
    centerX(spr);
}

} // namespace brimble
