#include "live/display/MobileLiveEventScreen.h"

#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"

#include <cmath>

namespace brimble {

namespace {
double ratio() { return std::isnan(UIUtils::scaleRatio) ? 1.0 : UIUtils::scaleRatio; }
} // namespace

MobileLiveEventScreen::~MobileLiveEventScreen() { releaseBackKey(); }

void MobileLiveEventScreen::routeBackKey(const std::shared_ptr<rt::DisplayObject>& backButton)
{
    if (!backButton)
        return;
    std::weak_ptr<rt::DisplayObject> weak = backButton;
    _backKey = MobileUIUtils::registerBackButtonForAndroid([weak](rt::KeyboardEvent&) {
        if (auto button = weak.lock())
            button->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true, false));
    });
}

void MobileLiveEventScreen::releaseBackKey()
{
    MobileUIUtils::unRegisterBackButtonForAndroid(_backKey);
    _backKey = 0;
}

void MobileLiveEventScreen::drawBG()
{
    graphics().beginFill(BGCOLOR, 1);
    graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    graphics().endFill();
}

void MobileLiveEventScreen::centerX(const std::shared_ptr<rt::DisplayObject>& spr)
{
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
