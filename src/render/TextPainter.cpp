/*
 * Paints a text field in layers: background, underlines and characters, caret, then border.
 * Positions come from the field's own line layout, and Pango only shapes and draws the text placed
 * there. Each piece of text passes through a cache of shaped layouts keyed by font and string, so
 * an unchanged field is not shaped again on the next frame. That cache is emptied when the text
 * language changes or when it has grown too large.
 */
#include "render/TextPainter.h"

#include "render/CairoHelpers.h"
#include "render/FontRegistry.h"
#include "render/PangoTextMetrics.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextLanguage.h"
#include "runtime/text/TextMetricsProvider.h"
#include "runtime/values/Text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace brimble {

using namespace draw;

namespace {
// The room a field leaves above its first line.
constexpr double Gutter = 2;
} // namespace

// Glyph has no destructor of its own, so the references held by the cache must be released by
// hand, as must the shared layout if one was ever made.
TextPainter::~TextPainter()
{
    dropGlyphs();
    if (_layout)
        g_object_unref(_layout);
}

// Ends every reference glyph() has returned, so none may be kept across a later call to it.
void TextPainter::dropGlyphs()
{
    for (auto& [k, g] : _glyphs)
        g_object_unref(g.layout);
    _glyphs.clear();
}

const TextPainter::Glyph& TextPainter::glyph(const PangoFontDescription* font, std::string_view utf8)
{
    // Another text language may draw the same characters from another font.
    if (_glyphsLanguage != rt::TextLanguage::generation()) {
        dropGlyphs();
        _glyphsLanguage = rt::TextLanguage::generation();
    }
    // The text is copied into the key because callers pass views of temporary strings. The font is
    // compared by address, not by content.
    auto key = std::make_pair(font, std::string(utf8));
    auto it = _glyphs.find(key);
    if (it != _glyphs.end())
        return it->second;
    // Emptying comes before the insertion, so the entry returned below survives it.
    if (_glyphs.size() > 4096)
        dropGlyphs();
    Glyph g;
    // A copy, so that the font and text set here leave the shared layout as it was; the cache owns
    // the new reference.
    g.layout = pango_layout_copy(layout());
    // Drawn as it was measured: on one line, whatever separator it holds.
    pango_layout_set_single_paragraph_mode(g.layout, TRUE);
    pango_layout_set_font_description(g.layout, font);
    pango_layout_set_text(g.layout, utf8.data(), int(utf8.size()));
    PangoRectangle logical;
    pango_layout_get_extents(g.layout, nullptr, &logical);
    // Pango measures in units of 1/PANGO_SCALE: with a scale of 1024, a width of 20480 becomes 20.
    g.width = double(logical.width) / PANGO_SCALE;
    g.baseline = double(pango_layout_get_baseline(g.layout)) / PANGO_SCALE;
    return _glyphs.emplace(std::move(key), g).first->second;
}

// Made on first use and kept by the painter: callers borrow the pointer and must not release it.
PangoLayout* TextPainter::layout()
{
    if (!_layout)
        _layout = PangoTextMetrics::newRunLayout();
    FontRegistry::instance().context();
    return _layout;
}

// A run of a text field (or one character of a spaced one): drawn into its box, squeezed when
// the font's text is wider than the advance the layout gave it, so that the ink stays within it.
void TextPainter::drawGlyph(
    cairo_t* cr, std::string_view utf8, const PangoFontDescription* font, double x, double baseline, double advance)
{
    const Glyph& g = glyph(font, utf8);
    double w = g.width, base = g.baseline;
    PangoLayout* l = g.layout;
    cairo_save(cr);
    cairo_translate(cr, x, baseline);
    // Text 50 wide in an advance of 40 is scaled to 0.8 across; narrower text is not stretched.
    if (w > advance && w > 0)
        cairo_scale(cr, std::max(0.0, advance) / w, 1);
    // Pango draws down from a layout's top left corner, so starting `base` higher puts the
    // baseline on the translated origin.
    cairo_move_to(cr, 0, -base);
    pango_cairo_show_layout(cr, l);
    cairo_restore(cr);
}

void TextPainter::drawField(
    const rt::TextField& tf, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct, double pixelScale)
{
    rt::Rectangle box = tf.getRect(&tf);
    setMatrix(cr, m);
    if (tf.background()) {
        setSource(cr, applyColors(tf.backgroundColor(), 1, ct));
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    const auto& layout = tf.lineLayout();
    const auto& units = tf.textUnits();
    int first = std::clamp(tf.scrollV() - 1, 0, std::max(0, int(layout.lines.size()) - 1));
    int last = std::min(int(layout.lines.size()) - 1, tf.bottomScrollV() - 1);
    // Brings the first visible line to the gutter: with its y at 42, top is 40 and it lands 2
    // below the box's top.
    double top = layout.lines.empty() ? 0 : layout.lines[static_cast<std::size_t>(first)].y - Gutter;
    auto& metrics = rt::TextMetricsProvider::current();
    // Runs of characters share a font: looking it up anew for each costs a key built and
    // searched per character.
    const PangoFontDescription* font = nullptr;
    rt::TextFormat fontOf;
    // Compares only what selects a font, so a change of colour or underline keeps the one at hand.
    auto fontFor = [&](const rt::TextFormat& f) {
        if (!font || f.font != fontOf.font || f.size != fontOf.size || f.bold != fontOf.bold
            || f.italic != fontOf.italic) {
            font = FontRegistry::instance().describe(f);
            fontOf = f;
        }
        return font;
    };
    for (int li = first; li <= last; ++li) {
        const auto& line = layout.lines[static_cast<std::size_t>(li)];
        double baseline = box.y + line.y - top + line.ascent;
        for (const auto& run : line.runs) {
            // The format of a run's first character stands for the whole run.
            rt::TextFormat f = tf.getTextFormat(run.begin, run.begin + 1);
            setSource(cr, applyColors(f.color.value_or(0), 1, ct));
            double x = box.x + line.x + run.x;
            double spacing = f.letterSpacing.value_or(0);
            if (tf.displayAsPassword()) {
                double adv = metrics.advance(u'*', f);
                double size = f.size.value_or(12);
                for (int i = run.begin; i < run.end; ++i) {
                    double cx = box.x + layout.charX[static_cast<std::size_t>(i)];
                    // Drawing text can leave a current point behind, from which the arc would
                    // otherwise draw a joining line.
                    cairo_new_path(cr);
                    // At size 12 with an advance of 6 the radius is min(2.1, 2.4), so 2.1, centred
                    // 3.6 above the baseline.
                    cairo_arc(cr, cx + adv / 2, baseline - size * 0.3, std::min(adv * 0.35, size * 0.2), 0, 2 * M_PI);
                    cairo_fill(cr);
                }
                continue;
            }
            // A link's line runs under the gaps between its words too, so it reads as one.
            if (f.underline.value_or(false)) {
                double size = f.size.value_or(12);
                double thickness = std::max(1.0, size / 16);
                cairo_rectangle(cr, x, baseline + std::max(1.0, size / 10), run.width, thickness);
                cairo_fill(cr);
            }
            std::u16string_view text = std::u16string_view(units).substr(
                static_cast<std::size_t>(run.begin), static_cast<std::size_t>(run.end - run.begin));
            if (spacing == 0) {
                // Blank runs need no shaping; their underline is already drawn.
                if (text.find_first_not_of(u" \t") != std::u16string_view::npos)
                    drawGlyph(cr, rt::fromUtf16(text), fontFor(f), x, baseline, run.width);
                continue;
            }
            // Spaced text (the clocks' digits) stands character by character, each followed by its
            // spacing, which a run shaped whole would spread otherwise.
            for (int i = run.begin; i < run.end; ++i) {
                char16_t u = units[static_cast<std::size_t>(i)];
                // A low surrogate is skipped here because it was drawn together with the high one
                // before it.
                if (u == u' ' || u == u'\t' || (u >= 0xDC00 && u <= 0xDFFF))
                    continue;
                std::u16string one(1, u);
                // The layout's advance includes the spacing: 10 with a spacing of 2 leaves 8 for
                // the character to fit in.
                double adv = layout.advances[static_cast<std::size_t>(i)] - spacing;
                if (u >= 0xD800 && u <= 0xDBFF && i + 1 < run.end)
                    one.push_back(units[static_cast<std::size_t>(i) + 1]);
                drawGlyph(cr, rt::fromUtf16(one), fontFor(f), box.x + layout.charX[static_cast<std::size_t>(i)],
                    baseline, adv);
            }
        }
    }
    // The caret of a focused input field, steady so that frames compare.
    auto stage = tf.stage();
    if (tf.type() == "input" && stage && stage->focus().get() == &tf && !layout.lines.empty()) {
        int caret = std::clamp(tf.caretIndex(), 0, tf.length());
        // A caret after the last character has no character of its own, so the one before it gives
        // the line: length 5, caret 5 looks up character 4.
        int li = std::max(0, tf.getLineIndexOfChar(caret < tf.length() ? caret : std::max(0, caret - 1)));
        li = std::clamp(li, first, std::max(first, last));
        const auto& line = layout.lines[static_cast<std::size_t>(li)];
        double x = caret < tf.length() ? layout.charX[static_cast<std::size_t>(caret)] : line.x + line.width;
        if (caret == tf.length() && caret > 0 && (units.back() == u'\n' || units.back() == u'\r'))
            x = line.x;
        double y = box.y + line.y - top;
        setSource(cr, applyColors(tf.defaultTextFormat().color.value_or(0), 1, ct));
        cairo_rectangle(cr, box.x + x, y, 1, line.ascent + line.descent);
        cairo_fill(cr);
    }
    // Lifts the clip to the box, so the border's stroke is not cut by it.
    cairo_restore(cr);
    if (tf.border()) {
        setSource(cr, applyColors(tf.borderColor(), 1, ct));
        cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, std::max(0.0, box.width - 1), std::max(0.0, box.height - 1));
        cairo_save(cr);
        // Cairo has already transformed the path's points, so resetting the matrix alters only the
        // pen, whose width then counts in device pixels whatever the field's scale.
        cairo_identity_matrix(cr);
        cairo_set_line_width(cr, pixelScale);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

} // namespace brimble
