/*
 * Registers three named hooks that adjust text inside the clip passed to them. Two share one
 * centring function and differ only in whether the positions are traced before and after; the
 * third copies a font size between two fields. Each leaves the clip unchanged when a child it
 * needs is absent or of another type.
 */
#include "art/widgets/OutroBannerHooks.h"

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"

#include <cmath>
#include <string>

namespace brimble {

namespace {

// A one-line title is centred in its box; two lines fill it already.
void centre(rt::MovieClip& outro, bool traced)
{
    auto box = outro.getChildByName("titleBox");
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(box);
    auto text = container ? std::dynamic_pointer_cast<rt::TextField>(container->getChildByName("textfield")) : nullptr;
    if (!text)
        return;
    auto report = [&](std::string_view when) {
        if (auto* symbol = dynamic_cast<Symbol*>(&outro); symbol && traced)
            symbol->trace(std::string(when) + " " + rt::numberToString(box->y()) + " "
                + rt::numberToString(text->height()) + " " + rt::numberToString(text->textHeight()));
    };
    report("Before");
    if (text->numLines() == 1)
        box->setY(box->y() + std::floor((text->height() - text->textHeight()) * 0.5 + 0.5));
    report("After");
}

} // namespace

void OutroBannerHooks::registerAll(SymbolLibrary& library)
{
    library.registerHook("GameOutro.centreBanner", [](rt::MovieClip& outro) { centre(outro, false); });
    library.registerHook("GameOutro.centreBannerTraced", [](rt::MovieClip& outro) { centre(outro, true); });
    library.registerHook("YouWon_19.copyFontSize", [](rt::MovieClip& banner) {
        auto text = std::dynamic_pointer_cast<rt::TextField>(banner.getChildByName("textfield"));
        auto under = std::dynamic_pointer_cast<rt::TextField>(banner.getChildByName("underTextfield"));
        if (!text || !under)
            return;
        auto format = under->defaultTextFormat();
        // Only the size is taken over; the rest of the lower field's format stays its own.
        format.size = text->defaultTextFormat().size;
        under->setDefaultTextFormat(format);
    });
}

} // namespace brimble
