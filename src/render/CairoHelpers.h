#pragma once

#include "render/BandedPicture.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The small pieces every part of the renderer speaks in: colours through a colour transform,
// matrices handed to Cairo, premultiplied pixels packed and unpacked, the box a drawing reaches.
namespace brimble::draw {

struct Rgba {
    double r, g, b, a;
};

inline double clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

inline Rgba applyColors(std::uint32_t rgb, double alpha, const rt::ColorTransform& ct)
{
    auto ch = [](std::uint32_t v, int shift) { return double((v >> shift) & 0xFF); };
    return {clamp01((ch(rgb, 16) * ct.redMultiplier + ct.redOffset) / 255),
        clamp01((ch(rgb, 8) * ct.greenMultiplier + ct.greenOffset) / 255),
        clamp01((ch(rgb, 0) * ct.blueMultiplier + ct.blueOffset) / 255),
        clamp01((clamp01(alpha) * 255 * ct.alphaMultiplier + ct.alphaOffset) / 255)};
}

inline void setSource(cairo_t* cr, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The child's colours first, then the parent's.
inline rt::ColorTransform combine(const rt::ColorTransform& child, const rt::ColorTransform& parent)
{
    return {child.redMultiplier * parent.redMultiplier, child.greenMultiplier * parent.greenMultiplier,
        child.blueMultiplier * parent.blueMultiplier, child.alphaMultiplier * parent.alphaMultiplier,
        child.redOffset * parent.redMultiplier + parent.redOffset,
        child.greenOffset * parent.greenMultiplier + parent.greenOffset,
        child.blueOffset * parent.blueMultiplier + parent.blueOffset,
        child.alphaOffset * parent.alphaMultiplier + parent.alphaOffset};
}

inline bool onlyAlpha(const rt::ColorTransform& ct)
{
    return ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 && ct.redOffset == 0
        && ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
}

inline cairo_matrix_t toCairo(const rt::Matrix& m)
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

inline void setMatrix(cairo_t* cr, const rt::Matrix& m)
{
    cairo_matrix_t c = toCairo(m);
    cairo_set_matrix(cr, &c);
}

// Where a surface's pixel (0, 0) stands when it is set as a source at (x, y) through the identity.
inline void pixelOrigin(cairo_surface_t* s, double& x, double& y)
{
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(s, &dx, &dy);
    x -= dx, y -= dy;
}

// A surface's pixels at (x, y) of the device, whatever the context's matrix.
inline void paintAt(cairo_t* cr, cairo_surface_t* s, double x, double y)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double px = x, py = y;
    pixelOrigin(s, px, py);
    if (!BandedPicture::paintAt(cr, s, px, py)) {
        cairo_set_source_surface(cr, s, x, y);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// The surface of a pattern painted through the identity and where its pixel (0, 0) stands, when it
// is a plain surface pattern; null otherwise.
inline cairo_surface_t* plainSurfaceOf(cairo_t* cr, cairo_pattern_t* p, double& x, double& y)
{
    cairo_surface_t* s = nullptr;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || m.x0 != 0 || m.y0 != 0)
        return nullptr;
    if (cairo_pattern_get_type(p) != CAIRO_PATTERN_TYPE_SURFACE
        || cairo_pattern_get_surface(p, &s) != CAIRO_STATUS_SUCCESS || cairo_pattern_get_extend(p) != CAIRO_EXTEND_NONE)
        return nullptr;
    cairo_pattern_get_matrix(p, &m);
    if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1)
        return nullptr;
    x = -m.x0, y = -m.y0;
    pixelOrigin(s, x, y);
    return s;
}

// Paints `p` through the identity, as setting it as the source and painting does.
inline void paintPattern(cairo_t* cr, cairo_pattern_t* p)
{
    double x = 0, y = 0;
    cairo_surface_t* s = plainSurfaceOf(cr, p, x, y);
    if (!s || !BandedPicture::paintAt(cr, s, x, y)) {
        cairo_set_source(cr, p);
        cairo_paint(cr);
    }
}

// Paints `p` through the alpha of `mask`, both through the identity, as cairo_mask does.
inline void maskPattern(cairo_t* cr, cairo_pattern_t* p, cairo_pattern_t* mask)
{
    double x = 0, y = 0, mx = 0, my = 0;
    cairo_surface_t* s = plainSurfaceOf(cr, p, x, y);
    cairo_surface_t* m = plainSurfaceOf(cr, mask, mx, my);
    if (!s || !m || !BandedPicture::paintAt(cr, s, x, y, m, mx, my)) {
        cairo_set_source(cr, p);
        cairo_mask(cr, mask);
    }
}

// The image surface of 32-bit pixels (with alpha or without) the context draws on now, or null
// when it draws on another kind: where pixels may be written as they would composite.
inline cairo_surface_t* pixelTarget(cairo_t* cr)
{
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    return format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24 ? target : nullptr;
}

// Device pixels a drawing can touch, as the corners of a box; empty while nothing can.
struct Reach {
    double x0 {INFINITY}, y0 {INFINITY}, x1 {-INFINITY}, y1 {-INFINITY};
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

inline bool invertible(const rt::Matrix& m)
{
    return std::isfinite(m.a * m.d - m.b * m.c) && (m.a * m.d - m.b * m.c) != 0;
}

// Premultiplied channels in 0..1 as one ARGB pixel.
inline std::uint32_t pack(float a, float r, float g, float b)
{
    // Rounded half away from zero, as lround does, without its call: the values are never negative.
    auto q = [](float v) {
        const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        const auto whole = std::uint32_t(scaled);
        return scaled - float(whole) >= 0.5f ? whole + 1 : whole;
    };
    return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

inline void unpack(std::uint32_t p, float& a, float& r, float& g, float& b)
{
    a = float(p >> 24) / 255.0f;
    r = float((p >> 16) & 0xFF) / 255.0f;
    g = float((p >> 8) & 0xFF) / 255.0f;
    b = float(p & 0xFF) / 255.0f;
}

} // namespace brimble::draw
