/*
 * Keeps one process-wide provider of text measurements, with a per-unit fallback for shaping runs
 * and the fixed arithmetic of the fake. Callers reach the provider through current(), which
 * creates the fake on first use; install() swaps it, so a reference taken earlier must not be kept
 * across an install.
 */
#include "runtime/text/TextMetricsProvider.h"

namespace rt {

namespace {
std::shared_ptr<TextMetricsProvider>& slot()
{
    static std::shared_ptr<TextMetricsProvider> provider = std::make_shared<FakeTextMetrics>();
    return provider;
}
} // namespace

TextMetricsProvider& TextMetricsProvider::current()
{
    return *slot();
}

void TextMetricsProvider::install(std::shared_ptr<TextMetricsProvider> provider)
{
    slot() = provider ? std::move(provider) : std::make_shared<FakeTextMetrics>();
}

// Each left edge is the sum of the advances before it: three units of 7 give lefts 0, 7 and 14. An
// empty run gives two empty vectors.
TextMetricsProvider::RunShape TextMetricsProvider::shapeRun(std::u16string_view run, const TextFormat& format)
{
    RunShape shape;
    shape.advances.reserve(run.size());
    shape.lefts.reserve(run.size());
    double x = 0;
    for (char16_t unit : run) {
        shape.lefts.push_back(x);
        shape.advances.push_back(advance(unit, format));
        x += shape.advances.back();
    }
    return shape;
}

double FakeTextMetrics::advance(char16_t, const TextFormat& f)
{
    return f.size.value_or(12) * 0.5 + f.letterSpacing.value_or(0);
}

TextMetricsProvider::FontMetrics FakeTextMetrics::metrics(const TextFormat& f)
{
    double size = f.size.value_or(12);
    return {size * 0.8, size * 0.2};
}

} // namespace rt
