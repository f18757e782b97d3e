#include "render/PangoTextMetrics.h"

#include "render/FontRegistry.h"

#include "runtime/text/TextLanguage.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

namespace brimble {

std::string PangoTextMetrics::key(const rt::TextFormat& format)
{
    // The language too: it chooses among the fonts that hold a character, and so its advance.
    return format.font.value_or("") + '\n' + std::to_string(format.size.value_or(12))
        + (format.bold.value_or(false) ? "b" : "") + (format.italic.value_or(false) ? "i" : "") + '\n'
        + rt::TextLanguage::current();
}

double PangoTextMetrics::advance(char16_t unit, const rt::TextFormat& format)
{
    double spacing = format.letterSpacing.value_or(0);
    // The second half of a surrogate pair takes no room: the first carries the character's.
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return 0;
    auto k = std::make_pair(key(format), unit);
    auto it = _advances.find(k);
    if (it != _advances.end())
        return it->second + spacing;
    char32_t cp = (unit >= 0xD800 && unit <= 0xDBFF) ? 0xFFFD : unit;
    char utf8[4];
    int n = g_unichar_to_utf8(static_cast<gunichar>(cp), utf8);
    FontRegistry& fonts = FontRegistry::instance();
    PangoLayout* layout = pango_layout_new(fonts.context());
    pango_layout_set_font_description(layout, fonts.describe(format));
    pango_layout_set_text(layout, utf8, n);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    double width = double(logical.width) / PANGO_SCALE;
    _advances.emplace(k, width);
    return width + spacing;
}

PangoLayout* PangoTextMetrics::newRunLayout()
{
    PangoLayout* layout = pango_layout_new(FontRegistry::instance().context());
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0"));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    return layout;
}

rt::TextMetricsProvider::RunShape PangoTextMetrics::shapeRun(std::u16string_view run, const rt::TextFormat& format)
{
    auto k = std::make_pair(key(format), std::u16string(run));
    auto it = _runs.find(k);
    if (it != _runs.end())
        return it->second;
    // The run as UTF-8, and the unit each character starts at; a lone surrogate reads as U+FFFD.
    std::string utf8;
    std::vector<std::size_t> unitOf;
    for (std::size_t i = 0; i < run.size(); ++i) {
        char32_t cp = run[i];
        unitOf.push_back(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < run.size() && run[i + 1] >= 0xDC00 && run[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (run[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        char bytes[6];
        utf8.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(cp), bytes)));
    }
    // Each character's share of its cluster and where Pango put it: a right-to-left item's first
    // character stands at its right.
    std::vector<double> width(run.size(), 0), pangoLeft(run.size(), 0);
    PangoLayout* layout = newRunLayout();
    // A run is one line: a separator inside it is a character to measure, not a new paragraph.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_font_description(layout, FontRegistry::instance().describe(format));
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* item = pango_layout_iter_get_run_readonly(iter);
        if (!item)
            continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        int chars = item->item->num_chars;
        std::vector<int> widths(static_cast<std::size_t>(chars), 0);
        pango_glyph_item_get_logical_widths(item, utf8.data(), widths.data());
        const bool rtl = item->item->analysis.level % 2 == 1;
        glong first = g_utf8_pointer_to_offset(utf8.data(), utf8.data() + item->item->offset);
        int before = 0;
        for (int c = 0; c < chars; ++c) {
            std::size_t index = static_cast<std::size_t>(first + c);
            if (index >= unitOf.size())
                break;
            int w = widths[static_cast<std::size_t>(c)];
            int left = rtl ? logical.width - before - w : before;
            before += w;
            width[unitOf[index]] = double(w) / PANGO_SCALE;
            pangoLeft[unitOf[index]] = double(logical.x + left) / PANGO_SCALE;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);

    // Letter spacing follows every character as the single advances have it, so the units are
    // placed again in the order Pango drew them, each as wide as its share and its spacing.
    RunShape shape;
    double spacing = format.letterSpacing.value_or(0);
    shape.advances.assign(run.size(), 0);
    shape.lefts.assign(run.size(), 0);
    for (std::size_t i = 0; i < run.size(); ++i) {
        // The second half of a surrogate pair takes no room and stands where its first does.
        if (run[i] >= 0xDC00 && run[i] <= 0xDFFF && i > 0 && run[i - 1] >= 0xD800 && run[i - 1] <= 0xDBFF)
            pangoLeft[i] = pangoLeft[i - 1];
        else
            shape.advances[i] = width[i] + spacing;
    }
    std::vector<std::size_t> order(run.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pangoLeft[a] < pangoLeft[b]; });
    double x = 0;
    for (std::size_t i : order) {
        shape.lefts[i] = x;
        x += shape.advances[i];
    }
    // Names and messages come back frame after frame; the table is dropped whole once it grows large.
    if (_runs.size() > 4096)
        _runs.clear();
    _runs.emplace(std::move(k), shape);
    return shape;
}

rt::TextMetricsProvider::FontMetrics PangoTextMetrics::metrics(const rt::TextFormat& format)
{
    std::string k = key(format);
    auto it = _metrics.find(k);
    if (it != _metrics.end())
        return it->second;
    FontRegistry& fonts = FontRegistry::instance();
    // A line's height stays the font's whatever the text language: the language's own sample text
    // would bring the metrics of its fallback font into every line, Latin ones included.
    PangoFontMetrics* m
        = pango_context_get_metrics(fonts.context(), fonts.describe(format), pango_language_get_default());
    FontMetrics result {double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE,
        double(pango_font_metrics_get_descent(m)) / PANGO_SCALE};
    pango_font_metrics_unref(m);
    _metrics.emplace(k, result);
    return result;
}

} // namespace brimble
