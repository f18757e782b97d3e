#pragma once

#include "runtime/text/TextFormat.h"

#include <memory>
#include <string>

using PangoContext = struct _PangoContext;
using PangoFontDescription = struct _PangoFontDescription;

namespace brimble {

// The game's fonts for Pango: each font the runtime registered (rt::Font, a name and a file) is
// added to fontconfig and described by the family, weight and style the file itself declares, so
// that the names the game uses find their files whatever they are called. A name nobody
// registered falls back to DejaVu Sans, said once per name on standard error.
//
// Script thread only; one for the process, since fontconfig's application fonts are.
class FontRegistry {
public:
    static FontRegistry& instance();
    ~FontRegistry();

    // A Pango context over the game's fonts, with unhinted metrics so that advances are the same
    // at every scale.
    PangoContext* context();
    // The font of a resolved format (font, size in pixels, bold, italic); owned by the registry,
    // and never freed before it, so its address names it.
    const PangoFontDescription* describe(const rt::TextFormat& format);
    // The same by family name, size and weight (native text boxes).
    const PangoFontDescription* describe(const std::string& fontName, double size, bool bold, bool italic);

private:
    FontRegistry();
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace brimble
