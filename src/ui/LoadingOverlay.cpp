/*
 * Builds the overlay only when it arrives: the constructor just stores the requested size and
 * scale, and onArrive draws from them. UIUtils::stageWidth and scaleRatio are read at that moment
 * too, so they must be set before the overlay is added to a stage.
 */
#include "ui/LoadingOverlay.h"

#include "art/SymbolLibrary.h"
#include "core/display/Futura.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<LoadingOverlay> LoadingOverlay::create(double width, double height, double scale)
{
    return std::shared_ptr<LoadingOverlay>(new LoadingOverlay(width, height, scale));
}

LoadingOverlay::LoadingOverlay(double width, double height, double scale)
    : desiredWidth(width)
    , desiredHeight(height)
    , desiredScale(scale)
{
}

void LoadingOverlay::onArrive()
{
    graphics().beginFill(0x000000, 0.8);
    graphics().drawRect(0, 0, desiredWidth, desiredHeight);
    graphics().endFill();

    auto wheel = SymbolLibrary::instance().create("RotatingLoadingWheelCentered");
    wheel->setX(UIUtils::stageWidth * 0.5);
    wheel->setY(desiredHeight * 0.5);
    wheel->setScaleX(UIUtils::scaleRatio);
    wheel->setScaleY(UIUtils::scaleRatio);
    addChild(wheel);

    auto text = rt::TextField::create();
    rt::TextFormat format;
    format.font = std::string(Futura::fontName);
    format.size = desiredScale * 40;
    format.color = 0xFFFFFF;
    format.align = "center";
    text->setDefaultTextFormat(format);
    text->setSelectable(false);
    TranslationManager::setText(text, "LOADING_DATA", rt::Value::null(), false, false);
    text->setWidth(UIUtils::stageWidth);
    // With a scale of 1 and a height of 800 the text starts at 40 + 400 = 440, one font size below
    // the wheel's centre.
    text->setY(desiredScale * 40 + desiredHeight * 0.5);
    addChild(text);
    // Comes last because textHeight depends on the format and the text set above.
    text->setHeight(text->textHeight() + 5);
}

} // namespace brimble
