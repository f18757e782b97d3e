/*
 * Keeps pixels in one row-by-row vector, with (x, y) at y * width + x, and implements reading,
 * filling, copying and drawing on it. setPixel, fillRect and copyPixels all write through
 * setPixel32, which drops points out of range, applies the alpha rule and raises the change count.
 * Drawing a bitmap composites straight into the vector, while drawing a display object goes to a
 * handler shared by all bitmaps. After dispose() these operations throw, because each reaches
 * check() first.
 */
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
} // namespace

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent, std::uint32_t fillColor)
{
    // Both limits matter: 4096 x 4096 passes the side test but is 16,777,216 pixels, one too many.
    if (width < 1 || height < 1 || width > 8191 || height > 8191 || std::int64_t(width) * height > 16777215)
        throw ArgumentError("Error #2015: Invalid BitmapData.", 2015);
    return std::shared_ptr<BitmapData>(new BitmapData(width, height, transparent, fillColor));
}

BitmapData::BitmapData(int w, int h, bool transparent, std::uint32_t fill)
    : _width(w)
    , _height(h)
    , _transparent(transparent)
{
    // An opaque bitmap forces alpha to FF, so a fill of 0x00123456 is stored as 0xFF123456.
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
    // Keeps the pixel's present alpha. Out of range this reads 0 and the write below is dropped.
    std::uint32_t a = getPixel32(x, y) & 0xFF000000u;
    setPixel32(x, y, a | (rgb & 0xFFFFFF));
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb)
{
    check();
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    // Counted after the range test, so an ignored write does not make a converted copy stale.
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
    // Rounds outwards, so partly covered pixels are filled whole: x 0.5 with width 1 fills columns
    // 0 and 1.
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
    // What clipping cut off the left or top shifts the destination too: a source x of -2 clipped
    // to 0 with destination x 5 starts at 7.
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
    // The fill is overwritten at once. The copy's change count starts again at 0.
    auto b = std::shared_ptr<BitmapData>(new BitmapData(_width, _height, _transparent, 0));
    b->_pixels = _pixels;
    return b;
}

void BitmapData::dispose()
{
    _disposed = true;
    // Disposal counts as a change, so holders of a converted copy notice it. Width and height stay
    // readable.
    ++_changeCount;
    _pixels.clear();
    _pixels.shrink_to_fit();
}

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
    const Rectangle* clipRect, bool smoothing, std::string_view blendMode)
{
    check();
    // With no handler installed the change count stays as it was, like the pixels.
    if (handler()) {
        ++_changeCount;
        handler()(*this, source, matrix, colorTransform, clipRect, smoothing, blendMode);
    }
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
    const Rectangle* clipRect, bool smoothing)
{
    check();
    source.check();
    const Matrix m = matrix ? *matrix : Matrix();
    Matrix inverse = m;
    inverse.invert();
    Rectangle area = m.transformRect(source.rect()).intersection(rect());
    if (clipRect)
        area = area.intersection(*clipRect);
    // A zero determinant flattens the source to a line or point and has no inverse, so the inverse
    // is not used before this test.
    if (area.isEmpty() || (m.a * m.d - m.b * m.c) == 0)
        return;
    const int x0 = toInt32(std::floor(area.x)), y0 = toInt32(std::floor(area.y));
    const int x1 = toInt32(std::ceil(area.right())), y1 = toInt32(std::ceil(area.bottom()));
    const int sw = source._width, sh = source._height;
    // A bitmap drawn into itself reads the pixels as they were before.
    std::vector<std::uint32_t> before;
    if (&source == this)
        before = _pixels;
    const std::vector<std::uint32_t>& from = &source == this ? before : source._pixels;
    // Blending works on premultiplied channels, so that a transparent neighbour lends no colour.
    auto premultiplied = [&from, sw](int x, int y, double out[4]) {
        const std::uint32_t p
            = from[static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x)];
        const double a = double(p >> 24) / 255.0;
        out[0] = a;
        out[1] = double((p >> 16) & 0xFF) * a;
        out[2] = double((p >> 8) & 0xFF) * a;
        out[3] = double(p & 0xFF) * a;
    };
    ++_changeCount;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Walks target pixels and maps each centre back into the source, so enlarging leaves
            // no holes. At half scale, target x 0 has its centre at 0.5 and reads source x 1.0.
            const Point at = inverse.transformPoint({x + 0.5, y + 0.5});
            if (at.x < 0 || at.y < 0 || at.x >= sw || at.y >= sh)
                continue;
            double s[4] = {0, 0, 0, 0};
            if (smoothing) {
                // Subtracting 0.5 turns a position into an index between pixel centres, and
                // clamping repeats the edge pixels. In a source 4 wide, 2.0 becomes 1.5, which
                // mixes columns 1 and 2 equally.
                const double fx = std::clamp(at.x - 0.5, 0.0, double(sw - 1));
                const double fy = std::clamp(at.y - 0.5, 0.0, double(sh - 1));
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                const int jx = std::min(ix + 1, sw - 1), jy = std::min(iy + 1, sh - 1);
                const double tx = fx - ix, ty = fy - iy;
                double c00[4], c10[4], c01[4], c11[4];
                premultiplied(ix, iy, c00);
                premultiplied(jx, iy, c10);
                premultiplied(ix, jy, c01);
                premultiplied(jx, jy, c11);
                for (int k = 0; k < 4; ++k)
                    s[k] = (c00[k] * (1 - tx) + c10[k] * tx) * (1 - ty) + (c01[k] * (1 - tx) + c11[k] * tx) * ty;
            } else {
                premultiplied(static_cast<int>(at.x), static_cast<int>(at.y), s);
            }
            double alpha = s[0];
            // Divides alpha back out, since the colour transform and the blend below take plain
            // channels; zero alpha gives black instead of a division by zero.
            double rgb[3] = {alpha > 0 ? s[1] / alpha : 0, alpha > 0 ? s[2] / alpha : 0, alpha > 0 ? s[3] / alpha : 0};
            if (colorTransform) {
                // Alpha runs 0..1 here but colours 0..255, hence only the alpha offset is divided
                // by 255.
                alpha = std::clamp(
                    alpha * colorTransform->alphaMultiplier + colorTransform->alphaOffset / 255.0, 0.0, 1.0);
                rgb[0] = std::clamp(rgb[0] * colorTransform->redMultiplier + colorTransform->redOffset, 0.0, 255.0);
                rgb[1] = std::clamp(rgb[1] * colorTransform->greenMultiplier + colorTransform->greenOffset, 0.0, 255.0);
                rgb[2] = std::clamp(rgb[2] * colorTransform->blueMultiplier + colorTransform->blueOffset, 0.0, 255.0);
            }
            // Past this test alpha is above 0, so outA is too and can safely divide below.
            if (alpha <= 0)
                continue;
            std::uint32_t& target
                = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
            const double da = _transparent ? double(target >> 24) / 255.0 : 1.0;
            const double outA = alpha + da * (1 - alpha);
            const double dst[3] = {double((target >> 16) & 0xFF), double((target >> 8) & 0xFF), double(target & 0xFF)};
            std::uint32_t result = static_cast<std::uint32_t>(std::lround(outA * 255.0)) << 24;
            for (int k = 0; k < 3; ++k) {
                // Source over: each colour is weighted by its alpha, then divided by the joint
                // alpha. 0x80FF0000 over 0xFF0000FF gives outA 1, red 128 and blue 127, stored as
                // 0xFF80007F.
                const double c = (rgb[k] * alpha + dst[k] * da * (1 - alpha)) / outA;
                result |= static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 255.0))) << (16 - 8 * k);
            }
            target = normalise(result);
        }
    }
}

void BitmapData::setDrawHandler(DrawHandler h)
{
    // Replaces the handler for every bitmap at once, as it is not kept per instance.
    handler() = std::move(h);
}

} // namespace rt
