/*
 * Lays out a centred wheel and a loading text on the first arrival and leaves them as they are on
 * later ones. Progress is kept solely in the text field, to which each `updateLoading` adds a dot.
 */
#include "ui/screens/LoadingScreen.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<LoadingScreen> LoadingScreen::create()
{
    return std::shared_ptr<LoadingScreen>(new LoadingScreen());
}

// The field exists from construction, so dots can be added before the first arrival.
LoadingScreen::LoadingScreen()
    : _textField(rt::TextField::create())
{
}

void LoadingScreen::onArrive()
{
    if (_built)
        return;
    _built = true;
    const double s = UIUtils::scaleRatio;
    const double width = UIUtils::stageWidth;
    const double height = UIUtils::stageHeight;

    rt::TextFormat format("Futura Medium", 40, 0xFFFFFF);
    format.align = "center";
    _textField->setDefaultTextFormat(format);
    _textField->setSelectable(false);
    _textField->setEmbedFonts(true);
    // Dots added before the overlay reached the stage stay after the text.
    std::string dots = _textField->text();
    TranslationManager::setText(_textField, "LOADING_DATA", rt::Value::null(), false, false);
    _textField->appendText(dots);
    // The width is divided by the scale applied below: a stage of 640 at scale 2 gives 320, drawn
    // 640 wide, which centres the text.
    _textField->setWidth(width / s);
    _textField->setY(s * 30 + height * 0.5);
    addChild(_textField);
    _textField->setScaleX(s);
    _textField->setScaleY(s);

    _loadingWheel = SymbolLibrary::instance().createAs<rt::MovieClip>("RotatingLoadingWheelCentered");
    // Without the wheel symbol the overlay shows its text alone.
    if (_loadingWheel) {
        _loadingWheel->setX(width * 0.5);
        _loadingWheel->setY(height * 0.5);
        addChild(_loadingWheel);
        _loadingWheel->setScaleX(s);
        _loadingWheel->setScaleY(s);
    }
}

void LoadingScreen::updateLoading()
{
    _textField->appendText(".");
}

std::string LoadingScreen::text() const
{
    return _textField->text();
}

} // namespace brimble
