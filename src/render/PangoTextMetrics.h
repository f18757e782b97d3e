#pragma once

#include "runtime/text/TextMetricsProvider.h"

#include <map>
#include <string>
#include <utility>

namespace brimble {

// Text metrics from the game's fonts through Pango: the advance of each UTF-16 unit on its own
// (no kerning, unhinted) and the font's ascent and descent, in pixels at the format's size.
// Results are cached per font, size and style. The program installs it; tests keep the fake.
class PangoTextMetrics : public rt::TextMetricsProvider {
public:
    double advance(char16_t unit, const rt::TextFormat& format) override;
    FontMetrics metrics(const rt::TextFormat& format) override;

private:
    static std::string key(const rt::TextFormat& format);
    std::map<std::pair<std::string, char16_t>, double> _advances;
    std::map<std::string, FontMetrics> _metrics;
};

} // namespace brimble
