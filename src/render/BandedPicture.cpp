#include "render/BandedPicture.h"

#include "render/Bands.h"
#include "render/CairoHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace brimble {

namespace {

// The clip in force as one rectangle of whole device pixels, if it is one.
bool wholePixelClip(cairo_t* cr, cairo_rectangle_t& out)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool whole = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1;
    if (whole) {
        out = clip->rectangles[0];
        for (double v : {out.x, out.y, out.width, out.height})
            whole = whole && v == std::floor(v) && std::abs(v) < 1e6;
    }
    cairo_rectangle_list_destroy(clip);
    return whole;
}

bool wholePixel(double v)
{
    return std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e6;
}

// A view of an image surface's pixels of its own, for one band's drawing: no Cairo object is drawn
// with by two threads.
cairo_surface_t* viewOf(cairo_surface_t* s)
{
    return cairo_image_surface_create_for_data(cairo_image_surface_get_data(s), cairo_image_surface_get_format(s),
        cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s));
}

bool plainImage(cairo_surface_t* s)
{
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(s, &sx, &sy);
    return sx == 1 && sy == 1 && cairo_image_surface_get_data(s);
}

// The clip in force as the rectangle of whole pixels it lets through whole and the rectangle of
// whole pixels around it (the rim between them cut at the clip's edges), when it is one rectangle
// between pixels: a list scrolled through a scale clips so. Cairo says only whether a clip is
// whole pixels, so the pixels inside the rim are asked whether the clip holds them all.
bool clipBetweenPixels(cairo_t* cr, cairo_rectangle_t& inside, cairo_rectangle_t& around)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Clipping takes the path drawn so far: it is set aside as the device has it, and put back.
    cairo_path_t* path = cairo_copy_path(cr);
    if (path->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(path);
        cairo_restore(cr);
        return false;
    }
    cairo_new_path(cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    bool held = wholePixel(x0) && wholePixel(y0) && wholePixel(x1) && wholePixel(y1) && x1 - x0 > 2 && y1 - y0 > 2;
    if (held) {
        around = {x0, y0, x1 - x0, y1 - y0};
        inside = {x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2};
        cairo_rectangle(cr, inside.x, inside.y, inside.width, inside.height);
        cairo_clip(cr);
        cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
        held = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1 && clip->rectangles[0].x == inside.x
            && clip->rectangles[0].y == inside.y && clip->rectangles[0].width == inside.width
            && clip->rectangles[0].height == inside.height;
        cairo_rectangle_list_destroy(clip);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    cairo_restore(cr);
    return held;
}

// The target drawn on through the clip in force, where bands can cut what is drawn: an image of
// 32-bit pixels at one pixel a unit under a clip of one rectangle of whole pixels. `box` comes
// back as the device pixels of it that both let through, `ox` and `oy` as its device offset.
// With `rim`, a clip of one rectangle between pixels serves too: `box` is then of the pixels it
// holds whole, and `rim` the whole pixels around it, for the caller to draw the rest through the
// clip itself.
cairo_surface_t* bandedTarget(cairo_t* cr, double box[4], double& ox, double& oy, cairo_rectangle_t* rim = nullptr)
{
    cairo_surface_t* target = draw::pixelTarget(cr);
    cairo_rectangle_t clip;
    if (!target || !plainImage(target))
        return nullptr;
    if (rim)
        *rim = {0, 0, 0, 0};
    if (!wholePixelClip(cr, clip) && !(rim && clipBetweenPixels(cr, clip, *rim)))
        return nullptr;
    cairo_surface_get_device_offset(target, &ox, &oy);
    box[0] = std::max(clip.x, -ox), box[1] = std::max(clip.y, -oy);
    box[2] = std::min(clip.x + clip.width, cairo_image_surface_get_width(target) - ox);
    box[3] = std::min(clip.y + clip.height, cairo_image_surface_get_height(target) - oy);
    return target;
}

// Narrows `box` to [x0, x1) x [y0, y1).
void narrow(double box[4], double x0, double y0, double x1, double y1)
{
    box[0] = std::max(box[0], x0), box[1] = std::max(box[1], y0);
    box[2] = std::min(box[2], x1), box[3] = std::min(box[3], y1);
}

// What a path filled is made of, as Cairo takes it: lines along the axes alone (one box, or
// more), or other lines and curves.
enum class Outline { Box, Boxes, Curved };

// The path's outline, and for one box its corners as x0, y0, x1, y1.
Outline outlineOf(const cairo_path_t* path, double box[4])
{
    using Point = std::pair<double, double>;
    std::vector<std::vector<Point>> figures;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        if (d.header.type == CAIRO_PATH_CURVE_TO)
            return Outline::Curved;
        if (d.header.type == CAIRO_PATH_CLOSE_PATH)
            continue;
        const Point p {path->data[i + 1].point.x, path->data[i + 1].point.y};
        if (d.header.type == CAIRO_PATH_MOVE_TO || figures.empty())
            figures.emplace_back();
        else if (const Point& last = figures.back().back(); p.first != last.first && p.second != last.second)
            return Outline::Curved;
        figures.back().push_back(p);
    }
    // A move alone draws nothing (Cairo ends a closed figure with one).
    std::erase_if(figures, [](const std::vector<Point>& f) { return f.size() < 2; });
    if (figures.size() != 1)
        return Outline::Boxes;
    std::vector<Point>& corners = figures[0];
    if (corners.size() == 5 && corners[4] == corners[0])
        corners.pop_back();
    if (corners.size() != 4)
        return Outline::Boxes;
    // Four corners each one step along one axis from the last, the last one step from the first.
    const double x0 = std::min(corners[0].first, corners[2].first), x1 = std::max(corners[0].first, corners[2].first);
    const double y0 = std::min(corners[0].second, corners[2].second),
                 y1 = std::max(corners[0].second, corners[2].second);
    for (std::size_t k = 0; k < 4; ++k) {
        const Point& a = corners[k];
        const Point& b = corners[(k + 1) % 4];
        const bool corner = (a.first == x0 || a.first == x1) && (a.second == y0 || a.second == y1);
        if (!corner || (a.first != b.first) == (a.second != b.second))
            return Outline::Boxes;
    }
    if (x1 <= x0 || y1 <= y0)
        return Outline::Boxes;
    box[0] = x0, box[1] = y0, box[2] = x1, box[3] = y1;
    return Outline::Box;
}

// The strips of `rim` around `box` (inside it), each as x0, y0, x1, y1: the pixels a drawing
// through a clip between pixels touches that the bands leave. None overlaps another, so that
// each pixel is drawn once.
template<typename Strip> void forEachRimStrip(const cairo_rectangle_t& rim, const double box[4], Strip&& strip)
{
    const double rx0 = rim.x, ry0 = rim.y, rx1 = rim.x + rim.width, ry1 = rim.y + rim.height;
    const double y0 = std::clamp(box[1], ry0, ry1), y1 = std::clamp(box[3], y0, ry1);
    const double x0 = std::clamp(box[0], rx0, rx1), x1 = std::clamp(box[2], x0, rx1);
    const double strips[4][4] = {
        {rx0, ry0, rx1, y0},
        {rx0, y1, rx1, ry1},
        {rx0, y0, x0, y1},
        {x1, y0, rx1, y1},
    };
    for (const auto& s : strips)
        if (s[2] > s[0] && s[3] > s[1])
            strip(s[0], s[1], s[2], s[3]);
}

// Paints `src` with its pixel (0, 0) at (x, y), through the alpha of `cut` at (mx, my) if there is
// one, inside the device rectangle [x0, x1) x [y0, y1) of the context's clip.
void paintInside(cairo_t* c, double x0, double y0, double x1, double y1, cairo_surface_t* src, double x, double y,
    cairo_surface_t* cut, double mx, double my)
{
    cairo_rectangle(c, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(c);
    cairo_set_source_surface(c, src, x, y);
    if (cut)
        cairo_mask_surface(c, cut, mx, my);
    else
        cairo_paint(c);
}

// What a paint through a clip between pixels draws outside `box`, the pixels the bands drew,
// within `rim`: the strips around the box, each through the clip in force, as one paint draws
// them.
void paintRim(cairo_t* cr, const cairo_rectangle_t& rim, const double box[4], cairo_surface_t* picture, double x,
    double y, cairo_surface_t* mask, double mx, double my)
{
    cairo_surface_t* src = viewOf(picture);
    cairo_surface_t* cut = mask ? viewOf(mask) : nullptr;
    forEachRimStrip(rim, box, [&](double sx0, double sy0, double sx1, double sy1) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        paintInside(cr, sx0, sy0, sx1, sy1, src, x, y, cut, mx, my);
        cairo_restore(cr);
    });
    if (cut)
        cairo_surface_destroy(cut);
    cairo_surface_destroy(src);
}

} // namespace

bool BandedPicture::paintAt(
    cairo_t* cr, cairo_surface_t* picture, double x, double y, cairo_surface_t* mask, double mx, double my)
{
    const cairo_operator_t op = cairo_get_operator(cr);
    // Keeping the target only where the picture covers it touches it outside the picture too.
    const bool bounded = op == CAIRO_OPERATOR_OVER;
    if ((!bounded && (op != CAIRO_OPERATOR_DEST_IN || mask)) || !plainImage(picture) || (mask && !plainImage(mask))
        || !wholePixel(x) || !wholePixel(y) || (mask && (!wholePixel(mx) || !wholePixel(my))))
        return false;
    // Too few pixels to cut wherever the clip lies: known before the clip's shape is asked for,
    // which may cost a copy of the path.
    const auto pixels = [](cairo_surface_t* s) {
        return double(cairo_image_surface_get_width(s)) * cairo_image_surface_get_height(s);
    };
    if ((bounded && pixels(picture) < LeastPixels) || (mask && pixels(mask) < LeastPixels))
        return false;
    // The device pixels drawn: the clip's, the picture's and the mask's, within the surface.
    double box[4], ox = 0, oy = 0;
    cairo_rectangle_t rim;
    cairo_surface_t* target = bandedTarget(cr, box, ox, oy, &rim);
    if (!target)
        return false;
    if (bounded)
        narrow(box, x, y, x + cairo_image_surface_get_width(picture), y + cairo_image_surface_get_height(picture));
    if (mask)
        narrow(box, mx, my, mx + cairo_image_surface_get_width(mask), my + cairo_image_surface_get_height(mask));
    const double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    const bool between = rim.width > 0;
    if ((x1 <= x0 || y1 <= y0) && !between)
        return true;
    if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < LeastPixels)
        return false;

    cairo_surface_flush(target);
    cairo_surface_flush(picture);
    if (mask)
        cairo_surface_flush(mask);
    const int first = int(y0), rows = int(y1 - y0);
    Bands::run(rows, BandRows, [&](int b0, int b1) {
        cairo_surface_t* view = viewOf(target);
        cairo_surface_set_device_offset(view, ox, oy);
        cairo_surface_t* src = viewOf(picture);
        cairo_surface_t* cut = mask ? viewOf(mask) : nullptr;
        cairo_t* c = cairo_create(view);
        cairo_set_operator(c, op);
        paintInside(c, x0, first + b0, x1, first + b1, src, x, y, cut, mx, my);
        cairo_destroy(c);
        if (cut)
            cairo_surface_destroy(cut);
        cairo_surface_destroy(src);
        cairo_surface_finish(view);
        cairo_surface_destroy(view);
    });
    cairo_surface_mark_dirty(target);
    if (between)
        paintRim(cr, rim, box, picture, x, y, mask, mx, my);
    return true;
}

bool BandedPicture::fill(cairo_t* cr)
{
    // An opaque colour only: over a surface Cairo made and knows is clear, it blends a
    // see-through one's edges otherwise than over the bands' views.
    double red = 0, green = 0, blue = 0, alpha = 0;
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER
        || cairo_pattern_get_rgba(cairo_get_source(cr), &red, &green, &blue, &alpha) != CAIRO_STATUS_SUCCESS
        || alpha < 1)
        return false;
    // The path as the device has it: Cairo holds it so already, and gives it back exactly.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_identity_matrix(cr);
    double ex0, ey0, ex1, ey1;
    cairo_fill_extents(cr, &ex0, &ey0, &ex1, &ey1);
    cairo_set_matrix(cr, &matrix);
    ex0 = std::floor(ex0), ey0 = std::floor(ey0), ex1 = std::ceil(ex1), ey1 = std::ceil(ey1);
    // A small shape costs little on one thread, and the clip is not asked about for it.
    if ((ex1 - ex0) * (ey1 - ey0) < LeastPixels)
        return false;
    double box[4], ox = 0, oy = 0;
    cairo_rectangle_t rim;
    cairo_surface_t* target = bandedTarget(cr, box, ox, oy, &rim);
    if (!target)
        return false;
    const bool between = rim.width > 0;
    cairo_identity_matrix(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_matrix(cr, &matrix);
    narrow(box, ex0, ey0, ex1, ey1);
    if (between && path->status == CAIRO_STATUS_SUCCESS) {
        // Through a clip between pixels Cairo fills a shape of lines along the axes as boxes,
        // whose own edges come out otherwise than in bands: one box is filled in bands only over
        // the pixels it covers whole, the rest through the clip; several are left to the caller.
        double inner[4];
        switch (outlineOf(path, inner)) {
        case Outline::Box:
            narrow(box, std::ceil(inner[0]), std::ceil(inner[1]), std::floor(inner[2]), std::floor(inner[3]));
            break;
        case Outline::Boxes:
            box[2] = box[0];
            break;
        case Outline::Curved:
            break;
        }
    }
    const double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    const bool worth = x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) >= LeastPixels;
    if (!worth) {
        cairo_path_destroy(path);
        path = nullptr;
    }
    if ((x1 <= x0 || y1 <= y0) && !between) {
        cairo_new_path(cr);
        return true;
    }
    if (!path || path->status != CAIRO_STATUS_SUCCESS) {
        if (path)
            cairo_path_destroy(path);
        return false;
    }
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    const double tolerance = cairo_get_tolerance(cr);
    cairo_surface_flush(target);
    const int first = int(y0);
    // A shape's coverage in a row comes from its edges alone, whatever rows the clip lets through.
    Bands::run(int(y1 - y0), BandRows, [&](int b0, int b1) {
        cairo_surface_t* view = viewOf(target);
        cairo_surface_set_device_offset(view, ox, oy);
        cairo_t* c = cairo_create(view);
        cairo_set_antialias(c, antialias);
        cairo_set_fill_rule(c, rule);
        cairo_set_tolerance(c, tolerance);
        cairo_rectangle(c, x0, first + b0, x1 - x0, b1 - b0);
        cairo_clip(c);
        cairo_append_path(c, path);
        cairo_set_source_rgb(c, red, green, blue);
        cairo_fill(c);
        cairo_destroy(c);
        cairo_surface_finish(view);
        cairo_surface_destroy(view);
    });
    cairo_new_path(cr);
    cairo_surface_mark_dirty(target);
    if (between) {
        forEachRimStrip(rim, box, [&](double sx0, double sy0, double sx1, double sy1) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, sx0, sy0, sx1 - sx0, sy1 - sy0);
            cairo_clip(cr);
            cairo_append_path(cr, path);
            cairo_fill(cr);
            cairo_restore(cr);
        });
    }
    cairo_path_destroy(path);
    return true;
}

bool BandedPicture::paint(cairo_t* cr, cairo_surface_t* picture, cairo_filter_t filter, double alpha)
{
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_surface_t* target = draw::pixelTarget(cr);
    if (!target)
        return false;
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const int pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    cairo_rectangle_t clip;
    if (scaleX != 1 || scaleY != 1 || m.xy != 0 || m.yx != 0 || pw <= 0 || ph <= 0 || !wholePixelClip(cr, clip))
        return false;

    // The rows the drawing covers, as Cairo bounds them: its clip with the picture's rectangle,
    // within the surface.
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    double ex0, ey0, ex1, ey1;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, pw, ph);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &ex0, &ey0, &ex1, &ey1);
    cairo_restore(cr);
    const int first = std::max(int(ey0), int(-oy));
    const int end = std::min(int(ey1), height - int(oy));
    if (end <= first)
        return true;

    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    const double tolerance = cairo_get_tolerance(cr);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    const int stride = cairo_image_surface_get_stride(target);
    const cairo_format_t pictureFormat = cairo_image_surface_get_format(picture);
    const int pictureStride = cairo_image_surface_get_stride(picture);
    cairo_surface_flush(target);
    cairo_surface_flush(picture);
    unsigned char* pixels = cairo_image_surface_get_data(target);
    unsigned char* source = cairo_image_surface_get_data(picture);
    if (!pixels || !source)
        return false;

    // Cairo fits its fixed-point transform of the picture to the centre of the area drawn, and
    // a band of other bounds would sample a little elsewhere: each band is a pair of strips as
    // far from the centre as each other, the outermost rows first, so that it has the centre of
    // the whole.
    const int rows = end - first, middle = first + rows / 2;
    Bands::run((rows + 1) / 2, BandRows / 2, [&](int b0, int b1) {
        // Surfaces of the band's own over the same pixels: no Cairo object is drawn with by two
        // threads, and a band writes only its own rows.
        cairo_surface_t* view = cairo_image_surface_create_for_data(pixels, format, width, height, stride);
        cairo_surface_set_device_offset(view, ox, oy);
        cairo_surface_t* src = cairo_image_surface_create_for_data(source, pictureFormat, pw, ph, pictureStride);
        cairo_t* c = cairo_create(view);
        cairo_set_antialias(c, antialias);
        cairo_set_tolerance(c, tolerance);
        cairo_rectangle(c, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(c);
        const int top0 = first + b0, top1 = std::min(first + b1, middle);
        const int bottom0 = std::max(end - b1, middle), bottom1 = end - b0;
        if (top1 > top0)
            cairo_rectangle(c, -ox, top0, width, top1 - top0);
        if (bottom1 > bottom0)
            cairo_rectangle(c, -ox, bottom0, width, bottom1 - bottom0);
        cairo_clip(c);
        cairo_set_matrix(c, &m);
        cairo_set_source_surface(c, src, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c), filter);
        cairo_rectangle(c, 0, 0, pw, ph);
        cairo_clip(c);
        cairo_paint_with_alpha(c, alpha);
        cairo_destroy(c);
        cairo_surface_destroy(src);
        cairo_surface_finish(view);
        cairo_surface_destroy(view);
    });
    cairo_surface_mark_dirty(target);
    return true;
}

} // namespace brimble
