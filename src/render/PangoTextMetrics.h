#pragma once

#include "runtime/text/TextMetricsProvider.h"

#include <map>
#include <string>
#include <utility>

using PangoLayout = struct _PangoLayout;

namespace brimble {

// Text metrics from the game's fonts through Pango: the advance of each UTF-16 unit on its own
// (no kerning, unhinted), the units of a run shaped whole, and the font's ascent and descent, in
// pixels at the format's size. Results are cached per font, size and style. The program installs
// it; tests keep the fake.
class PangoTextMetrics : public rt::TextMetricsProvider {
public:
    double advance(char16_t unit, const rt::TextFormat& format) override;
    FontMetrics metrics(const rt::TextFormat& format) override;
    RunShape shapeRun(std::u16string_view run, const rt::TextFormat& format) override;

    // A new layout over the game's fonts with kerning and ligatures off: the one setting in which
    // runs are both measured and drawn, so that what is drawn fills what was measured. The caller
    // owns it.
    static PangoLayout* newRunLayout();

private:
    static std::string key(const rt::TextFormat& format);
    std::map<std::pair<std::string, char16_t>, double> _advances;
    std::map<std::pair<std::string, std::u16string>, RunShape> _runs;
    std::map<std::string, FontMetrics> _metrics;
};

} // namespace brimble
