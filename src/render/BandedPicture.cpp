#include "render/BandedPicture.h"

#include "render/Bands.h"
#include "render/CairoHelpers.h"

#include <algorithm>
#include <cmath>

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

// The target drawn on through the clip in force, where bands can cut what is drawn: an image of
// 32-bit pixels at one pixel a unit under a clip of one rectangle of whole pixels. `box` comes
// back as the device pixels of it that both let through, `ox` and `oy` as its device offset.
cairo_surface_t* bandedTarget(cairo_t* cr, double box[4], double& ox, double& oy)
{
    cairo_surface_t* target = draw::pixelTarget(cr);
    cairo_rectangle_t clip;
    if (!target || !plainImage(target) || !wholePixelClip(cr, clip))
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
    // The device pixels drawn: the clip's, the picture's and the mask's, within the surface.
    double box[4], ox = 0, oy = 0;
    cairo_surface_t* target = bandedTarget(cr, box, ox, oy);
    if (!target)
        return false;
    if (bounded)
        narrow(box, x, y, x + cairo_image_surface_get_width(picture), y + cairo_image_surface_get_height(picture));
    if (mask)
        narrow(box, mx, my, mx + cairo_image_surface_get_width(mask), my + cairo_image_surface_get_height(mask));
    const double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    if (x1 <= x0 || y1 <= y0)
        return true;
    if ((x1 - x0) * (y1 - y0) < LeastPixels)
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
        cairo_rectangle(c, x0, first + b0, x1 - x0, b1 - b0);
        cairo_clip(c);
        cairo_set_source_surface(c, src, x, y);
        if (cut)
            cairo_mask_surface(c, cut, mx, my);
        else
            cairo_paint(c);
        cairo_destroy(c);
        if (cut)
            cairo_surface_destroy(cut);
        cairo_surface_destroy(src);
        cairo_surface_finish(view);
        cairo_surface_destroy(view);
    });
    cairo_surface_mark_dirty(target);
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
    double box[4], ox = 0, oy = 0;
    cairo_surface_t* target = bandedTarget(cr, box, ox, oy);
    if (!target)
        return false;
    // The path as the device has it: Cairo holds it so already, and gives it back exactly.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_identity_matrix(cr);
    double ex0, ey0, ex1, ey1;
    cairo_fill_extents(cr, &ex0, &ey0, &ex1, &ey1);
    narrow(box, std::floor(ex0), std::floor(ey0), std::ceil(ex1), std::ceil(ey1));
    const double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    const bool worth = x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) >= LeastPixels;
    cairo_path_t* path = worth ? cairo_copy_path(cr) : nullptr;
    cairo_set_matrix(cr, &matrix);
    if (x1 <= x0 || y1 <= y0) {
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
    cairo_path_destroy(path);
    cairo_new_path(cr);
    cairo_surface_mark_dirty(target);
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
