#include "runtime/display/BitmapData.h"

#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
BitmapData::DrawHandler& handler()
{
    static BitmapData::DrawHandler h;
    return h;
}
}

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent, std::uint32_t fillColor)
{
    if (width < 1 || height < 1 || width > 8191 || height > 8191 || std::int64_t(width) * height > 16777215)
        throw ArgumentError("Error #2015: Invalid BitmapData.", 2015);
    return std::shared_ptr<BitmapData>(new BitmapData(width, height, transparent, fillColor));
}

BitmapData::BitmapData(int w, int h, bool transparent, std::uint32_t fill)
    : _width(w), _height(h), _transparent(transparent)
{
    _pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), normalise(fill));
}

void BitmapData::check() const
{
    if (_disposed)
        throw ArgumentError("Error #2015: Invalid BitmapData.", 2015);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const
{
    check();
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return 0;
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb)
{
    std::uint32_t a = getPixel32(x, y) & 0xFF000000u;
    setPixel32(x, y, a | (rgb & 0xFFFFFF));
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb)
{
    check();
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    ++_changeCount;
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)]
        = normalise(argb);
}

void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb)
{
    check();
    Rectangle c = r.intersection(rect());
    if (c.isEmpty())
        return;
    int x0 = toInt32(std::floor(c.x)), y0 = toInt32(std::floor(c.y));
    int x1 = toInt32(std::ceil(c.right())), y1 = toInt32(std::ceil(c.bottom()));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            setPixel32(x, y, argb);
    }
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint)
{
    check();
    source.check();
    Rectangle s = sourceRect.intersection(source.rect());
    if (s.isEmpty())
        return;
    int sx0 = toInt32(std::floor(s.x)), sy0 = toInt32(std::floor(s.y));
    int w = toInt32(std::ceil(s.right())) - sx0, h = toInt32(std::ceil(s.bottom())) - sy0;
    int dx = toInt32(std::floor(destPoint.x + (s.x - sourceRect.x)));
    int dy = toInt32(std::floor(destPoint.y + (s.y - sourceRect.y)));
    // Copy through a buffer so a copy within one bitmap reads the old pixels.
    std::vector<std::uint32_t> buf;
    buf.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            buf.push_back(source.getPixel32(sx0 + x, sy0 + y));
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            setPixel32(dx + x, dy + y, buf[static_cast<std::size_t>(y * w + x)]);
    }
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    check();
    auto b = std::shared_ptr<BitmapData>(new BitmapData(_width, _height, _transparent, 0));
    b->_pixels = _pixels;
    return b;
}

void BitmapData::dispose()
{
    _disposed = true;
    ++_changeCount;
    _pixels.clear();
    _pixels.shrink_to_fit();
}

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
    const Rectangle* clipRect, bool smoothing, std::string_view blendMode)
{
    check();
    if (handler()) {
        ++_changeCount;
        handler()(*this, source, matrix, colorTransform, clipRect, smoothing, blendMode);
    }
}

void BitmapData::setDrawHandler(DrawHandler h) { handler() = std::move(h); }

} // namespace rt
