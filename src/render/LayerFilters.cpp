#include "render/LayerFilters.h"

#include "render/Bands.h"
#include "render/CairoHelpers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <variant>

namespace brimble::draw {

namespace {

// Each byte as a fraction of 255, as the division gives it: a look-up costs less than the division.
const std::array<float, 256>& unitOfByte()
{
    static const std::array<float, 256> unit = [] {
        std::array<float, 256> t {};
        for (int v = 0; v < 256; ++v)
            t[static_cast<std::size_t>(v)] = float(v) / 255.0f;
        return t;
    }();
    return unit;
}

// Lines a band of a filter's work takes at least: a layer the size of the screen is cut into
// bands side by side, a small one is filtered on the calling thread.
constexpr int BandLines = 64;

// Planes of floats the filters work in, kept from one filter to the next: a layer the size of
// the screen is millions of them, and memory new to the process costs a fault per page.
std::vector<float>& scratchPlane(int which, std::size_t size)
{
    static thread_local std::vector<float> planes[6];
    auto& plane = planes[which];
    plane.resize(size);
    return plane;
}

// A box of radius r over one line of n values, as a walk along it sums them: the sum of the
// first box, then for each value the one leaving the box taken away and the one entering added.
// `Lines` lines at once, `stride` apart in `from`, each written `stride` apart in `to` (which may
// be `from`: each line is read ahead of where it is written, kept in `ahead`): the lines' sums
// do not wait for each other, so they overlap where one line's would wait for its own last sum.
template<int Lines> void boxLines(const float* from, float* to, std::ptrdiff_t stride, int n, int r, float* ahead)
{
    const float scale = 1.0f / float(2 * r + 1);
    // The values of each line as they were, before the line is written over.
    for (int k = 0; k < Lines; ++k)
        std::copy(from + k * stride, from + k * stride + n, ahead + static_cast<std::ptrdiff_t>(k) * n);
    float sum[Lines];
    for (int k = 0; k < Lines; ++k) {
        const float* line = ahead + static_cast<std::ptrdiff_t>(k) * n;
        float v = 0;
        for (int i = -r; i <= r; ++i)
            v += (i >= 0 && i < n) ? line[i] : 0;
        sum[k] = v;
    }
    // Each value of the line written before its sum moves on: the value leaving the box taken
    // away (none before the box has passed the line's start), then the one entering added (none
    // past its end). The stretches where neither is missing are the most of a line.
    auto step = [&](int i, bool leaves, bool enters) {
        for (int k = 0; k < Lines; ++k) {
            const float* line = ahead + static_cast<std::ptrdiff_t>(k) * n;
            to[k * stride + i] = sum[k] * scale;
            if (leaves)
                sum[k] -= line[i - r];
            if (enters)
                sum[k] += line[i + r + 1];
        }
    };
    int i = 0;
    for (; i < n && (i - r < 0 || i + r + 1 >= n); ++i)
        step(i, i - r >= 0, i + r + 1 < n);
    for (; i + r + 1 < n; ++i)
        step(i, true, true);
    for (; i < n; ++i)
        step(i, i - r >= 0, i + r + 1 < n);
}

// Rows [first, end) of a plane w wide, each blurred along itself with radius r.
void boxRows(float* plane, int w, int r, int first, int end)
{
    constexpr int Rows = 8;
    std::vector<float>& ahead = scratchPlane(4, static_cast<std::size_t>(w) * Rows);
    int k = first;
    for (; k + Rows <= end; k += Rows) {
        float* rows = plane + static_cast<std::ptrdiff_t>(k) * w;
        boxLines<Rows>(rows, rows, w, w, r, ahead.data());
    }
    for (; k < end; ++k) {
        float* row = plane + static_cast<std::ptrdiff_t>(k) * w;
        boxLines<1>(row, row, w, w, r, ahead.data());
    }
}

// Columns [c0, c1) of a plane w wide and h high, each blurred down itself with radius r: all of
// them at once, row by row. Row y is written once rows up to y + r are summed; the rows it takes
// away later, up to r + 1 above the one written, are kept as they were in a ring of rows. Each
// column's sums run as a walk down it alone would.
void boxColumns(float* plane, int w, int h, int r, int c0, int c1)
{
    const float scale = 1.0f / float(2 * r + 1);
    const int ring = r + 1;
    const int n = c1 - c0;
    float* ahead = scratchPlane(4, static_cast<std::size_t>(ring) * static_cast<std::size_t>(n)).data();
    float* sums = scratchPlane(5, static_cast<std::size_t>(n)).data();
    auto kept = [&](int y) { return ahead + static_cast<std::ptrdiff_t>(y % ring) * n; };
    auto row = [&](int y) { return plane + static_cast<std::ptrdiff_t>(y) * w + c0; };
    std::fill(sums, sums + n, 0.0f);
    for (int i = -r; i <= r; ++i) {
        if (i < 0 || i >= h)
            continue;
        const float* in = row(i);
        for (int x = 0; x < n; ++x)
            sums[x] += in[x];
    }
    for (int i = 0; i < h; ++i) {
        float* p = row(i);
        float* keep = kept(i);
        std::copy(p, p + n, keep);
        for (int x = 0; x < n; ++x)
            p[x] = sums[x] * scale;
        const int out = i - r, in = i + r + 1;
        if (out >= 0) {
            const float* o = kept(out);
            for (int x = 0; x < n; ++x)
                sums[x] -= o[x];
        }
        if (in < h) {
            const float* next = row(in);
            for (int x = 0; x < n; ++x)
                sums[x] += next[x];
        }
    }
}

// A separable box blur of one float plane, `passes` times; radius in pixels. Each line is summed
// in the same order as a walk along it would, so that the rows' pass, which walks all the columns
// at once to read the plane in the order it is laid out, gives the same values bit for bit. The
// lines of each pass in bands side by side, each band with lines of its own to read ahead into.
void boxBlur(std::vector<float>& plane, int w, int h, int rx, int ry, int passes)
{
    float* data = plane.data();
    for (int p = 0; p < std::max(1, passes); ++p) {
        if (rx > 0)
            Bands::run(h, BandLines, [=](int first, int end) { boxRows(data, w, rx, first, end); });
        if (ry > 0)
            Bands::run(w, BandLines, [=](int c0, int c1) { boxColumns(data, w, h, ry, c0, c1); });
    }
}

// `work(first, end)` over the layer's pixels, a band of whole rows at a time.
void byRows(int w, int h, const std::function<void(std::size_t first, std::size_t end)>& work)
{
    Bands::run(h, BandLines, [&](int y0, int y1) {
        work(static_cast<std::size_t>(y0) * static_cast<std::size_t>(w),
            static_cast<std::size_t>(y1) * static_cast<std::size_t>(w));
    });
}

int blurRadius(double blur, double scale)
{
    return std::max(0, static_cast<int>(std::floor(blur * scale / 2)));
}

// A premultiplied ARGB image for filters: the pixels of the surface the object was drawn into,
// filtered where they lie (a Cairo image's rows of 32-bit pixels follow each other unpadded).
struct Layer {
    int w {0}, h {0};
    std::span<std::uint32_t> px;
    std::uint32_t& at(int x, int y)
    {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
};

// A run of pixels along a row, [first, end); empty where first == end.
struct Span {
    int first {0}, end {0};
};

// The longest run of opaque pixels of each of the layer's rows.
std::vector<Span>& opaqueRunsOf(const Layer& layer)
{
    static std::vector<Span> runs;
    runs.assign(static_cast<std::size_t>(layer.h), Span {});
    Bands::run(layer.h, BandLines, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint32_t* row = layer.px.data() + static_cast<std::ptrdiff_t>(y) * layer.w;
            Span best;
            for (int x = 0; x < layer.w;) {
                if ((row[x] >> 24) != 0xFF) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < layer.w && (row[x] >> 24) == 0xFF)
                    ++x;
                if (x - start > best.end - best.first)
                    best = {start, x};
            }
            runs[static_cast<std::size_t>(y)] = best;
        }
    });
    return runs;
}

// Values of a plane kept only at the two ends of each row, [0, left) and [right, w), one row's
// after another's: a layer the size of the screen is millions of pixels, and pages it never
// needed cost a fault each.
struct RowEnds {
    std::vector<int> left, right;
    std::vector<std::size_t> start;
    std::vector<float> values;
    int w {0};

    void lay(int width, int height)
    {
        w = width;
        left.assign(static_cast<std::size_t>(height), width);
        right.assign(static_cast<std::size_t>(height), width);
        start.assign(static_cast<std::size_t>(height) + 1, 0);
    }
    void size()
    {
        for (std::size_t y = 0; y < left.size(); ++y)
            start[y + 1] = start[y] + static_cast<std::size_t>(left[y] + (w - right[y]));
        if (values.size() < start.back())
            values.resize(start.back());
    }
    float* leftOf(int y) { return values.data() + start[static_cast<std::size_t>(y)]; }
    // Its first value is the one at x = right.
    float* rightOf(int y) { return leftOf(y) + left[static_cast<std::size_t>(y)]; }
};

// A drop shadow or an outer glow drawn under an object with one pass of its blur, worked out only
// where it shows: under the object's pixels that are not opaque. A box blur's running sum walks
// unchanged across a run of ones once the box lies inside it (taking a one away and adding one
// back gives the same float, which is checked, not assumed), so along each row the walk jumps
// over the inside of the row's opaque run and its boxes there all hold that one sum; the columns
// then read those rows' values from that one sum. Every value the shading reads comes out of the
// same sums in the same order as the walk over the whole layer; false, with the layer untouched,
// where a sum would not hold.
template<typename ShadeAt>
bool shadeOutside(Layer& layer, const std::vector<Span>& opaque, const ShadeAt& shadeAt, int rx, int ry, int dx, int dy)
{
    const int w = layer.w, h = layer.h;
    // The moved alpha and the rows' sums at the rows' ends, then the columns' sums outside the
    // opaque runs.
    static RowEnds moved, rows, blurred;
    // Where each row's sums all hold the one sum of the row, and that sum's value.
    static std::vector<Span> constant;
    static std::vector<float> held;
    const int x0 = std::clamp(dx, 0, w), x1 = std::clamp(w + dx, 0, w);
    moved.lay(w, h);
    blurred.lay(w, h);
    constant.assign(static_cast<std::size_t>(h), Span {w, w});
    held.assign(static_cast<std::size_t>(h), 0.0f);
    for (int y = 0; y < h; ++y) {
        const auto row = static_cast<std::size_t>(y);
        const int sy = y - dy;
        if (sy >= 0 && sy < h) {
            const Span& run = opaque[static_cast<std::size_t>(sy)];
            const int a = std::clamp(run.first + dx, x0, x1), b = std::clamp(run.end + dx, x0, x1);
            // Room for the walk up to the jump and after it, the sums' ends inside the kept ends.
            if (b - a >= 4 * rx + 2) {
                moved.left[row] = a + 2 * rx + 1;
                moved.right[row] = b - 2 * rx - 1;
                constant[row] = {a + rx, b - rx};
            }
        }
        blurred.left[row] = opaque[row].first;
        blurred.right[row] = opaque[row].end > opaque[row].first ? opaque[row].end : opaque[row].first;
    }
    moved.size();
    blurred.size();
    rows = moved;
    const std::array<float, 256>& unit = unitOfByte();
    std::atomic<bool> holds {true};
    Bands::run(h, BandLines, [&](int first, int end) {
        const float scale = 1.0f / float(2 * rx + 1);
        for (int y = first; y < end; ++y) {
            const auto row = static_cast<std::size_t>(y);
            const int sy = y - dy;
            const int lc = moved.left[row], rs = moved.right[row];
            float* inL = moved.leftOf(y);
            float* inR = moved.rightOf(y);
            float* outL = rows.leftOf(y);
            float* outR = rows.rightOf(y);
            // The moved alpha of [from, until) into `to`, which holds the row from `origin` on.
            auto fill = [&](float* to, int origin, int from, int until) {
                if (sy < 0 || sy >= h) {
                    std::fill(to + (from - origin), to + (until - origin), 0.0f);
                    return;
                }
                const std::uint32_t* src = layer.px.data() + static_cast<std::ptrdiff_t>(sy) * w;
                for (int x = from; x < until; ++x)
                    to[x - origin] = x >= x0 && x < x1 ? unit[src[x - dx] >> 24] : 0.0f;
            };
            fill(inL, 0, 0, lc);
            fill(inR, rs, rs, w);
            auto in = [&](int x) { return x < lc ? inL[x] : inR[x - rs]; };
            const Span c = constant[row];
            const bool jumps = c.first < w;
            float sum = 0;
            for (int i = -rx; i <= rx; ++i)
                sum += (i >= 0 && i < w) ? in(i) : 0;
            for (int i = 0; i < w; ++i) {
                if (jumps && i == c.first) {
                    float again = sum;
                    again -= 1.0f;
                    again += 1.0f;
                    if (again != sum) {
                        holds = false;
                        return;
                    }
                    held[row] = sum * scale;
                    i = c.end - 1;
                }
                if (i < lc)
                    outL[i] = sum * scale;
                else
                    outR[i - rs] = sum * scale;
                if (i - rx >= 0)
                    sum -= in(i - rx);
                if (i + rx + 1 < w)
                    sum += in(i + rx + 1);
            }
        }
    });
    if (!holds)
        return false;
    // The columns, all of a band at once row by row as boxColumns walks them, each row's values
    // inside its constant run read as its one sum.
    Bands::run(w, BandLines, [&](int c0, int c1) {
        const float scale = 1.0f / float(2 * ry + 1);
        const int n = c1 - c0;
        float* sums = scratchPlane(5, static_cast<std::size_t>(n)).data();
        std::fill(sums, sums + n, 0.0f);
        auto take = [&](int y, bool add) {
            const auto row = static_cast<std::size_t>(y);
            const Span& run = constant[row];
            const float one = held[row];
            const float* left = rows.leftOf(y);
            const float* right = rows.rightOf(y);
            const int rs = rows.right[row];
            const int a = std::clamp(run.first, c0, c1), b = std::clamp(run.end, c0, c1);
            if (add) {
                for (int x = c0; x < a; ++x)
                    sums[x - c0] += left[x];
                for (int x = a; x < b; ++x)
                    sums[x - c0] += one;
                for (int x = b; x < c1; ++x)
                    sums[x - c0] += right[x - rs];
            } else {
                for (int x = c0; x < a; ++x)
                    sums[x - c0] -= left[x];
                for (int x = a; x < b; ++x)
                    sums[x - c0] -= one;
                for (int x = b; x < c1; ++x)
                    sums[x - c0] -= right[x - rs];
            }
        };
        for (int i = -ry; i <= ry; ++i) {
            if (i >= 0 && i < h)
                take(i, true);
        }
        for (int i = 0; i < h; ++i) {
            // Written only where the shading reads it: outside the row's opaque run.
            const auto row = static_cast<std::size_t>(i);
            float* left = blurred.leftOf(i);
            float* right = blurred.rightOf(i);
            const int rs = blurred.right[row];
            const int a = std::clamp(blurred.left[row], c0, c1), b = std::clamp(rs, c0, c1);
            for (int x = c0; x < a; ++x)
                left[x] = sums[x - c0] * scale;
            for (int x = b; x < c1; ++x)
                right[x - rs] = sums[x - c0] * scale;
            if (i - ry >= 0)
                take(i - ry, false);
            if (i + ry + 1 < h)
                take(i + ry + 1, true);
        }
    });
    Bands::run(h, BandLines, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto row = static_cast<std::size_t>(y);
            const std::size_t at = row * static_cast<std::size_t>(w);
            const float* left = blurred.leftOf(y);
            const float* right = blurred.rightOf(y);
            for (int x = 0; x < blurred.left[row]; ++x)
                shadeAt(at + static_cast<std::size_t>(x), left[x]);
            const int rs = blurred.right[row];
            for (int x = rs; x < w; ++x)
                shadeAt(at + static_cast<std::size_t>(x), right[x - rs]);
        }
    });
    return true;
}

// Glow and drop shadow share this: a coloured, blurred copy of the layer's alpha, outside or
// inside its shape, with or without the object itself.
void shade(Layer& layer, std::uint32_t color, double alpha, int rx, int ry, int quality, double strength, bool inner,
    bool knockout, bool hideObject, int dx, int dy, bool whole)
{
    float cr = float((color >> 16) & 0xFF) / 255.0f, cg = float((color >> 8) & 0xFF) / 255.0f,
          cb = float(color & 0xFF) / 255.0f, fa = float(clamp01(alpha));
    float s = float(strength);
    // Over an opaque pixel, the object over its glow is the object as it was.
    const bool over = !inner && !knockout && !hideObject;
    auto shadeAt = [&](std::size_t i, float shifted) {
        if (over && (layer.px[i] >> 24) == 0xFF)
            return;
        // Nothing of the glow over the pixel: the object over it is the pixel as it was (each
        // channel unpacked and packed again is the same byte).
        if (over && !(std::clamp(shifted * s, 0.0f, 1.0f) * fa != 0.0f))
            return;
        float sa, sr, sg, sb;
        unpack(layer.px[i], sa, sr, sg, sb);
        float g;
        if (inner)
            g = std::clamp((1.0f - shifted) * s, 0.0f, 1.0f) * sa * fa;
        else
            g = std::clamp(shifted * s, 0.0f, 1.0f) * fa;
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
    };
    // An object mostly opaque (a panel, a list) hides the most of its shadow.
    if (!whole && over && quality <= 1 && rx > 0 && ry > 0) {
        std::vector<Span>& opaque = opaqueRunsOf(layer);
        std::size_t covered = 0;
        for (const Span& run : opaque)
            covered += static_cast<std::size_t>(run.end - run.first);
        if (2 * covered >= layer.px.size() && shadeOutside(layer, opaque, shadeAt, rx, ry, dx, dy))
            return;
    }
    // The layer's alpha, moved by the shadow's offset.
    std::vector<float>& shifted = scratchPlane(0, layer.px.size());
    const std::array<float, 256>& unit = unitOfByte();
    // Along a row, the pixels that come from inside the layer lie between x0 and x1.
    const int x0 = std::clamp(dx, 0, layer.w), x1 = std::clamp(layer.w + dx, 0, layer.w);
    Bands::run(layer.h, BandLines, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            float* out = shifted.data() + static_cast<std::ptrdiff_t>(y) * layer.w;
            const int sy = y - dy;
            if (sy < 0 || sy >= layer.h) {
                std::fill(out, out + layer.w, 0.0f);
                continue;
            }
            const std::uint32_t* in = layer.px.data() + static_cast<std::ptrdiff_t>(sy) * layer.w - dx;
            std::fill(out, out + x0, 0.0f);
            for (int x = x0; x < x1; ++x)
                out[x] = unit[in[x] >> 24];
            std::fill(out + x1, out + layer.w, 0.0f);
        }
    });
    boxBlur(shifted, layer.w, layer.h, rx, ry, quality);
    byRows(layer.w, layer.h, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i)
            shadeAt(i, shifted[i]);
    });
}

void blurAll(Layer& layer, int rx, int ry, int quality)
{
    std::vector<float>& a = scratchPlane(0, layer.px.size());
    std::vector<float>& r = scratchPlane(1, layer.px.size());
    std::vector<float>& g = scratchPlane(2, layer.px.size());
    std::vector<float>& b = scratchPlane(3, layer.px.size());
    byRows(layer.w, layer.h, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i)
            unpack(layer.px[i], a[i], r[i], g[i], b[i]);
    });
    for (auto* p : {&a, &r, &g, &b})
        boxBlur(*p, layer.w, layer.h, rx, ry, quality);
    byRows(layer.w, layer.h, [&](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i)
            layer.px[i] = pack(a[i], std::min(r[i], a[i]), std::min(g[i], a[i]), std::min(b[i], a[i]));
    });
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
    double pixelScale, bool whole)
{
    Layer layer {width, height, pixels};
    for (const auto& f : filters) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, rt::GlowFilter>) {
                    shade(layer, v.color, v.alpha, blurRadius(v.blurX, pixelScale), blurRadius(v.blurY, pixelScale),
                        v.quality, v.strength, v.inner, v.knockout, false, 0, 0, whole);
                } else if constexpr (std::is_same_v<T, rt::DropShadowFilter>) {
                    double rad = v.angle * M_PI / 180;
                    int dx = int(std::lround(std::cos(rad) * v.distance * pixelScale));
                    int dy = int(std::lround(std::sin(rad) * v.distance * pixelScale));
                    shade(layer, v.color, v.alpha, blurRadius(v.blurX, pixelScale), blurRadius(v.blurY, pixelScale),
                        v.quality, v.strength, v.inner, v.knockout, v.hideObject, dx, dy, whole);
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
