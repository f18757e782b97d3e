#include "render/LayerFilters.h"

#include "render/CairoHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <variant>

namespace brimble::draw {

namespace {

// Planes of floats the filters work in, kept from one filter to the next: a layer the size of
// the screen is millions of them, and memory new to the process costs a fault per page.
std::vector<float>& scratchPlane(int which, std::size_t size)
{
    static thread_local std::vector<float> planes[5];
    auto& plane = planes[which];
    plane.resize(size);
    return plane;
}

// A separable box blur of one float plane, `passes` times; radius in pixels. Each line is summed
// in the same order as a walk along it would, so that the rows' pass, which walks all the columns
// at once to read the plane in the order it is laid out, gives the same values bit for bit.
void boxBlur(std::vector<float>& plane, int w, int h, int rx, int ry, int passes)
{
    std::vector<float> line(static_cast<std::size_t>(w));
    auto horizontal = [&](int r) {
        if (r <= 0)
            return;
        const float scale = 1.0f / float(2 * r + 1);
        for (int k = 0; k < h; ++k) {
            float* p = plane.data() + static_cast<std::ptrdiff_t>(k) * w;
            std::copy(p, p + w, line.begin());
            float sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += (i >= 0 && i < w) ? line[static_cast<std::size_t>(i)] : 0;
            for (int i = 0; i < w; ++i) {
                p[i] = sum * scale;
                int out = i - r, in = i + r + 1;
                if (out >= 0)
                    sum -= line[static_cast<std::size_t>(out)];
                if (in < w)
                    sum += line[static_cast<std::size_t>(in)];
            }
        }
    };
    std::vector<float>& source = scratchPlane(4, plane.size());
    std::vector<float> sums(static_cast<std::size_t>(w));
    auto vertical = [&](int r) {
        if (r <= 0)
            return;
        const float scale = 1.0f / float(2 * r + 1);
        std::copy(plane.begin(), plane.end(), source.begin());
        auto row = [&](int y) { return source.data() + static_cast<std::ptrdiff_t>(y) * w; };
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int i = -r; i <= r; ++i) {
            if (i < 0 || i >= h)
                continue;
            const float* in = row(i);
            for (int x = 0; x < w; ++x)
                sums[static_cast<std::size_t>(x)] += in[x];
        }
        for (int i = 0; i < h; ++i) {
            float* p = plane.data() + static_cast<std::ptrdiff_t>(i) * w;
            for (int x = 0; x < w; ++x)
                p[x] = sums[static_cast<std::size_t>(x)] * scale;
            const int out = i - r, in = i + r + 1;
            if (out >= 0) {
                const float* o = row(out);
                for (int x = 0; x < w; ++x)
                    sums[static_cast<std::size_t>(x)] -= o[x];
            }
            if (in < h) {
                const float* n = row(in);
                for (int x = 0; x < w; ++x)
                    sums[static_cast<std::size_t>(x)] += n[x];
            }
        }
    };
    for (int p = 0; p < std::max(1, passes); ++p) {
        horizontal(rx);
        vertical(ry);
    }
}

int blurRadius(double blur, double scale) { return std::max(0, static_cast<int>(std::floor(blur * scale / 2))); }

// A premultiplied ARGB image for filters: the pixels of the surface the object was drawn into,
// filtered where they lie (a Cairo image's rows of 32-bit pixels follow each other unpadded).
struct Layer {
    int w { 0 }, h { 0 };
    std::span<std::uint32_t> px;
    std::uint32_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
};



// Glow and drop shadow share this: a coloured, blurred copy of the layer's alpha, outside or
// inside its shape, with or without the object itself.
void shade(Layer& layer, std::uint32_t color, double alpha, int rx, int ry, int quality, double strength, bool inner,
    bool knockout, bool hideObject, int dx, int dy)
{
    // The layer's alpha, moved by the shadow's offset.
    std::vector<float>& shifted = scratchPlane(0, layer.px.size());
    for (int y = 0; y < layer.h; ++y) {
        for (int x = 0; x < layer.w; ++x) {
            int sx = x - dx, sy = y - dy;
            float v = (sx >= 0 && sy >= 0 && sx < layer.w && sy < layer.h)
                ? float(layer.px[static_cast<std::size_t>(sy * layer.w + sx)] >> 24) / 255.0f
                : 0.0f;
            shifted[static_cast<std::size_t>(y * layer.w + x)] = v;
        }
    }
    boxBlur(shifted, layer.w, layer.h, rx, ry, quality);
    float cr = float((color >> 16) & 0xFF) / 255.0f, cg = float((color >> 8) & 0xFF) / 255.0f,
          cb = float(color & 0xFF) / 255.0f, fa = float(clamp01(alpha));
    float s = float(strength);
    // Over an opaque pixel, the object over its glow is the object as it was.
    const bool over = !inner && !knockout && !hideObject;
    for (std::size_t i = 0; i < layer.px.size(); ++i) {
        if (over && (layer.px[i] >> 24) == 0xFF)
            continue;
        float sa, sr, sg, sb;
        unpack(layer.px[i], sa, sr, sg, sb);
        float g;
        if (inner)
            g = std::clamp((1.0f - shifted[i]) * s, 0.0f, 1.0f) * sa * fa;
        else
            g = std::clamp(shifted[i] * s, 0.0f, 1.0f) * fa;
        float oa, or_, og, ob;
        if (inner) {
            // Atop the object: the colour inside its shape.
            if (knockout || hideObject) {
                oa = g, or_ = cr * g, og = cg * g, ob = cb * g;
            } else {
                oa = sa, or_ = sr * (1 - g) + cr * g, og = sg * (1 - g) + cg * g, ob = sb * (1 - g) + cb * g;
            }
        } else if (knockout) {
            float k = g * (1 - sa);
            oa = k, or_ = cr * k, og = cg * k, ob = cb * k;
        } else if (hideObject) {
            oa = g, or_ = cr * g, og = cg * g, ob = cb * g;
        } else {
            // The object over its glow.
            oa = sa + g * (1 - sa), or_ = sr + cr * g * (1 - sa), og = sg + cg * g * (1 - sa),
            ob = sb + cb * g * (1 - sa);
        }
        layer.px[i] = pack(oa, or_, og, ob);
    }
}

void blurAll(Layer& layer, int rx, int ry, int quality)
{
    std::vector<float>& a = scratchPlane(0, layer.px.size());
    std::vector<float>& r = scratchPlane(1, layer.px.size());
    std::vector<float>& g = scratchPlane(2, layer.px.size());
    std::vector<float>& b = scratchPlane(3, layer.px.size());
    for (std::size_t i = 0; i < layer.px.size(); ++i)
        unpack(layer.px[i], a[i], r[i], g[i], b[i]);
    for (auto* p : { &a, &r, &g, &b })
        boxBlur(*p, layer.w, layer.h, rx, ry, quality);
    for (std::size_t i = 0; i < layer.px.size(); ++i)
        layer.px[i] = pack(a[i], std::min(r[i], a[i]), std::min(g[i], a[i]), std::min(b[i], a[i]));
}

void colorMatrix(Layer& layer, const std::array<double, 20>& m)
{
    for (auto& p : layer.px) {
        float a, r, g, b;
        unpack(p, a, r, g, b);
        double R = 0, G = 0, B = 0, A = a;
        if (a > 0)
            R = r / a * 255, G = g / a * 255, B = b / a * 255;
        A *= 255;
        auto row = [&](int k) {
            return std::clamp(m[static_cast<std::size_t>(k)] * R + m[static_cast<std::size_t>(k) + 1] * G
                    + m[static_cast<std::size_t>(k) + 2] * B + m[static_cast<std::size_t>(k) + 3] * A
                    + m[static_cast<std::size_t>(k) + 4],
                       0.0, 255.0)
                / 255.0;
        };
        double nr = row(0), ng = row(5), nb = row(10), na = row(15);
        p = pack(float(na), float(nr * na), float(ng * na), float(nb * na));
    }
}

} // namespace

double filterMargin(const std::vector<rt::BitmapFilter>& filters, double pixelScale)
{
    double margin = 2;
    for (const auto& f : filters) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, rt::DropShadowFilter>)
                    margin += (std::max(v.blurX, v.blurY) * std::max(1, v.quality) + std::abs(v.distance)) * pixelScale;
                else if constexpr (!std::is_same_v<T, rt::ColorMatrixFilter>)
                    margin += std::max(v.blurX, v.blurY) * std::max(1, v.quality) * pixelScale;
            },
            f);
    }
    return margin;
}


void applyFilters(std::span<std::uint32_t> pixels, int width, int height, const std::vector<rt::BitmapFilter>& filters,
    double pixelScale)
{
    Layer layer { width, height, pixels };
    for (const auto& f : filters) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, rt::GlowFilter>) {
                    shade(layer, v.color, v.alpha, blurRadius(v.blurX, pixelScale), blurRadius(v.blurY, pixelScale),
                        v.quality, v.strength, v.inner, v.knockout, false, 0, 0);
                } else if constexpr (std::is_same_v<T, rt::DropShadowFilter>) {
                    double rad = v.angle * M_PI / 180;
                    int dx = int(std::lround(std::cos(rad) * v.distance * pixelScale));
                    int dy = int(std::lround(std::sin(rad) * v.distance * pixelScale));
                    shade(layer, v.color, v.alpha, blurRadius(v.blurX, pixelScale), blurRadius(v.blurY, pixelScale),
                        v.quality, v.strength, v.inner, v.knockout, v.hideObject, dx, dy);
                } else if constexpr (std::is_same_v<T, rt::BlurFilter>) {
                    blurAll(layer, blurRadius(v.blurX, pixelScale), blurRadius(v.blurY, pixelScale), v.quality);
                } else {
                    colorMatrix(layer, v.matrix);
                }
            },
            f);
    }
}

} // namespace brimble::draw
