/*
 * Shows a message strip that play() moves up from below the stage and back again. The strip is
 * built by whichever comes first, arrival on the stage or play(), and then reused. Nothing here
 * removes the toast; the caller learns from the returned future when it may.
 */
#include "ui/notifications/Toast.h"

#include "art/SymbolLibrary.h"
#include "async/TimerFuture.h"
#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/tween/Tween.h"

namespace brimble {

std::shared_ptr<Toast> Toast::create(const std::string& message, const std::string& type)
{
    return std::shared_ptr<Toast>(new Toast(message, type));
}

const rt::ClassInfo& Toast::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass("ui.notifications::Toast");
    return info;
}

Toast::Toast(std::string message, std::string type)
    : _message(std::move(message))
    , _type(std::move(type))
{
}

void Toast::onArrive()
{
    if (!_graphic)
        build();
}

void Toast::build()
{
    _graphic = SymbolLibrary::instance().createAs<rt::MovieClip>(
        _type == WARN ? "toast.ErrorMessage" : "toast.ToastMessage");
    Screen::requirePart<rt::TextField>(_graphic, "text")->setText(_message);
    // Setting the width changes scaleX, which is then copied to scaleY to keep the proportions.
    // play() relies on the resulting height.
    _graphic->setWidth(UIUtils::stageWidth - 10);
    _graphic->setScaleY(_graphic->scaleX());
    _graphic->setX(5);
    _graphic->setY(UIUtils::stageHeight);
    addChild(_graphic);
}

std::shared_ptr<Future<rt::Value>> Toast::play()
{
    if (!_graphic)
        build();
    // With a stage height of 960 and a strip 90 high, y runs from 960 to 870 and back.
    double h = _graphic->height();
    double H = UIUtils::stageHeight;
    // The later step captures this copy instead of `this`, so it does not depend on the toast
    // still existing.
    auto graphic = _graphic;
    return Tween::tweenProperty(graphic, "y", H, H - h, SLIDE_MS, Tween::EASING_HALF_SINE_IN)
        ->start()
        ->chain([] { return TimerFuture::delay(HOLD_MS); })
        ->chain([graphic, h, H] {
            return Tween::tweenProperty(graphic, "y", H - h, H, SLIDE_MS, Tween::EASING_HALF_SINE_OUT)->start();
        });
}

} // namespace brimble
