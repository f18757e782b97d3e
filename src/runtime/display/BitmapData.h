#pragma once

#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {

class DisplayObject;

// Pixels in memory, 32-bit ARGB, not premultiplied. Drawing a display object into it is the
// renderer's work: until one installs its draw handler, draw() leaves the pixels as they are.
class BitmapData {
public:
    // Throws rt::ArgumentError for a size outside 1..8191 per side or above 16,777,215 pixels.
    static std::shared_ptr<BitmapData> create(
        int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);

    int width() const { return _width; }
    int height() const { return _height; }
    bool transparent() const { return _transparent; }
    Rectangle rect() const { return {0, 0, double(_width), double(_height)}; }

    // Out of range reads give 0.
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t rgb);
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& r, std::uint32_t argb);
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint);
    std::shared_ptr<BitmapData> clone() const;
    // Frees the pixels; later use raises rt::ArgumentError as in the original.
    void dispose();
    void lock() { }
    void unlock() { }
    const std::vector<std::uint32_t>& pixels() const { return _pixels; }
    // Writable pixels: counts as a change.
    std::vector<std::uint32_t>& pixels()
    {
        ++_changeCount;
        return _pixels;
    }
    // Grows with every change of the pixels, so that whoever keeps a converted copy knows when it is
    // stale.
    std::uint64_t changeCount() const { return _changeCount; }

    // blendMode: how the source's pixels combine with these ("normal", "add", ...).
    using DrawHandler = std::function<void(BitmapData& target, const DisplayObject& source, const Matrix* matrix,
        const ColorTransform* colorTransform, const Rectangle* clipRect, bool smoothing, std::string_view blendMode)>;
    void draw(const DisplayObject& source, const Matrix* matrix = nullptr,
        const ColorTransform* colorTransform = nullptr, const Rectangle* clipRect = nullptr, bool smoothing = false,
        std::string_view blendMode = "normal");
    // Draws another bitmap through the matrix, source over; with smoothing its pixels are sampled
    // bilinearly, otherwise the nearest one is taken. Needs no renderer, so it works headless.
    void draw(const BitmapData& source, const Matrix* matrix = nullptr, const ColorTransform* colorTransform = nullptr,
        const Rectangle* clipRect = nullptr, bool smoothing = false);
    // The renderer's rasteriser; null removes it.
    static void setDrawHandler(DrawHandler handler);

private:
    BitmapData(int w, int h, bool transparent, std::uint32_t fill);
    void check() const;
    std::uint32_t normalise(std::uint32_t argb) const { return _transparent ? argb : (argb | 0xFF000000u); }
    int _width;
    int _height;
    bool _transparent;
    bool _disposed {false};
    std::uint64_t _changeCount {0};
    std::vector<std::uint32_t> _pixels;
};

} // namespace rt
