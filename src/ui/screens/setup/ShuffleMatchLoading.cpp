/*
 * Puts up a black cover of the requested size with the search element placed over its middle, and
 * lets the caller change that element's text. The constructor only stores the size; the children
 * and the text field come into being on the first arrival.
 */
#include "ui/screens/setup/ShuffleMatchLoading.h"

#include "art/SymbolLibrary.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/TextField.h"
#include "ui/generic/Screen.h"
#include "ui/screens/setup/SetupArt.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(ShuffleMatchLoading, "ui.screens.home::ShuffleMatchLoading")

std::shared_ptr<ShuffleMatchLoading> ShuffleMatchLoading::create(double desiredWidth, double desiredHeight)
{
    return std::shared_ptr<ShuffleMatchLoading>(new ShuffleMatchLoading(desiredWidth, desiredHeight));
}

ShuffleMatchLoading::ShuffleMatchLoading(double desiredWidth, double desiredHeight)
    : _desiredWidth(desiredWidth)
    , _desiredHeight(desiredHeight)
{
}

void ShuffleMatchLoading::onArrive()
{
    // The text field is set last in the build and doubles as the mark that the content exists, so
    // a second arrival keeps the first cover instead of stacking another.
    if (_shuffleTextfield)
        return;
    auto cover = rt::Sprite::create();
    cover->graphics().beginFill(0x000000, 1);
    cover->graphics().drawRect(0, 0, _desiredWidth, _desiredHeight);
    cover->graphics().endFill();
    addChild(cover);
    auto element = SymbolLibrary::instance().create("ShuffleLoadingElement");
    const double r = SetupArt::scaleRatio();
    element->setScaleX(r);
    element->setScaleY(r);
    // The art's origin goes to the middle: a 640 by 960 cover puts it at 320, 480.
    element->setX(_desiredWidth * 0.5);
    element->setY(_desiredHeight * 0.5);
    addChild(element);
    _shuffleTextfield = Screen::requirePart<rt::TextField>(element, "textfield");
}

void ShuffleMatchLoading::updateText(std::string_view keyString)
{
    SetupArt::translate(_shuffleTextfield, keyString);
}

} // namespace brimble
