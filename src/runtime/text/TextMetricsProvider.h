#pragma once

#include "runtime/text/TextFormat.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rt {

// Measures text for the layout of text fields. The application installs one backed by its font
// library; tests use FakeTextMetrics so that layouts are exact.
class TextMetricsProvider {
public:
    struct FontMetrics {
        double ascent {0};
        double descent {0};
    };
    virtual ~TextMetricsProvider() = default;
    // Advance width of one UTF-16 code unit in a fully resolved format.
    virtual double advance(char16_t unit, const TextFormat& format) = 0;
    virtual FontMetrics metrics(const TextFormat& format) = 0;

    // A run of units in one format, shaped whole as the font library shapes a run: joining
    // scripts take their joined forms, and a right-to-left run reads from its right. Per unit,
    // its share of the run's advance (letterSpacing included) and its left edge from the run's
    // left as drawn. The default measures each unit on its own, left to right.
    struct RunShape {
        std::vector<double> advances;
        std::vector<double> lefts;
    };
    virtual RunShape shapeRun(std::u16string_view run, const TextFormat& format);

    // The provider in use; FakeTextMetrics until another is installed.
    static TextMetricsProvider& current();
    // Null restores the fake.
    static void install(std::shared_ptr<TextMetricsProvider> provider);
};

// The fixed metrics of tests, independent of any font file:
//   every code unit advances 0.5 x size, plus the format's letterSpacing;
//   ascent is 0.8 x size, descent 0.2 x size (so a line is size + leading high);
//   bold, italic and the font name change nothing.
class FakeTextMetrics : public TextMetricsProvider {
public:
    double advance(char16_t unit, const TextFormat& format) override;
    FontMetrics metrics(const TextFormat& format) override;
};

} // namespace rt
