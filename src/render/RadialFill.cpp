#include "render/RadialFill.h"

#include "render/Bands.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Steps of the colour table along the radius: a step moves a channel by at most a quarter of a
// level even across the whole range of 255, so that the table's rounding is the library's.
constexpr int Steps = 1024;
// Rows a band takes at least: fewer are not worth a thread's wake-up.
constexpr int BandRows = 128;

std::uint32_t channel(double v)
{
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// The colour at each step of the radius, padded before the first stop and after the last.
std::vector<std::uint32_t> colourTable(const std::vector<RadialFill::Stop>& stops)
{
    std::vector<std::uint32_t> table(Steps + 1);
    std::size_t next = 0;
    for (int i = 0; i <= Steps; ++i) {
        const double t = double(i) / Steps;
        while (next < stops.size() && stops[next].offset < t)
            ++next;
        RadialFill::Stop c;
        if (next == 0) {
            c = stops.front();
        } else if (next == stops.size()) {
            c = stops.back();
        } else {
            const auto& a = stops[next - 1];
            const auto& b = stops[next];
            const double span = b.offset - a.offset;
            const double f = span > 0 ? (t - a.offset) / span : 1;
            c = {t, a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
        }
        table[std::size_t(i)] = 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
    }
    return table;
}

// Rows [first, end) of the surface, whose pixel (0, 0) is the device's (x0, y0). Apart from the
// band that calls it, with nothing but its arguments to read, so that its loops stay wide.
void fillRows(const std::uint32_t* table, const cairo_matrix_t& toUnit, int x0, int y0, int width, unsigned char* base,
    int stride, int first, int end)
{
    // In steps of the table, so that a pixel's step is its distance rounded.
    const float xx = float(toUnit.xx * Steps), yx = float(toUnit.yx * Steps);
    std::vector<int> steps(static_cast<std::size_t>(width));
    int* step = steps.data();
    for (int y = first; y < end; ++y) {
        // Each pixel's colour is the one at its centre.
        const double cx = x0 + 0.5, cy = y0 + y + 0.5;
        const float u0 = float((toUnit.xx * cx + toUnit.xy * cy + toUnit.x0) * Steps);
        const float v0 = float((toUnit.yx * cx + toUnit.yy * cy + toUnit.y0) * Steps);
        // Apart from the table's look-ups, so that the square roots go several at a time.
        for (int x = 0; x < width; ++x) {
            const float u = u0 + xx * float(x), v = v0 + yx * float(x);
            step[x] = int(std::min(std::sqrt(u * u + v * v) + 0.5f, float(Steps)));
        }
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = table[std::size_t(step[x])];
    }
}

} // namespace

cairo_surface_t* RadialFill::draw(
    const std::vector<Stop>& stops, const cairo_matrix_t& toUnit, int x0, int y0, int width, int height)
{
    if (stops.empty() || width <= 0 || height <= 0 || double(width) * height > 16777216.0)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    drawInto(stops, toUnit, x0, y0, width, height, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s));
    cairo_surface_mark_dirty(s);
    return s;
}

void RadialFill::drawInto(const std::vector<Stop>& stops, const cairo_matrix_t& toUnit, int x0, int y0, int width,
    int height, unsigned char* pixels, int stride)
{
    if (stops.empty() || width <= 0 || height <= 0 || !pixels)
        return;
    const std::vector<std::uint32_t> table = colourTable(stops);
    // A backdrop across the largest stage is millions of pixels: its rows in bands side by side.
    Bands::run(height, BandRows,
        [&](int first, int end) { fillRows(table.data(), toUnit, x0, y0, width, pixels, stride, first, end); });
}

} // namespace brimble
