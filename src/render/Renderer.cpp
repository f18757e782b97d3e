#include "render/Renderer.h"

#include "render/FontRegistry.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/StageWebView.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextMetricsProvider.h"
#include "runtime/values/Text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <span>
#include <bit>
#include <functional>
#include <optional>
#include <typeinfo>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brimble {

namespace {

constexpr double Gutter = 2;
// The unit square of a gradient spans this much on each side of its centre.
constexpr double GradientHalf = 819.2;
constexpr double Kappa = 0.5522847498;

struct Rgba {
    double r, g, b, a;
};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Rgba applyColors(std::uint32_t rgb, double alpha, const rt::ColorTransform& ct)
{
    auto ch = [](std::uint32_t v, int shift) { return double((v >> shift) & 0xFF); };
    return { clamp01((ch(rgb, 16) * ct.redMultiplier + ct.redOffset) / 255),
        clamp01((ch(rgb, 8) * ct.greenMultiplier + ct.greenOffset) / 255),
        clamp01((ch(rgb, 0) * ct.blueMultiplier + ct.blueOffset) / 255),
        clamp01((clamp01(alpha) * 255 * ct.alphaMultiplier + ct.alphaOffset) / 255) };
}

void setSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The child's colours first, then the parent's.
rt::ColorTransform combine(const rt::ColorTransform& child, const rt::ColorTransform& parent)
{
    return { child.redMultiplier * parent.redMultiplier, child.greenMultiplier * parent.greenMultiplier,
        child.blueMultiplier * parent.blueMultiplier, child.alphaMultiplier * parent.alphaMultiplier,
        child.redOffset * parent.redMultiplier + parent.redOffset,
        child.greenOffset * parent.greenMultiplier + parent.greenOffset,
        child.blueOffset * parent.blueMultiplier + parent.blueOffset,
        child.alphaOffset * parent.alphaMultiplier + parent.alphaOffset };
}

bool onlyAlpha(const rt::ColorTransform& ct)
{
    return ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 && ct.redOffset == 0
        && ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
}

cairo_matrix_t toCairo(const rt::Matrix& m)
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

void setMatrix(cairo_t* cr, const rt::Matrix& m)
{
    cairo_matrix_t c = toCairo(m);
    cairo_set_matrix(cr, &c);
}

// Device pixels a drawing can touch, as the corners of a box; empty while nothing can.
struct Reach {
    double x0 { INFINITY }, y0 { INFINITY }, x1 { -INFINITY }, y1 { -INFINITY };
    bool empty() const { return !(x1 > x0 && y1 > y0); }
    void add(const rt::Rectangle& r, double pad = 0)
    {
        x0 = std::min(x0, r.x - pad), y0 = std::min(y0, r.y - pad);
        x1 = std::max(x1, r.right() + pad), y1 = std::max(y1, r.bottom() + pad);
    }
    void add(const Reach& r)
    {
        x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
    }
};

bool invertible(const rt::Matrix& m) { return std::isfinite(m.a * m.d - m.b * m.c) && (m.a * m.d - m.b * m.c) != 0; }

// A path in the owner's coordinates, kept apart from Cairo so that fill and strokes replay it.
struct PathOp {
    enum Kind : std::uint8_t { Move, Line, Cubic, Close } kind;
    double x1 { 0 }, y1 { 0 }, x2 { 0 }, y2 { 0 }, x { 0 }, y { 0 };
};

struct PathBuilder {
    std::vector<PathOp> ops;
    // Where a restarted path begins: the move there is added with the path's first command, so
    // that a path that gets none (most, between two fills) stays empty and costs nothing.
    double startX { 0 }, startY { 0 };
    bool startPending { false };

    void reset()
    {
        ops.clear();
        startPending = false;
    }
    void restartAt(double x, double y)
    {
        ops.clear();
        startX = x, startY = y;
        startPending = true;
    }
    void add(const PathOp& op)
    {
        if (startPending) {
            startPending = false;
            ops.push_back({ PathOp::Move, 0, 0, 0, 0, startX, startY });
        }
        ops.push_back(op);
    }
    void move(double x, double y) { add({ PathOp::Move, 0, 0, 0, 0, x, y }); }
    void line(double x, double y) { add({ PathOp::Line, 0, 0, 0, 0, x, y }); }
    void cubic(double x1, double y1, double x2, double y2, double x, double y)
    {
        add({ PathOp::Cubic, x1, y1, x2, y2, x, y });
    }
    void close() { add({ PathOp::Close }); }
    // A quarter of an ellipse around (cx, cy) from the point at angle a0 to a0 + 90 degrees.
    void quarter(double cx, double cy, double rx, double ry, int a0)
    {
        static constexpr int cosQ[4] = { 1, 0, -1, 0 };
        static constexpr int sinQ[4] = { 0, 1, 0, -1 };
        int i = a0 % 4, j = (a0 + 1) % 4;
        double sx = cx + rx * cosQ[i], sy = cy + ry * sinQ[i];
        double ex = cx + rx * cosQ[j], ey = cy + ry * sinQ[j];
        cubic(sx - Kappa * rx * sinQ[i], sy + Kappa * ry * cosQ[i], ex + Kappa * rx * sinQ[j],
            ey - Kappa * ry * cosQ[j], ex, ey);
    }
    void ellipse(double cx, double cy, double rx, double ry)
    {
        move(cx + rx, cy);
        for (int q = 0; q < 4; ++q)
            quarter(cx, cy, rx, ry, q);
        close();
    }
    // Corners with their own radii (x and y apart), clockwise from the top left.
    void roundRect(double x, double y, double w, double h, double tlx, double tly, double trx, double try_,
        double brx, double bry, double blx, double bly)
    {
        move(x + tlx, y);
        line(x + w - trx, y);
        if (trx > 0 && try_ > 0)
            quarter(x + w - trx, y + try_, trx, try_, 3);
        line(x + w, y + h - bry);
        if (brx > 0 && bry > 0)
            quarter(x + w - brx, y + h - bry, brx, bry, 0);
        line(x + blx, y + h);
        if (blx > 0 && bly > 0)
            quarter(x + blx, y + h - bly, blx, bly, 1);
        line(x, y + tly);
        if (tlx > 0 && tly > 0)
            quarter(x + tlx, y + tly, tlx, tly, 2);
        close();
    }
};

void replay(cairo_t* cr, const std::vector<PathOp>& ops)
{
    cairo_new_path(cr);
    for (const PathOp& op : ops) {
        switch (op.kind) {
        case PathOp::Move:
            cairo_move_to(cr, op.x, op.y);
            break;
        case PathOp::Line:
            if (!cairo_has_current_point(cr))
                cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, op.x, op.y);
            break;
        case PathOp::Cubic:
            if (!cairo_has_current_point(cr))
                cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, op.x1, op.y1, op.x2, op.y2, op.x, op.y);
            break;
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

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


std::uint32_t pack(float a, float r, float g, float b)
{
    // Rounded half away from zero, as lround does, without its call: the values are never negative.
    auto q = [](float v) {
        const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        const auto whole = std::uint32_t(scaled);
        return scaled - float(whole) >= 0.5f ? whole + 1 : whole;
    };
    return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

void unpack(std::uint32_t p, float& a, float& r, float& g, float& b)
{
    a = float(p >> 24) / 255.0f;
    r = float((p >> 16) & 0xFF) / 255.0f;
    g = float((p >> 8) & 0xFF) / 255.0f;
    b = float(p & 0xFF) / 255.0f;
}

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

struct Renderer::Impl {
    struct Cached {
        std::weak_ptr<const rt::BitmapData> data;
        std::uint64_t changes { 0 };
        cairo_surface_t* surface { nullptr };
    };
    std::unordered_map<const rt::BitmapData*, Cached> surfaces;
    PangoLayout* layout { nullptr };
    // Device pixels per stage pixel: filters and hairlines are measured in stage pixels.
    double pixelScale { 1 };
    // From the stage's coordinates to the device's, for masks that stand elsewhere in the tree.
    rt::Matrix stageToDevice;
    // A plain mask's path, and while one is asked for, where graphics() leaves its fill's path
    // instead of filling it.
    std::vector<PathOp> maskPath;
    std::vector<PathOp>* capturedPath { nullptr };
    PathBuilder scratchFill;
    PathBuilder scratchStroke;
    // One laid-out glyph per font and character: shaping is the dear part of drawing text.
    struct Glyph {
        PangoLayout* layout { nullptr };
        double width { 0 };
        double baseline { 0 };
    };
    std::map<std::pair<const PangoFontDescription*, std::string>, Glyph> glyphs;
    // Pixels drawn once and painted again while what they show stays, and where they were
    // drawn: the matrix and colours, the antialiasing and the scale they were drawn with.
    struct KeptPixels {
        rt::Matrix matrix;
        rt::ColorTransform colors;
        cairo_antialias_t antialias { CAIRO_ANTIALIAS_DEFAULT };
        double pixelScale { 1 };
        int x { 0 };
        int y { 0 };
        cairo_surface_t* surface { nullptr };
        std::uint64_t used { 0 };
    };
    // Gradient fills of objects cached as bitmaps, as drawn in the target's pixels, by the
    // revision of their graphics: a gradient costs a computation per pixel, a copy does not.
    struct Painted : KeptPixels {
        // The pixels inside the antialiasing margin as an opaque surface over the same memory,
        // when every one of them is opaque: compositing those is a copy, where the same pixels
        // marked as having alpha cost a blend each.
        cairo_surface_t* inner { nullptr };

        void release()
        {
            if (inner)
                cairo_surface_destroy(inner);
            cairo_surface_destroy(surface);
        }
    };
    std::unordered_map<std::uint64_t, Painted> painted;
    std::uint64_t paintedUses { 0 };
    // Where each large gradient that did not ask to be kept was drawn last, by its revision.
    std::unordered_map<std::uint64_t, rt::Matrix> lastDrawnAt;
    // Groups as last drawn: what their drawing reads, and once it read the same twice running,
    // their pixels. Painted again while all of it stays and they move by whole device pixels
    // only.
    struct Kept : KeptPixels {
        std::vector<std::uint64_t> reads;
        // Visits left before another look at a group that could not be kept, how long it rests
        // the next time it keeps changing, and how many frames running it changed.
        int resting { 0 };
        int rest { 4 };
        int changes { 0 };
    };
    std::unordered_map<const rt::DisplayObject*, Kept> kept;
    std::size_t keptPixels { 0 };
    // Filtered objects as last drawn: their layer once filtered, painted again while the object
    // draws the same with the same filters, in the same place and clip. A blur or a shadow costs
    // work on every pixel of the layer; painting it again costs a copy.
    struct Filtered {
        std::vector<std::uint64_t> reads;
        std::vector<rt::BitmapFilter> filters;
        rt::Matrix matrix;
        rt::ColorTransform colors;
        std::array<double, 4> area {};
        double pixelScale { 1 };
        cairo_surface_t* surface { nullptr };
        std::uint64_t used { 0 };
    };
    std::unordered_map<const rt::DisplayObject*, Filtered> filteredKept;
    std::size_t filteredPixels { 0 };
    std::vector<std::uint64_t> scratchReads;
    // The opaque bitmap drawn into last, and its count of changes as the drawing left it.
    const rt::BitmapData* lastTarget { nullptr };
    std::uint64_t lastTargetChanges { 0 };
    std::pair<int, int> lastTargetSize { 0, 0 };

    ~Impl()
    {
        for (auto& [k, c] : surfaces)
            cairo_surface_destroy(c.surface);
        for (auto& [k, p] : painted)
            p.release();
        for (auto& [k, c] : kept)
            releaseKept(c);
        for (auto& [k, f] : filteredKept)
            if (f.surface)
                cairo_surface_destroy(f.surface);
        dropGlyphs();
        if (layout)
            g_object_unref(layout);
    }

    void dropGlyphs()
    {
        for (auto& [k, g] : glyphs)
            g_object_unref(g.layout);
        glyphs.clear();
    }

    const Glyph& glyph(const PangoFontDescription* font, std::string_view utf8)
    {
        auto key = std::make_pair(font, std::string(utf8));
        auto it = glyphs.find(key);
        if (it != glyphs.end())
            return it->second;
        if (glyphs.size() > 4096)
            dropGlyphs();
        Glyph g;
        g.layout = pango_layout_copy(textLayout());
        pango_layout_set_font_description(g.layout, font);
        pango_layout_set_text(g.layout, utf8.data(), int(utf8.size()));
        PangoRectangle logical;
        pango_layout_get_extents(g.layout, nullptr, &logical);
        g.width = double(logical.width) / PANGO_SCALE;
        g.baseline = double(pango_layout_get_baseline(g.layout)) / PANGO_SCALE;
        return glyphs.emplace(std::move(key), g).first->second;
    }

    PangoLayout* textLayout()
    {
        if (!layout) {
            layout = pango_layout_new(FontRegistry::instance().context());
            PangoAttrList* attrs = pango_attr_list_new();
            pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0"));
            pango_layout_set_attributes(layout, attrs);
            pango_attr_list_unref(attrs);
        }
        FontRegistry::instance().context();
        return layout;
    }

    // The bitmap's pixels as a Cairo surface; kept while the bitmap is alive and unchanged.
    cairo_surface_t* surfaceOf(const std::shared_ptr<rt::BitmapData>& data)
    {
        for (auto it = surfaces.begin(); it != surfaces.end();) {
            if (it->second.data.expired()) {
                cairo_surface_destroy(it->second.surface);
                it = surfaces.erase(it);
            } else {
                ++it;
            }
        }
        auto& c = surfaces[data.get()];
        if (c.surface && c.changes == data->changeCount() && !c.data.expired())
            return c.surface;
        if (c.surface)
            cairo_surface_destroy(c.surface);
        c.data = data;
        c.changes = data->changeCount();
        c.surface = makeSurface(*data, nullptr);
        return c.surface;
    }

    static cairo_surface_t* makeSurface(const rt::BitmapData& data, const rt::ColorTransform* ct)
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data.width(), data.height());
        cairo_surface_flush(s);
        unsigned char* base = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        const auto& px = data.pixels();
        for (int y = 0; y < data.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
            const std::uint32_t* src = px.data() + static_cast<std::ptrdiff_t>(y) * data.width();
            if (!ct) {
                toPremultiplied(src, row, static_cast<std::size_t>(data.width()));
                continue;
            }
            for (int x = 0; x < data.width(); ++x) {
                std::uint32_t p = src[x];
                Rgba c = applyColors(p & 0xFFFFFF, double(p >> 24) / 255, *ct);
                row[x] = pack(float(c.a), float(c.r * c.a), float(c.g * c.a), float(c.b * c.a));
            }
        }
        cairo_surface_mark_dirty(s);
        return s;
    }

    // --- the tree ---

    void render(const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& parentMatrix,
        const rt::ColorTransform& parentColors, bool root, std::string_view rootBlend = "normal")
    {
        rt::Matrix m = parentMatrix;
        rt::ColorTransform ct = parentColors;
        std::string_view blend = rootBlend;
        if (!root) {
            if (!o.visible() || o.isMask())
                return;
            m = rt::Matrix::multiply(o.localMatrix(), parentMatrix);
            rt::ColorTransform own = o.colorTransform();
            own.alphaMultiplier *= o.alpha();
            ct = combine(own, parentColors);
            blend = o.blendMode();
        }
        if (!invertible(m) || ct.alphaMultiplier * 255 + ct.alphaOffset <= 0)
            return;
        bool add = blend == "add";
        const auto& mask = o.mask();
        // Filters make an object cached as a bitmap: only then is their list worth a copy.
        std::vector<rt::BitmapFilter> filters;
        if (o.cacheAsBitmap())
            filters = o.filters();
        if (!add && !mask && filters.empty()) {
            if (!paintSubtree(o, cr, m, ct, root))
                body(o, cr, m, ct);
            return;
        }
        // A filtered object draws into a layer of its own size and paints it over: a group the
        // size of the whole target around it would change no pixel and cost a clear and a paint
        // of the whole target.
        if (!add && !mask) {
            filtered(o, cr, m, ct, filters);
            return;
        }
        grouped(o, cr, m, ct, add, filters);
    }

    // An added or masked object, drawn apart and composited: kept out of render() so that the
    // walk over plain objects stays as small as it was.
    void grouped(const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct, bool add,
        const std::vector<rt::BitmapFilter>& filters)
    {
        const auto& mask = o.mask();
        // The mask stands where it stands relative to the object, in whatever surface the
        // object is drawn to now: a filtered ancestor draws it into a layer of its own, whose
        // origin the stage's coordinates know nothing of.
        rt::Matrix maskMatrix;
        if (mask) {
            rt::Matrix toObject = o.concatenatedMatrix();
            maskMatrix = rt::Matrix::multiply(mask->concatenatedMatrix(), stageToDevice);
            if (invertible(toObject)) {
                toObject.invert();
                maskMatrix = rt::Matrix::multiply(rt::Matrix::multiply(mask->concatenatedMatrix(), toObject), m);
            }
        }
        // The groups cover only the pixels the object (or its mask) can touch, in whole pixels so
        // that the clip cuts no edge: the group's clear and its composite cost its area, and
        // outside it nothing would have been painted but transparency.
        Reach area;
        if (mask)
            reach(*mask, maskMatrix, area);
        else
            reach(o, m, area);
        if (area.empty())
            return;
        cairo_save(cr);
        // A group is painted back through the transformation in force when it was pushed and
        // popped: left at the last sibling's, it moved a masked list inside a shadowed panel.
        cairo_identity_matrix(cr);
        const double gx0 = std::floor(area.x0), gy0 = std::floor(area.y0);
        const double gx1 = std::ceil(area.x1), gy1 = std::ceil(area.y1);
        if (std::isfinite(gx0) && std::isfinite(gy0) && std::isfinite(gx1) && std::isfinite(gy1)) {
            cairo_rectangle(cr, gx0, gy0, gx1 - gx0, gy1 - gy0);
            cairo_clip(cr);
        }
        cairo_push_group(cr);
        if (filters.empty())
            body(o, cr, m, ct);
        else
            filtered(o, cr, m, ct, filters);
        if (mask && plainMaskPath(*mask)) {
            // One solid fill and nothing else: its shape clips the painting of the content, with
            // the coverage the mask's own group would have had, for one group less and no mask
            // pass.
            cairo_identity_matrix(cr);
            cairo_pattern_t* content = cairo_pop_group(cr);
            setMatrix(cr, maskMatrix);
            replay(cr, maskPath);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_identity_matrix(cr);
            cairo_set_source(cr, content);
            cairo_pattern_destroy(content);
        } else if (mask) {
            cairo_identity_matrix(cr);
            cairo_pattern_t* content = cairo_pop_group(cr);
            cairo_push_group(cr);
            // The mask's shape counts, not its colours or alpha.
            rt::ColorTransform solid(1, 1, 1, 0, 0, 0, 0, 255);
            render(*mask, cr, maskMatrix, solid, true);
            cairo_identity_matrix(cr);
            cairo_pattern_t* shape = cairo_pop_group(cr);
            cairo_push_group(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, shape);
            cairo_pattern_destroy(shape);
            cairo_pattern_destroy(content);
            cairo_pop_group_to_source(cr);
        } else {
            cairo_pop_group_to_source(cr);
        }
        if (add)
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // --- subtrees kept as bitmaps ---

    static void word(std::vector<std::uint64_t>& out, double v) { out.push_back(std::bit_cast<std::uint64_t>(v)); }
    static void word(std::vector<std::uint64_t>& out, const rt::Matrix& m)
    {
        for (double v : { m.a, m.b, m.c, m.d, m.tx, m.ty })
            word(out, v);
    }
    static void word(std::vector<std::uint64_t>& out, const rt::ColorTransform& c)
    {
        for (double v : { c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset,
                 c.greenOffset, c.blueOffset, c.alphaOffset })
            word(out, v);
    }
    static void word(std::vector<std::uint64_t>& out, std::string_view v)
    {
        out.push_back(std::hash<std::string_view> {}(v));
        out.push_back(v.size());
    }
    template <typename T> static void word(std::vector<std::uint64_t>& out, const std::optional<T>& v)
    {
        out.push_back(v.has_value());
        if (v)
            word(out, *v);
    }
    static void word(std::vector<std::uint64_t>& out, const rt::Rectangle& r)
    {
        for (double v : { r.x, r.y, r.width, r.height })
            word(out, v);
    }

    // Everything that drawing the subtree under `o` reads, less o's own place and colours (the
    // caller compares those), as words; false for what a bitmap of it cannot stand for: a blend,
    // a mask or a filter inside (they composite with what lies under the subtree, or stand
    // elsewhere in the tree), pixels that may change unseen.
    // With `ownFilters`, o's own filters are the caller's to compare.
    bool subtreeReads(
        const rt::DisplayObject& o, bool top, std::vector<std::uint64_t>& out, int& budget, bool ownFilters = false) const
    {
        if (--budget < 0)
            return false;
        if (!top) {
            if (!o.visible() || o.isMask()) {
                out.push_back(0);
                return true;
            }
            out.push_back(1);
            word(out, o.localMatrix());
            word(out, o.alpha());
            word(out, o.colorTransform());
            if (o.blendMode() != "normal")
                return false;
            out.push_back(o.cacheAsBitmap());
        }
        if (!(top && ownFilters) && !o.filters().empty())
            return false;
        if (const auto& mask = o.mask()) {
            // A mask is drawn where it stands relative to the object it masks.
            rt::Matrix toObject = o.concatenatedMatrix();
            if (!invertible(toObject) || mask->mask() || !mask->filters().empty())
                return false;
            toObject.invert();
            out.push_back(reinterpret_cast<std::uintptr_t>(mask.get()));
            word(out, rt::Matrix::multiply(mask->concatenatedMatrix(), toObject));
            if (!subtreeReads(*mask, true, out, budget))
                return false;
        }
        out.push_back(reinterpret_cast<std::uintptr_t>(&o));
        word(out, o.scrollRect());
        out.push_back(o.opaqueBackground().has_value());
        if (o.opaqueBackground())
            out.push_back(*o.opaqueBackground());
        auto graphicsReads = [&](const rt::Graphics& g) {
            for (const auto& command : g.commands())
                if (std::holds_alternative<rt::Graphics::BeginBitmapFill>(command))
                    return false;
            out.push_back(g.revision());
            return true;
        };
        if (auto* shape = dynamic_cast<const rt::Shape*>(&o)) {
            if (!graphicsReads(shape->graphics()))
                return false;
        } else if (auto* sprite = dynamic_cast<const rt::Sprite*>(&o)) {
            if (!graphicsReads(sprite->graphics()))
                return false;
        } else if (auto* bitmap = dynamic_cast<const rt::Bitmap*>(&o)) {
            auto data = bitmap->bitmapData();
            out.push_back(reinterpret_cast<std::uintptr_t>(data.get()));
            out.push_back(data ? data->changeCount() : 0);
            out.push_back(bitmap->smoothing());
        } else if (auto* text = dynamic_cast<const rt::TextField*>(&o)) {
            textReads(*text, out);
        } else if (auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
            auto state = button->currentState();
            out.push_back(reinterpret_cast<std::uintptr_t>(state.get()));
            if (state && !subtreeReads(*state, false, out, budget))
                return false;
        }
        if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
            out.push_back(container->children().size());
            for (const auto& child : container->children())
                if (!subtreeReads(*child, false, out, budget))
                    return false;
        }
        return true;
    }

    // What drawText reads of a field.
    static void textReads(const rt::TextField& tf, std::vector<std::uint64_t>& out)
    {
        word(out, tf.getRect(&tf));
        const auto& units = tf.textUnits();
        word(out, std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)));
        out.push_back(tf.background());
        out.push_back(tf.backgroundColor());
        out.push_back(tf.border());
        out.push_back(tf.borderColor());
        out.push_back(tf.displayAsPassword());
        word(out, tf.type());
        out.push_back(static_cast<std::uint64_t>(tf.scrollV()));
        out.push_back(static_cast<std::uint64_t>(tf.bottomScrollV()));
        auto stage = tf.stage();
        const bool focused = stage && stage->focus().get() == &tf;
        out.push_back(focused);
        if (focused) {
            out.push_back(static_cast<std::uint64_t>(tf.caretIndex()));
            out.push_back(tf.defaultTextFormat().color.value_or(0));
        }
        const auto& layout = tf.lineLayout();
        for (const auto& line : layout.lines) {
            out.push_back(static_cast<std::uint64_t>(line.begin));
            out.push_back(static_cast<std::uint64_t>(line.end));
            for (double v : { line.x, line.y, line.width, line.ascent, line.descent })
                word(out, v);
        }
        for (double v : layout.charX)
            word(out, v);
        for (int i = 0; i < int(units.size()); ++i) {
            rt::TextFormat f = tf.getTextFormat(i, i + 1);
            out.push_back(f.color.value_or(0));
            word(out, f.font);
            word(out, f.size);
            out.push_back(f.bold.value_or(false) | (f.bold.has_value() << 1));
            out.push_back(f.italic.value_or(false) | (f.italic.has_value() << 1));
            word(out, f.letterSpacing);
            out.push_back(f.underline.value_or(false));
        }
    }

    // Paints a subtree that asks to be kept as a bitmap from the pixels kept of it, made anew
    // when what it reads changed; false leaves it to be drawn as it is.
    // Kept too are small groups that draw a few things each, such as a panel or a row of icons,
    // once they stayed the same for a frame: their drawing costs a call per thing, their copy
    // one for the whole.
    bool paintSubtree(
        const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct, bool root)
    {
        // Most objects drawn are plain shapes, bitmaps and text: a look at the exact type turns
        // them away for less than the cast that finds they hold no children.
        const std::type_info& type = typeid(o);
        if (type == typeid(rt::Shape) || type == typeid(rt::Bitmap) || type == typeid(rt::TextField))
            return false;
        const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o);
        if (!container || container->children().empty())
            return false;
        const bool asked = o.cacheAsBitmap();
        if (!asked && root)
            return false;
        const cairo_antialias_t antialias = cairo_get_antialias(cr);
        auto found = kept.find(&o);
        if (found == kept.end()) {
            // Seen once: drawn as it is, until it shows it stays.
            dropKeptIfFull();
            found = kept.emplace(&o, Kept { { m, ct, antialias, pixelScale, 0, 0, nullptr, 0 }, {} }).first;
        }
        Kept& k = found->second;
        k.used = ++paintedUses;
        if (k.resting > 0) {
            --k.resting;
            return false;
        }
        // Moved by whole device pixels, the same drawing lands on the same pixel grid. Where it
        // does not, what it reads is not worth a look: it is drawn anew anyway.
        const double dx = m.tx - k.matrix.tx, dy = m.ty - k.matrix.ty;
        const bool placed = k.colors == ct && k.antialias == antialias && k.pixelScale == pixelScale
            && m.a == k.matrix.a && m.b == k.matrix.b && m.c == k.matrix.c && m.d == k.matrix.d
            && dx == std::floor(dx) && dy == std::floor(dy) && std::abs(dx) < 1e6 && std::abs(dy) < 1e6;
        if (!placed) {
            releaseKept(k);
            k = Kept { { m, ct, antialias, pixelScale, 0, 0, nullptr, k.used }, {} };
            return false;
        }
        std::vector<std::uint64_t>& reads = scratchReads;
        reads.clear();
        constexpr int SmallGroup = 48;
        int budget = asked ? 4096 : SmallGroup;
        if (!subtreeReads(o, true, reads, budget) || (!asked && SmallGroup - budget < 4)) {
            // What cannot be kept now will mostly not be next frame either.
            releaseKept(k);
            k.reads.clear();
            k.resting = 8;
            return false;
        }
        if (reads != k.reads) {
            releaseKept(k);
            const bool seen = !k.reads.empty();
            k.reads = reads;
            k.matrix = m;
            // A group that changes frame after frame is an animation: looking at it each frame
            // would only add to its drawing. It is looked at again after a rest, afresh, and
            // rests longer each time it is still changing, up to about a second.
            if (seen && ++k.changes >= 2) {
                k.changes = 0;
                k.reads.clear();
                k.resting = k.rest;
                k.rest = std::min(2 * k.rest, 64);
            }
            return false;
        }
        k.changes = 0;
        k.rest = 4;
        if (!k.surface) {
            Reach area;
            reach(o, m, area);
            if (area.empty())
                return true;
            const double x0 = std::floor(area.x0), y0 = std::floor(area.y0);
            const double x1 = std::ceil(area.x1), y1 = std::ceil(area.y1);
            // A small group as large as the screen is most of a frame's pixels: copying it costs
            // what drawing it does.
            const double most = asked ? 4194304.0 : 262144.0;
            if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)
                || (x1 - x0) * (y1 - y0) > most) {
                k.resting = 8;
                return false;
            }
            const auto pixels = static_cast<std::size_t>((x1 - x0) * (y1 - y0));
            makeRoomForKept(pixels, &o);
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(x1 - x0), int(y1 - y0));
            cairo_t* c2 = cairo_create(s);
            cairo_set_antialias(c2, antialias);
            body(o, c2, rt::Matrix::multiply(m, rt::Matrix(1, 0, 0, 1, -x0, -y0)), ct);
            cairo_destroy(c2);
            cairo_surface_flush(s);
            // The groups inside made room for their own: this one's entry may have gone with it.
            auto again = kept.find(&o);
            if (again == kept.end()) {
                paintAt(cr, s, x0, y0);
                cairo_surface_destroy(s);
                return true;
            }
            again->second.surface = s;
            again->second.matrix = m;
            again->second.x = int(x0);
            again->second.y = int(y0);
            keptPixels += pixels;
            paintAt(cr, s, x0, y0);
            return true;
        }
        paintAt(cr, k.surface, k.x + dx, k.y + dy);
        return true;
    }

    static void paintAt(cairo_t* cr, cairo_surface_t* s, double x, double y)
    {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, s, x, y);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    void dropKeptIfFull()
    {
        // The older half goes at once, so that a tree of more groups than this costs a pass over
        // the entries now and then, not one per group.
        constexpr std::size_t MaxKept = 512;
        if (kept.size() < MaxKept)
            return;
        std::vector<std::uint64_t> uses;
        uses.reserve(kept.size());
        for (const auto& [o, k] : kept)
            uses.push_back(k.used);
        auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
        std::nth_element(uses.begin(), middle, uses.end());
        const std::uint64_t newest = *middle;
        for (auto it = kept.begin(); it != kept.end();) {
            if (it->second.used < newest) {
                releaseKept(it->second);
                it = kept.erase(it);
            } else {
                ++it;
            }
        }
    }

    void releaseKept(Kept& k)
    {
        if (!k.surface)
            return;
        keptPixels -= static_cast<std::size_t>(cairo_image_surface_get_width(k.surface))
            * static_cast<std::size_t>(cairo_image_surface_get_height(k.surface));
        cairo_surface_destroy(k.surface);
        k.surface = nullptr;
    }

    // The kept pixels stay within a few screens' worth: the ones unused longest go first.
    void makeRoomForKept(std::size_t pixels, const rt::DisplayObject* keep)
    {
        constexpr std::size_t MostPixels = 8u << 20;
        while (keptPixels + pixels > MostPixels) {
            auto oldest = kept.end();
            for (auto it = kept.begin(); it != kept.end(); ++it)
                if (it->second.surface && it->first != keep && (oldest == kept.end() || it->second.used < oldest->second.used))
                    oldest = it;
            if (oldest == kept.end())
                return;
            releaseKept(oldest->second);
        }
    }

    // Whether the mask is a shape of one solid fill with no line, nothing around or on it that
    // would change its coverage; its path (in its own coordinates) is left in maskPath.
    bool plainMaskPath(const rt::DisplayObject& mask)
    {
        const auto* shape = dynamic_cast<const rt::Shape*>(&mask);
        if (!shape || mask.mask() || mask.scrollRect() || mask.opaqueBackground() || !mask.filters().empty())
            return false;
        const auto& g = shape->graphics();
        int fills = 0;
        for (const auto& command : g.commands()) {
            if (std::holds_alternative<rt::Graphics::BeginGradientFill>(command)
                || std::holds_alternative<rt::Graphics::BeginBitmapFill>(command))
                return false;
            if (const auto* line = std::get_if<rt::Graphics::LineStyle>(&command); line && !std::isnan(line->thickness))
                return false;
            fills += std::holds_alternative<rt::Graphics::BeginFill>(command);
        }
        if (fills != 1)
            return false;
        // The walk that fills it, asked for its path instead: the same path, to the same command.
        maskPath.clear();
        capturedPath = &maskPath;
        graphics(g, nullptr, rt::Matrix(), rt::ColorTransform());
        capturedPath = nullptr;
        return true;
    }

    void body(const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
    {
        const auto& sr = o.scrollRect();
        if (sr) {
            cairo_save(cr);
            setMatrix(cr, m);
            cairo_rectangle(cr, sr->x, sr->y, sr->width, sr->height);
            cairo_clip(cr);
        }
        if (auto& bg = o.opaqueBackground()) {
            rt::Rectangle b = o.getBounds(&o);
            if (b.width > 0 && b.height > 0) {
                setMatrix(cr, m);
                setSource(cr, applyColors(*bg, 1, ct));
                cairo_rectangle(cr, b.x, b.y, b.width, b.height);
                cairo_fill(cr);
            }
        }
        if (auto* shape = dynamic_cast<const rt::Shape*>(&o))
            ownGraphics(o, shape->graphics(), cr, m, ct);
        else if (auto* sprite = dynamic_cast<const rt::Sprite*>(&o))
            ownGraphics(o, sprite->graphics(), cr, m, ct);
        else if (auto* bitmap = dynamic_cast<const rt::Bitmap*>(&o))
            drawBitmap(*bitmap, cr, m, ct);
        else if (auto* text = dynamic_cast<const rt::TextField*>(&o))
            drawText(*text, cr, m, ct);
        else if (auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
            if (auto state = button->currentState())
                render(*state, cr, m, ct, false);
        }
        if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
            for (const auto& child : container->children())
                render(*child, cr, m, ct, false);
        }
        if (sr)
            cairo_restore(cr);
    }

    // An object's own drawing; what it asks to keep as a bitmap is painted from the kept pixels
    // while its graphics, place and colours stay, when drawing them anew is dear.
    // So too a large gradient that did not ask, once it stood still for a frame: a backdrop across
    // the screen costs a computation per pixel each frame, its copy does not; one that moves
    // every frame is drawn as it is.
    void ownGraphics(const rt::DisplayObject& o, const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m,
        const rt::ColorTransform& ct)
    {
        const bool keep = worthKeeping(g) && (o.cacheAsBitmap() || (large(g, m) && stoodStill(g, m)));
        if (!keep || !paintKept(g, cr, m, ct))
            graphics(g, cr, m, ct);
    }

    static bool large(const rt::Graphics& g, const rt::Matrix& m)
    {
        auto local = g.bounds(true);
        if (!local)
            return false;
        const rt::Rectangle box = m.transformRect(*local);
        return box.width * box.height >= 65536.0;
    }

    // Whether the graphics were drawn through the same matrix the last time they were drawn.
    bool stoodStill(const rt::Graphics& g, const rt::Matrix& m)
    {
        auto [at, first] = lastDrawnAt.try_emplace(g.revision(), m);
        if (first) {
            // The record of a few screens' backdrops: past that, it starts again.
            if (lastDrawnAt.size() > 256) {
                lastDrawnAt.clear();
                lastDrawnAt.emplace(g.revision(), m);
            }
            return false;
        }
        const bool same = at->second == m;
        at->second = m;
        return same;
    }

    // Gradient fills only: solid fills draw as fast as their pixels copy, a bitmap fill's pixels
    // may change with no change of the graphics, and a stroke's joins may reach past its bounds.
    static bool worthKeeping(const rt::Graphics& g)
    {
        bool gradient = false;
        for (const auto& command : g.commands()) {
            if (std::holds_alternative<rt::Graphics::BeginBitmapFill>(command))
                return false;
            if (const auto* line = std::get_if<rt::Graphics::LineStyle>(&command); line && !std::isnan(line->thickness))
                return false;
            gradient |= std::holds_alternative<rt::Graphics::BeginGradientFill>(command);
        }
        return gradient;
    }

    bool paintKept(const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
    {
        const cairo_antialias_t antialias = cairo_get_antialias(cr);
        auto found = painted.find(g.revision());
        if (found == painted.end() || !(found->second.matrix == m) || !(found->second.colors == ct)
            || found->second.antialias != antialias || found->second.pixelScale != pixelScale) {
            auto local = g.bounds(true);
            if (!local)
                return false;
            const rt::Rectangle box = m.transformRect(*local);
            // A pixel of room on each side for the edges' antialiasing.
            const double x0 = std::floor(box.x) - 1, y0 = std::floor(box.y) - 1;
            const double x1 = std::ceil(box.right()) + 1, y1 = std::ceil(box.bottom()) + 1;
            if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)
                || (x1 - x0) * (y1 - y0) > 4194304.0)
                return false;
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(x1 - x0), int(y1 - y0));
            cairo_t* c2 = cairo_create(s);
            cairo_set_antialias(c2, antialias);
            graphics(g, c2, rt::Matrix::multiply(m, rt::Matrix(1, 0, 0, 1, -x0, -y0)), ct);
            cairo_destroy(c2);
            cairo_surface_flush(s);
            if (found != painted.end()) {
                found->second.release();
                painted.erase(found);
            }
            // A handful of backgrounds shows at a time; the one unused longest makes room.
            constexpr std::size_t MaxKept = 16;
            if (painted.size() >= MaxKept) {
                auto oldest = std::min_element(painted.begin(), painted.end(),
                    [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
                oldest->second.release();
                painted.erase(oldest);
            }
            found = painted.emplace(g.revision(), Painted { { m, ct, antialias, pixelScale, int(x0), int(y0), s, 0 }, opaqueInside(s) }).first;
        }
        Painted& kept = found->second;
        kept.used = ++paintedUses;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        if (kept.inner) {
            // The margin as it is, then the inside as a copy: every pixel composited once, as
            // by one paint of the whole.
            const int w = cairo_image_surface_get_width(kept.surface), h = cairo_image_surface_get_height(kept.surface);
            cairo_save(cr);
            cairo_rectangle(cr, kept.x, kept.y, w, h);
            cairo_rectangle(cr, kept.x + 1, kept.y + 1, w - 2, h - 2);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_set_source_surface(cr, kept.surface, kept.x, kept.y);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_rectangle(cr, kept.x + 1, kept.y + 1, w - 2, h - 2);
            cairo_clip(cr);
            cairo_set_source_surface(cr, kept.inner, kept.x + 1, kept.y + 1);
        } else {
            cairo_set_source_surface(cr, kept.surface, kept.x, kept.y);
        }
        cairo_paint(cr);
        cairo_restore(cr);
        return true;
    }

    // An opaque view of the surface less its one-pixel margin, or null when a pixel there has
    // any transparency.
    static cairo_surface_t* opaqueInside(cairo_surface_t* s)
    {
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        unsigned char* base = cairo_image_surface_get_data(s);
        if (w < 3 || h < 3 || !base)
            return nullptr;
        for (int y = 1; y < h - 1; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
            std::uint32_t all = ~0u;
            for (int x = 1; x < w - 1; ++x)
                all &= row[x];
            if (all < 0xFF000000u)
                return nullptr;
        }
        return cairo_image_surface_create_for_data(base + stride + 4, CAIRO_FORMAT_RGB24, w - 2, h - 2, stride);
    }

    // How far past an object's bounds its filters spread it, in device pixels.
    double filterMargin(const std::vector<rt::BitmapFilter>& filters) const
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

    // Every device pixel that body() can touch drawing the object under `m`, with room to
    // spare: a box too large costs a few pixels, one too small would cut the drawing.
    void reach(const rt::DisplayObject& o, const rt::Matrix& m, Reach& out) const
    {
        if (o.cacheAsBitmap() && !o.filters().empty()) {
            if (auto b = o.boundsUnder(m, true))
                out.add(*b, filterMargin(o.filters()) + 1);
            return;
        }
        if (const auto& sr = o.scrollRect()) {
            out.add(m.transformRect(*sr), 1);
            return;
        }
        if (o.opaqueBackground())
            out.add(m.transformRect(o.getBounds(&o)), 1);
        auto child = [&](const rt::DisplayObject& c) {
            if (c.visible() && !c.isMask())
                reach(c, rt::Matrix::multiply(c.localMatrix(), m), out);
        };
        if (auto* shape = dynamic_cast<const rt::Shape*>(&o)) {
            graphicsReach(shape->graphics(), m, out);
        } else if (auto* sprite = dynamic_cast<const rt::Sprite*>(&o)) {
            graphicsReach(sprite->graphics(), m, out);
        } else if (auto* bitmap = dynamic_cast<const rt::Bitmap*>(&o)) {
            if (auto data = bitmap->bitmapData(); data && !std::as_const(*data).pixels().empty())
                out.add(m.transformRect(rt::Rectangle(0, 0, data->width(), data->height())), 1);
        } else if (auto* text = dynamic_cast<const rt::TextField*>(&o)) {
            // The border is a device pixel wide around the box.
            out.add(m.transformRect(text->getRect(text)), pixelScale + 1);
        } else if (auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
            if (auto state = button->currentState())
                child(*state);
        }
        if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
            for (const auto& c : container->children())
                child(*c);
        }
    }

    // The shapes' own bounds, widened by the widest stroke as drawn: a hairline or an unscaled
    // line in device pixels, a miter join up to its limit times half the width.
    void graphicsReach(const rt::Graphics& g, const rt::Matrix& m, Reach& out) const
    {
        auto thin = g.bounds(false);
        if (!thin)
            return;
        const double scale = std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
        double pad = 0;
        for (const auto& command : g.commands()) {
            const auto* line = std::get_if<rt::Graphics::LineStyle>(&command);
            if (!line || std::isnan(line->thickness))
                continue;
            double width = line->thickness <= 0 ? pixelScale
                : line->scaleMode == "none"     ? line->thickness * pixelScale
                                                : line->thickness * scale;
            pad = std::max(pad, width / 2 * std::max(2.0, line->miterLimit));
        }
        out.add(m.transformRect(*thin), pad + 1);
    }

    void filtered(const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct,
        const std::vector<rt::BitmapFilter>& filters)
    {
        auto bounds = o.boundsUnder(m, true);
        if (!bounds)
            return;
        const double margin = filterMargin(filters);
        double cx0, cy0, cx1, cy1;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        cairo_restore(cr);
        double x0 = std::max(cx0, std::floor(bounds->x - margin)), y0 = std::max(cy0, std::floor(bounds->y - margin));
        double x1 = std::min(cx1, std::ceil(bounds->right() + margin)),
               y1 = std::min(cy1, std::ceil(bounds->bottom() + margin));
        if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) > 16777215.0)
            return;
        // The same drawing, filters, place and clip as last time: the same pixels.
        std::vector<std::uint64_t> reads;
        int budget = 4096;
        const std::array<double, 4> area { x0, y0, x1, y1 };
        const bool keepable = subtreeReads(o, true, reads, budget, true);
        if (auto found = filteredKept.find(&o); found != filteredKept.end()) {
            Filtered& f = found->second;
            f.used = ++paintedUses;
            if (keepable && f.reads == reads && f.filters == filters && f.matrix == m && f.colors == ct
                && f.area == area && f.pixelScale == pixelScale) {
                paintAt(cr, f.surface, x0, y0);
                return;
            }
            releaseFiltered(found);
        }
        Layer layer;
        layer.w = int(x1 - x0);
        layer.h = int(y1 - y0);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layer.w, layer.h);
        cairo_t* c2 = cairo_create(s);
        body(o, c2, rt::Matrix::multiply(m, rt::Matrix(1, 0, 0, 1, -x0, -y0)), ct);
        cairo_destroy(c2);
        cairo_surface_flush(s);
        unsigned char* base = cairo_image_surface_get_data(s);
        layer.px = std::span<std::uint32_t>(reinterpret_cast<std::uint32_t*>(base),
            static_cast<std::size_t>(layer.w) * static_cast<std::size_t>(layer.h));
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
        cairo_surface_mark_dirty(s);
        paintAt(cr, s, x0, y0);
        if (!keepable) {
            cairo_surface_destroy(s);
            return;
        }
        // A few screens' worth of filtered layers at most: the ones unused longest go first.
        constexpr std::size_t MostFilteredPixels = 3 * 1242 * 2208;
        constexpr std::size_t MostFiltered = 64;
        const auto pixels = static_cast<std::size_t>(layer.w) * static_cast<std::size_t>(layer.h);
        while (!filteredKept.empty()
            && (filteredPixels + pixels > MostFilteredPixels || filteredKept.size() >= MostFiltered)) {
            auto oldest = std::min_element(filteredKept.begin(), filteredKept.end(),
                [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
            releaseFiltered(oldest);
        }
        if (pixels > MostFilteredPixels) {
            cairo_surface_destroy(s);
            return;
        }
        filteredKept[&o] = Filtered { std::move(reads), filters, m, ct, area, pixelScale, s, ++paintedUses };
        filteredPixels += pixels;
    }

    void releaseFiltered(std::unordered_map<const rt::DisplayObject*, Filtered>::iterator at)
    {
        if (at->second.surface) {
            filteredPixels -= static_cast<std::size_t>(cairo_image_surface_get_width(at->second.surface))
                * static_cast<std::size_t>(cairo_image_surface_get_height(at->second.surface));
            cairo_surface_destroy(at->second.surface);
        }
        filteredKept.erase(at);
    }

    // --- content ---

    void drawBitmap(const rt::Bitmap& bitmap, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
    {
        auto data = bitmap.bitmapData();
        // Read through a const view: the writable one counts as a change of the pixels, and the
        // converted surface kept for them would be made anew every frame.
        if (!data || std::as_const(*data).pixels().empty())
            return;
        bool plain = onlyAlpha(ct);
        cairo_surface_t* s = plain ? surfaceOf(data) : makeSurface(*data, &ct);
        setMatrix(cr, m);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), bitmap.smoothing() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, data->width(), data->height());
        cairo_clip(cr);
        if (plain)
            cairo_paint_with_alpha(cr, clamp01(ct.alphaMultiplier));
        else
            cairo_paint(cr);
        cairo_reset_clip(cr);
        if (!plain)
            cairo_surface_destroy(s);
    }

    struct FillState {
        const rt::Graphics::BeginFill* solid { nullptr };
        const rt::Graphics::BeginGradientFill* gradient { nullptr };
        const rt::Graphics::BeginBitmapFill* bitmap { nullptr };
        bool active() const { return solid || gradient || bitmap; }
    };

    void setFillSource(cairo_t* cr, const FillState& fill, const rt::ColorTransform& ct, cairo_surface_t** temp)
    {
        if (fill.solid) {
            setSource(cr, applyColors(fill.solid->color, fill.solid->alpha, ct));
        } else if (fill.gradient) {
            const auto& g = *fill.gradient;
            cairo_pattern_t* p = g.type == "radial"
                ? cairo_pattern_create_radial(std::clamp(g.focalPointRatio, -1.0, 1.0) * GradientHalf, 0, 0, 0, 0, GradientHalf)
                : cairo_pattern_create_linear(-GradientHalf, 0, GradientHalf, 0);
            std::size_t n = std::min({ g.colors.size(), g.alphas.size(), g.ratios.size() });
            for (std::size_t i = 0; i < n; ++i) {
                Rgba c = applyColors(g.colors[i], g.alphas[i], ct);
                cairo_pattern_add_color_stop_rgba(p, std::clamp(g.ratios[i], 0.0, 255.0) / 255, c.r, c.g, c.b, c.a);
            }
            cairo_pattern_set_extend(p, g.spreadMethod == "reflect" ? CAIRO_EXTEND_REFLECT
                    : g.spreadMethod == "repeat"                     ? CAIRO_EXTEND_REPEAT
                                                                     : CAIRO_EXTEND_PAD);
            if (invertible(g.matrix)) {
                cairo_matrix_t pm = toCairo(g.matrix);
                cairo_matrix_invert(&pm);
                cairo_pattern_set_matrix(p, &pm);
            }
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
        } else if (fill.bitmap && fill.bitmap->bitmap && !std::as_const(*fill.bitmap->bitmap).pixels().empty()) {
            const auto& b = *fill.bitmap;
            cairo_surface_t* s;
            if (onlyAlpha(ct) && ct.alphaMultiplier >= 1) {
                s = surfaceOf(b.bitmap);
            } else {
                s = makeSurface(*b.bitmap, &ct);
                *temp = s;
            }
            cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
            cairo_pattern_set_extend(p, b.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
            cairo_pattern_set_filter(p, b.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            if (invertible(b.matrix)) {
                cairo_matrix_t pm = toCairo(b.matrix);
                cairo_matrix_invert(&pm);
                cairo_pattern_set_matrix(p, &pm);
            }
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
        } else {
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
        }
    }

    void stroke(cairo_t* cr, const rt::Graphics::LineStyle& style, const std::vector<PathOp>& ops,
        const rt::Matrix& m, const rt::ColorTransform& ct)
    {
        if (std::isnan(style.thickness) || ops.empty())
            return;
        bool drawsSomething = std::any_of(ops.begin(), ops.end(), [](const PathOp& op) { return op.kind != PathOp::Move; });
        if (!drawsSomething)
            return;
        cairo_save(cr);
        setMatrix(cr, m);
        replay(cr, ops);
        double width = style.thickness;
        if (width <= 0 || style.scaleMode == "none") {
            // A hairline is one stage pixel whatever the scale; "none" keeps the thickness in stage pixels.
            cairo_identity_matrix(cr);
            width = (width <= 0 ? 1 : width) * pixelScale;
        }
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, style.caps == "none" ? CAIRO_LINE_CAP_BUTT
                : style.caps == "square"             ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, style.joints == "miter" ? CAIRO_LINE_JOIN_MITER
                : style.joints == "bevel"                ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_ROUND);
        cairo_set_miter_limit(cr, std::max(1.0, style.miterLimit));
        setSource(cr, applyColors(style.color, style.alpha, ct));
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    void graphics(const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
    {
        if (g.empty())
            return;
        using G = rt::Graphics;
        FillState fill;
        // Scratch paths kept between objects, so that a frame allocates no path per object.
        PathBuilder& fillPath = scratchFill;
        PathBuilder& strokePath = scratchStroke;
        fillPath.reset();
        strokePath.reset();
        rt::Graphics::LineStyle line;
        std::vector<std::pair<rt::Graphics::LineStyle, std::vector<PathOp>>> pendingStrokes;
        double penX = 0, penY = 0;

        auto endStrokeRun = [&] {
            if (!std::isnan(line.thickness) && !strokePath.ops.empty()) {
                if (fill.active())
                    pendingStrokes.emplace_back(line, strokePath.ops);
                else
                    stroke(cr, line, strokePath.ops, m, ct);
            }
            strokePath.restartAt(penX, penY);
        };
        auto flush = [&] {
            if (capturedPath && fill.active()) {
                capturedPath->insert(capturedPath->end(), fillPath.ops.begin(), fillPath.ops.end());
            } else if (fill.active() && !fillPath.ops.empty()) {
                setMatrix(cr, m);
                replay(cr, fillPath.ops);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_surface_t* temp = nullptr;
                setFillSource(cr, fill, ct, &temp);
                cairo_fill(cr);
                if (temp)
                    cairo_surface_destroy(temp);
            }
            fillPath.restartAt(penX, penY);
            auto f = fill;
            fill = {};
            for (auto& [style, ops] : pendingStrokes)
                stroke(cr, style, ops, m, ct);
            pendingStrokes.clear();
            endStrokeRun();
            fill = f;
        };
        // A path only counts for the strokes while a line style is set, and for a fill while one is.
        auto both = [&](auto&& fn) {
            if (fill.active())
                fn(fillPath);
            if (!std::isnan(line.thickness))
                fn(strokePath);
        };
        for (const auto& command : g.commands()) {
            std::visit(
                [&](const auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, G::LineStyle>) {
                        endStrokeRun();
                        line = c;
                    } else if constexpr (std::is_same_v<T, G::BeginFill>) {
                        flush();
                        fill = {};
                        fill.solid = &c;
                    } else if constexpr (std::is_same_v<T, G::BeginGradientFill>) {
                        flush();
                        fill = {};
                        fill.gradient = &c;
                    } else if constexpr (std::is_same_v<T, G::BeginBitmapFill>) {
                        flush();
                        fill = {};
                        fill.bitmap = &c;
                    } else if constexpr (std::is_same_v<T, G::EndFill>) {
                        flush();
                        fill = {};
                    } else if constexpr (std::is_same_v<T, G::MoveTo>) {
                        both([&](PathBuilder& p) { p.move(c.x, c.y); });
                        penX = c.x, penY = c.y;
                    } else if constexpr (std::is_same_v<T, G::LineTo>) {
                        both([&](PathBuilder& p) { p.line(c.x, c.y); });
                        penX = c.x, penY = c.y;
                    } else if constexpr (std::is_same_v<T, G::CurveTo>) {
                        double x1 = penX + 2.0 / 3 * (c.controlX - penX), y1 = penY + 2.0 / 3 * (c.controlY - penY);
                        double x2 = c.anchorX + 2.0 / 3 * (c.controlX - c.anchorX),
                               y2 = c.anchorY + 2.0 / 3 * (c.controlY - c.anchorY);
                        both([&](PathBuilder& p) { p.cubic(x1, y1, x2, y2, c.anchorX, c.anchorY); });
                        penX = c.anchorX, penY = c.anchorY;
                    } else if constexpr (std::is_same_v<T, G::DrawRect>) {
                        both([&](PathBuilder& p) {
                            p.move(c.x, c.y);
                            p.line(c.x + c.width, c.y);
                            p.line(c.x + c.width, c.y + c.height);
                            p.line(c.x, c.y + c.height);
                            p.close();
                        });
                        penX = c.x, penY = c.y;
                    } else if constexpr (std::is_same_v<T, G::DrawRoundRect>) {
                        double eh = std::isnan(c.ellipseHeight) ? c.ellipseWidth : c.ellipseHeight;
                        double rx = std::clamp(c.ellipseWidth / 2, 0.0, std::abs(c.width) / 2);
                        double ry = std::clamp(eh / 2, 0.0, std::abs(c.height) / 2);
                        both([&](PathBuilder& p) {
                            p.roundRect(c.x, c.y, c.width, c.height, rx, ry, rx, ry, rx, ry, rx, ry);
                        });
                        penX = c.x, penY = c.y;
                    } else if constexpr (std::is_same_v<T, G::DrawRoundRectComplex>) {
                        double lim = std::min(std::abs(c.width), std::abs(c.height)) / 2;
                        auto r = [&](double v) { return std::clamp(v, 0.0, lim); };
                        both([&](PathBuilder& p) {
                            p.roundRect(c.x, c.y, c.width, c.height, r(c.topLeftRadius), r(c.topLeftRadius),
                                r(c.topRightRadius), r(c.topRightRadius), r(c.bottomRightRadius), r(c.bottomRightRadius),
                                r(c.bottomLeftRadius), r(c.bottomLeftRadius));
                        });
                        penX = c.x, penY = c.y;
                    } else if constexpr (std::is_same_v<T, G::DrawCircle>) {
                        both([&](PathBuilder& p) { p.ellipse(c.x, c.y, c.radius, c.radius); });
                        penX = c.x + c.radius, penY = c.y;
                    } else if constexpr (std::is_same_v<T, G::DrawEllipse>) {
                        both([&](PathBuilder& p) {
                            p.ellipse(c.x + c.width / 2, c.y + c.height / 2, c.width / 2, c.height / 2);
                        });
                        penX = c.x + c.width, penY = c.y + c.height / 2;
                    }
                },
                command);
        }
        flush();
        fill = {};
        endStrokeRun();
    }

    // One character of a text field: drawn into its cell, squeezed when the font's glyph is wider
    // than the advance the layout gave it, so that the ink stays within the character's box.
    void drawGlyph(cairo_t* cr, std::string_view utf8, const PangoFontDescription* font, double x, double baseline,
        double advance)
    {
        const Glyph& g = glyph(font, utf8);
        double w = g.width, base = g.baseline;
        PangoLayout* l = g.layout;
        cairo_save(cr);
        cairo_translate(cr, x, baseline);
        if (w > advance && w > 0)
            cairo_scale(cr, std::max(0.0, advance) / w, 1);
        cairo_move_to(cr, 0, -base);
        pango_cairo_show_layout(cr, l);
        cairo_restore(cr);
    }

    void drawText(const rt::TextField& tf, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
    {
        rt::Rectangle box = tf.getRect(&tf);
        setMatrix(cr, m);
        if (tf.background()) {
            setSource(cr, applyColors(tf.backgroundColor(), 1, ct));
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
            cairo_fill(cr);
        }
        cairo_save(cr);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_clip(cr);
        const auto& layout = tf.lineLayout();
        const auto& units = tf.textUnits();
        int first = std::clamp(tf.scrollV() - 1, 0, std::max(0, int(layout.lines.size()) - 1));
        int last = std::min(int(layout.lines.size()) - 1, tf.bottomScrollV() - 1);
        double top = layout.lines.empty() ? 0 : layout.lines[static_cast<std::size_t>(first)].y - Gutter;
        auto& metrics = rt::TextMetricsProvider::current();
        // Runs of characters share a font: looking it up anew for each costs a key built and
        // searched per character.
        const PangoFontDescription* font = nullptr;
        rt::TextFormat fontOf;
        auto fontFor = [&](const rt::TextFormat& f) {
            if (!font || f.font != fontOf.font || f.size != fontOf.size || f.bold != fontOf.bold
                || f.italic != fontOf.italic) {
                font = FontRegistry::instance().describe(f);
                fontOf = f;
            }
            return font;
        };
        for (int li = first; li <= last; ++li) {
            const auto& line = layout.lines[static_cast<std::size_t>(li)];
            double baseline = box.y + line.y - top + line.ascent;
            for (int i = line.begin; i < line.end; ++i) {
                char16_t u = units[static_cast<std::size_t>(i)];
                if (u == u'\r' || u == u'\n' || (u >= 0xDC00 && u <= 0xDFFF))
                    continue;
                rt::TextFormat f = tf.getTextFormat(i, i + 1);
                setSource(cr, applyColors(f.color.value_or(0), 1, ct));
                double x = box.x + layout.charX[static_cast<std::size_t>(i)];
                if (tf.displayAsPassword()) {
                    double adv = metrics.advance(u'*', f);
                    double size = f.size.value_or(12);
                    cairo_new_path(cr);
                    cairo_arc(cr, x + adv / 2, baseline - size * 0.3, std::min(adv * 0.35, size * 0.2), 0, 2 * M_PI);
                    cairo_fill(cr);
                    continue;
                }
                std::u16string one(1, u);
                double adv = metrics.advance(u, f) - f.letterSpacing.value_or(0);
                if (u >= 0xD800 && u <= 0xDBFF && i + 1 < int(units.size())) {
                    one.push_back(units[static_cast<std::size_t>(i) + 1]);
                    adv += metrics.advance(units[static_cast<std::size_t>(i) + 1], f);
                }
                // A link's line runs under the gaps between its words too, so it reads as one.
                if (f.underline.value_or(false)) {
                    double size = f.size.value_or(12);
                    double thickness = std::max(1.0, size / 16);
                    cairo_rectangle(cr, x, baseline + std::max(1.0, size / 10), adv + f.letterSpacing.value_or(0), thickness);
                    cairo_fill(cr);
                }
                if (u == u' ' || u == u'\t')
                    continue;
                drawGlyph(cr, rt::fromUtf16(one), fontFor(f), x, baseline, adv);
            }
        }
        // The caret of a focused input field, steady so that frames compare.
        auto stage = tf.stage();
        if (tf.type() == "input" && stage && stage->focus().get() == &tf && !layout.lines.empty()) {
            int caret = std::clamp(tf.caretIndex(), 0, tf.length());
            int li = std::max(0, tf.getLineIndexOfChar(caret < tf.length() ? caret : std::max(0, caret - 1)));
            li = std::clamp(li, first, std::max(first, last));
            const auto& line = layout.lines[static_cast<std::size_t>(li)];
            double x = caret < tf.length() ? layout.charX[static_cast<std::size_t>(caret)] : line.x + line.width;
            if (caret == tf.length() && caret > 0 && (units.back() == u'\n' || units.back() == u'\r'))
                x = line.x;
            double y = box.y + line.y - top;
            setSource(cr, applyColors(tf.defaultTextFormat().color.value_or(0), 1, ct));
            cairo_rectangle(cr, box.x + x, y, 1, line.ascent + line.descent);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        if (tf.border()) {
            setSource(cr, applyColors(tf.borderColor(), 1, ct));
            cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, std::max(0.0, box.width - 1), std::max(0.0, box.height - 1));
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_line_width(cr, pixelScale);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
};

Renderer::Renderer()
    : _impl(std::make_unique<Impl>())
{
}

Renderer::~Renderer() { uninstall(); }

void Renderer::install()
{
    rt::BitmapData::setDrawHandler([this](rt::BitmapData& target, const rt::DisplayObject& source,
                                       const rt::Matrix* matrix, const rt::ColorTransform* colors,
                                       const rt::Rectangle* clip, bool smoothing, std::string_view blend) {
        drawInto(target, source, matrix, colors, clip, smoothing, blend);
    });
    rt::StageText::setDrawHandler([this](const rt::StageText& text, rt::BitmapData& target) {
        std::vector<std::uint32_t> pre(target.pixels().size());
        toPremultiplied(target.pixels().data(), pre.data(), pre.size());
        cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pre.data()),
            CAIRO_FORMAT_ARGB32, target.width(), target.height(), target.width() * 4);
        cairo_t* cr = cairo_create(s);
        rt::Rectangle vp = text.viewPort();
        drawStageText(text, cr, rt::Matrix(1, 0, 0, 1, -vp.x, -vp.y));
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
        toStraight(pre.data(), target.pixels().data(), pre.size());
        if (!target.transparent())
            for (auto& p : target.pixels())
                p |= 0xFF000000u;
    });
    _installed = true;
}

void Renderer::uninstall()
{
    if (!_installed)
        return;
    rt::BitmapData::setDrawHandler(nullptr);
    rt::StageText::setDrawHandler(nullptr);
    _installed = false;
}

void Renderer::drawObject(const rt::DisplayObject& object, cairo_t* cr, const rt::Matrix& matrix,
    const rt::ColorTransform& colors, std::string_view blendMode)
{
    rt::Matrix ownToStage = object.concatenatedMatrix();
    if (invertible(ownToStage)) {
        ownToStage.invert();
        _impl->stageToDevice = rt::Matrix::multiply(ownToStage, matrix);
    } else {
        _impl->stageToDevice = matrix;
    }
    _impl->render(object, cr, matrix, colors, true, blendMode);
}

void Renderer::drawStage(const rt::Stage& stage, cairo_t* cr, const rt::Matrix& toDevice)
{
    _impl->pixelScale = std::max(1e-6, std::hypot(toDevice.a, toDevice.b));
    cairo_save(cr);
    setMatrix(cr, toDevice);
    std::uint32_t c = stage.color();
    cairo_set_source_rgb(cr, double((c >> 16) & 0xFF) / 255, double((c >> 8) & 0xFF) / 255, double(c & 0xFF) / 255);
    cairo_rectangle(cr, 0, 0, stage.stageWidth(), stage.stageHeight());
    cairo_fill(cr);
    cairo_restore(cr);
    drawObject(stage, cr, toDevice);
    for (const auto& text : stage.stageTexts()) {
        if (text->visible())
            drawStageText(*text, cr, toDevice);
    }
    for (const auto& view : stage.stageWebViews())
        drawWebView(*view, cr, toDevice);
    for (const auto& overlay : stage.nativeOverlays())
        drawNativeOverlay(*overlay, cr, toDevice);
    _impl->pixelScale = 1;
}

std::shared_ptr<rt::BitmapData> Renderer::renderStage(const rt::Stage& stage, double scale)
{
    int w = std::max(1, int(std::lround(stage.stageWidth() * scale)));
    int h = std::max(1, int(std::lround(stage.stageHeight() * scale)));
    auto out = rt::BitmapData::create(w, h, false, 0xFF000000u);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    drawStage(stage, cr, rt::Matrix(scale, 0, 0, scale, 0, 0));
    cairo_destroy(cr);
    cairo_surface_flush(s);
    unsigned char* base = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    auto& px = out->pixels();
    for (int y = 0; y < h; ++y) {
        toStraight(reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride),
            px.data() + static_cast<std::ptrdiff_t>(y) * w, static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] |= 0xFF000000u;
    }
    cairo_surface_destroy(s);
    return out;
}

void Renderer::drawStageText(const rt::StageText& text, cairo_t* cr, const rt::Matrix& toDevice)
{
    rt::Rectangle vp = text.viewPort();
    if (vp.width <= 0 || vp.height <= 0)
        return;
    cairo_save(cr);
    setMatrix(cr, toDevice);
    cairo_rectangle(cr, vp.x, vp.y, vp.width, vp.height);
    cairo_clip_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    std::string shown = text.text();
    if (text.displayAsPassword()) {
        std::size_t n = rt::utf16Length(shown);
        shown.clear();
        for (std::size_t i = 0; i < n; ++i)
            shown += "\u2022";
    }
    PangoLayout* l = _impl->textLayout();
    pango_layout_set_font_description(l,
        FontRegistry::instance().describe(
            text.fontFamily().empty() ? std::string("DejaVu Sans") : text.fontFamily(), text.fontSize(),
            text.fontWeight() == "bold", false));
    pango_layout_set_text(l, shown.data(), int(shown.size()));
    const bool right = text.textAlign() == "right" || text.textAlign() == "end";
    const double room = vp.width - 8;
    double x = vp.x + 4;
    if (text.multiline()) {
        pango_layout_set_width(l, int(room * PANGO_SCALE));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(l, text.textAlign() == "center" ? PANGO_ALIGN_CENTER
                : right                                            ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT);
    } else {
        // A one-line field never wraps: text wider than the box runs past its edge, the end in
        // sight while it is typed into, as on the device, and its start otherwise.
        pango_layout_set_width(l, -1);
        pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
    }
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    double th = double(logical.height) / PANGO_SCALE;
    if (!text.multiline()) {
        const double tw = double(logical.width) / PANGO_SCALE;
        if (tw > room)
            x -= text.hasFocus() ? tw - room : 0;
        else if (text.textAlign() == "center")
            x += (room - tw) / 2;
        else if (right)
            x += room - tw;
    }
    double y = text.multiline() ? vp.y + 4 : vp.y + (vp.height - th) / 2;
    std::uint32_t c = text.color();
    cairo_set_source_rgb(cr, double((c >> 16) & 0xFF) / 255, double((c >> 8) & 0xFF) / 255, double(c & 0xFF) / 255);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, l);
    if (text.hasFocus()) {
        PangoRectangle caret;
        pango_layout_get_cursor_pos(l, int(shown.size()), &caret, nullptr);
        cairo_rectangle(cr, x + double(caret.x) / PANGO_SCALE, y + double(caret.y) / PANGO_SCALE, 1.5,
            std::max(1.0, double(caret.height) / PANGO_SCALE));
        cairo_fill(cr);
    }
    pango_layout_set_width(l, -1);
    pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
    cairo_restore(cr);
}

void Renderer::drawWebView(const rt::StageWebView& view, cairo_t* cr, const rt::Matrix& toDevice)
{
    rt::Rectangle vp = view.viewPort();
    if (vp.width <= 0 || vp.height <= 0)
        return;
    constexpr double margin = 8;
    cairo_save(cr);
    setMatrix(cr, toDevice);
    cairo_rectangle(cr, vp.x, vp.y, vp.width, vp.height);
    cairo_clip_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    const std::string& shown = view.text();
    PangoLayout* l = _impl->textLayout();
    pango_layout_set_font_description(l, FontRegistry::instance().describe("DejaVu Sans", 20, false, false));
    pango_layout_set_text(l, shown.data(), int(shown.size()));
    pango_layout_set_width(l, int(std::max(1.0, vp.width - 2 * margin) * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    view.setContentHeight(double(logical.height) / PANGO_SCALE + 2 * margin);
    cairo_set_source_rgb(cr, double(0x4C) / 255, double(0x62) / 255, double(0x6D) / 255);
    cairo_move_to(cr, vp.x + margin, vp.y + margin - view.scrollY());
    pango_cairo_show_layout(cr, l);
    pango_layout_set_width(l, -1);
    cairo_restore(cr);
}

void Renderer::drawNativeOverlay(const rt::NativeOverlay& overlay, cairo_t* cr, const rt::Matrix& toDevice)
{
    const rt::Rectangle& frame = overlay.frame();
    if (frame.width <= 0 || frame.height <= 0)
        return;
    cairo_save(cr);
    setMatrix(cr, toDevice);
    cairo_rectangle(cr, frame.x, frame.y, frame.width, frame.height);
    cairo_clip(cr);
    std::uint32_t c = overlay.color();
    cairo_set_source_rgb(cr, double((c >> 16) & 0xFF) / 255, double((c >> 8) & 0xFF) / 255, double(c & 0xFF) / 255);
    cairo_paint(cr);
    if (const auto& bitmap = overlay.bitmap(); bitmap && !std::as_const(*bitmap).pixels().empty()) {
        const auto& pixels = std::as_const(*bitmap).pixels();
        std::vector<std::uint32_t> pre(pixels.size());
        toPremultiplied(pixels.data(), pre.data(), pre.size());
        cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pre.data()),
            CAIRO_FORMAT_ARGB32, bitmap->width(), bitmap->height(), bitmap->width() * 4);
        cairo_save(cr);
        cairo_translate(cr, frame.x, frame.y);
        cairo_scale(cr, frame.width / bitmap->width(), frame.height / bitmap->height());
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // The edges keep the picture's own colour instead of fading into the view's.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }
    if (const std::string& caption = overlay.caption(); !caption.empty()) {
        PangoLayout* l = _impl->textLayout();
        double size = std::clamp(frame.height * 0.3, 8.0, 40.0);
        pango_layout_set_font_description(l, FontRegistry::instance().describe("DejaVu Sans", size, true, false));
        pango_layout_set_text(l, caption.data(), int(caption.size()));
        pango_layout_set_width(l, int(std::max(1.0, frame.width - 8) * PANGO_SCALE));
        pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
        PangoRectangle logical;
        pango_layout_get_extents(l, nullptr, &logical);
        std::uint32_t ink = ((c >> 16 & 0xFF) * 3 + (c >> 8 & 0xFF) * 6 + (c & 0xFF)) / 10 > 128 ? 0x000000 : 0xFFFFFF;
        cairo_set_source_rgb(cr, double((ink >> 16) & 0xFF) / 255, double((ink >> 8) & 0xFF) / 255,
            double(ink & 0xFF) / 255);
        cairo_move_to(cr, frame.x + 4, frame.y + (frame.height - double(logical.height) / PANGO_SCALE) / 2);
        pango_cairo_show_layout(cr, l);
        pango_layout_set_width(l, -1);
        pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
    }
    cairo_restore(cr);
}

void Renderer::drawInto(rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix* matrix,
    const rt::ColorTransform* colors, const rt::Rectangle* clipRect, bool smoothing, std::string_view blendMode)
{
    // An opaque bitmap this renderer drew last and nothing changed since holds opaque pixels
    // only, and drawing over opaque pixels (over or added) leaves them opaque: no pixel needs a
    // look before or after. Frames drawn into one bitmap one after another are the usual case.
    const bool opaque = !target.transparent();
    const bool knownOpaque = opaque && _impl->lastTarget == &target && _impl->lastTargetChanges == target.changeCount()
        && _impl->lastTargetSize == std::make_pair(target.width(), target.height());
    auto& px = target.pixels();
    if (px.empty())
        return;
    // Opaque and fully clear pixels read the same premultiplied: a bitmap made of them only (any
    // opaque one, a cleared one) is drawn on in place, with no copy to convert there and back.
    // In blocks, so that the test of each block is a plain loop the compiler can widen: one
    // subtraction folds "opaque or clear" into one unsigned comparison (0 wraps to the top).
    constexpr std::size_t Block = 4096;
    auto opaqueOrClear = [](const std::uint32_t* p, std::size_t n) {
        std::uint32_t mixed = 0;
        for (std::size_t k = 0; k < n; ++k)
            mixed |= (p[k] - 1u) < 0xFEFFFFFFu;
        return mixed == 0;
    };
    bool inPlace = true;
    for (std::size_t i = 0; i < px.size() && inPlace && !knownOpaque; i += Block)
        inPlace = opaqueOrClear(px.data() + i, std::min(Block, px.size() - i));
    std::vector<std::uint32_t> pre;
    std::uint32_t* drawn = px.data();
    if (!inPlace) {
        pre.resize(px.size());
        toPremultiplied(px.data(), pre.data(), pre.size());
        drawn = pre.data();
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(drawn),
        CAIRO_FORMAT_ARGB32, target.width(), target.height(), target.width() * 4);
    cairo_t* cr = cairo_create(s);
    if (clipRect) {
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_clip(cr);
    }
    cairo_set_antialias(cr, smoothing ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_DEFAULT);
    rt::Matrix m = matrix ? *matrix : rt::Matrix();
    _impl->pixelScale = 1;
    drawObject(source, cr, m, colors ? *colors : rt::ColorTransform(), blendMode);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    if (knownOpaque) {
        _impl->lastTargetChanges = target.changeCount();
        return;
    }
    if (!inPlace)
        toStraight(drawn, px.data(), px.size());
    // One look per block: a block of an opaque bitmap that the drawing left opaque (most of
    // them) is neither straightened nor written again.
    auto allOpaque = [](const std::uint32_t* p, std::size_t n) {
        std::uint32_t all = ~0u;
        for (std::size_t k = 0; k < n; ++k)
            all &= p[k];
        return all >= 0xFF000000u;
    };
    for (std::size_t i = 0; i < px.size(); i += Block) {
        const std::size_t n = std::min(Block, px.size() - i);
        std::uint32_t* block = px.data() + i;
        if (opaque && allOpaque(block, n))
            continue;
        // Drawn in place, only the pixels the drawing left partly transparent read otherwise
        // straight.
        if (inPlace && !opaqueOrClear(block, n)) {
            for (std::size_t k = 0; k < n; ++k) {
                if (block[k] < 0xFF000000u && block[k] != 0)
                    toStraight(&block[k], &block[k], 1);
            }
        }
        if (opaque)
            for (std::size_t k = 0; k < n; ++k)
                block[k] |= 0xFF000000u;
    }
    _impl->lastTarget = opaque ? &target : nullptr;
    _impl->lastTargetChanges = target.changeCount();
    _impl->lastTargetSize = { target.width(), target.height() };
}

void Renderer::toPremultiplied(const std::uint32_t* argb, std::uint32_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = argb[i], a = p >> 24;
        if (a == 255) {
            out[i] = p;
        } else if (a == 0) {
            out[i] = 0;
        } else {
            auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[i] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
        }
    }
}

void Renderer::toStraight(const std::uint32_t* premultiplied, std::uint32_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = premultiplied[i], a = p >> 24;
        if (a == 255 || a == 0) {
            out[i] = a == 0 ? 0 : p;
        } else {
            auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            out[i] = (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
        }
    }
}

} // namespace brimble
