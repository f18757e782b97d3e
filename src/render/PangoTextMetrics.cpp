#include "render/PangoTextMetrics.h"

#include "render/FontRegistry.h"

#include <pango/pangocairo.h>

namespace brimble {

std::string PangoTextMetrics::key(const rt::TextFormat& format)
{
    return format.font.value_or("") + '\n' + std::to_string(format.size.value_or(12))
        + (format.bold.value_or(false) ? "b" : "") + (format.italic.value_or(false) ? "i" : "");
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

rt::TextMetricsProvider::FontMetrics PangoTextMetrics::metrics(const rt::TextFormat& format)
{
    std::string k = key(format);
    auto it = _metrics.find(k);
    if (it != _metrics.end())
        return it->second;
    FontRegistry& fonts = FontRegistry::instance();
    PangoFontMetrics* m = pango_context_get_metrics(fonts.context(), fonts.describe(format), nullptr);
    FontMetrics result {double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE,
        double(pango_font_metrics_get_descent(m)) / PANGO_SCALE};
    pango_font_metrics_unref(m);
    _metrics.emplace(k, result);
    return result;
}

} // namespace brimble
