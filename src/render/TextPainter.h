#pragma once

#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace rt {
class TextField;
} // namespace rt

namespace brimble {

// Draws text fields run by run where their line layout placed each run, shaped whole as Pango
// shapes a run so that joining scripts join, and hands the native views the one layout they lay
// their text out in.
class TextPainter {
public:
    TextPainter() = default;
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The field's background, characters, caret and border through `m`; its border a device
    // pixel wide (`pixelScale` device pixels a stage pixel).
    void drawField(const rt::TextField& field, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& colors,
        double pixelScale);
    // A layout with kerning and ligatures off, as the fields' metrics measure text; whoever sets
    // a width or an alignment on it sets it back.
    PangoLayout* layout();

private:
    // One laid-out run per font and text: shaping is the dear part of drawing text.
    struct Glyph {
        PangoLayout* layout {nullptr};
        double width {0};
        double baseline {0};
    };
    const Glyph& glyph(const PangoFontDescription* font, std::string_view utf8);
    void dropGlyphs();
    void drawGlyph(cairo_t* cr, std::string_view utf8, const PangoFontDescription* font, double x, double baseline,
        double advance);

    PangoLayout* _layout {nullptr};
    std::map<std::pair<const PangoFontDescription*, std::string>, Glyph> _glyphs;
    std::uint64_t _glyphsLanguage {0};
};

} // namespace brimble
