#include "render/ShapePainter.h"

#include "render/BandedPicture.h"
#include "render/BitmapSurfaces.h"
#include "render/CairoHelpers.h"
#include "render/RadialFill.h"
#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

namespace brimble {

using namespace draw;

namespace {
// The unit square of a gradient spans this much on each side of its centre.
constexpr double GradientHalf = 819.2;
// The pattern as the source, placed by the fill's matrix (from the pattern's space to the
// shape's); the source holds the pattern from then on.
void setPattern(cairo_t* cr, cairo_pattern_t* p, const rt::Matrix& matrix)
{
    if (invertible(matrix)) {
        cairo_matrix_t pm = toCairo(matrix);
        cairo_matrix_invert(&pm);
        cairo_pattern_set_matrix(p, &pm);
    }
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// What drawing a backdrop's gradient here takes, for the path now on `cr`: its stops, the map
// from device points to its unit space, and the device box the path can cover within the clip.
// False leaves it to the library: a gradient of another kind (a line, a focal point off the
// centre, a spread other than padding, a stop that lets what lies under it show) or over few
// pixels.
struct DrawnRadial {
    std::vector<RadialFill::Stop> stops;
    cairo_matrix_t toUnit;
    double x0, y0, x1, y1;
};

bool drawnRadial(cairo_t* cr, const rt::Graphics::BeginGradientFill& g, const rt::ColorTransform& ct, DrawnRadial& out,
    double least = RadialFill::LeastPixels)
{
    if (g.type != "radial" || g.focalPointRatio != 0 || g.spreadMethod == "reflect" || g.spreadMethod == "repeat"
        || g.interpolationMethod == "linearRGB" || !invertible(g.matrix))
        return false;
    const std::size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
    if (n == 0)
        return false;
    std::vector<RadialFill::Stop>& stops = out.stops;
    stops.clear();
    stops.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Rgba c = applyColors(g.colors[i], g.alphas[i], ct);
        if (c.a < 1)
            return false;
        stops.push_back({std::clamp(g.ratios[i], 0.0, 255.0) / 255, c.r, c.g, c.b});
    }
    // In the order the library puts them: by offset, the first added first among equals.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });

    // The device pixels the path can cover within the clip.
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    double px0, py0, px1, py1, cx0, cy0, cx1, cy1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_path_extents(cr, &px0, &py0, &px1, &py1);
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr);
    out.x0 = std::floor(std::max(px0, cx0)), out.y0 = std::floor(std::max(py0, cy0));
    out.x1 = std::ceil(std::min(px1, cx1)), out.y1 = std::ceil(std::min(py1, cy1));
    if (!(out.x1 > out.x0 && out.y1 > out.y0) || (out.x1 - out.x0) * (out.y1 - out.y0) < least || std::abs(out.x0) > 1e6
        || std::abs(out.y0) > 1e6)
        return false;

    // From the device to the unit space, where the stops lie at distances 0..1 from the centre.
    cairo_matrix_t toUnit = toCairo(g.matrix);
    cairo_matrix_t toDevice;
    cairo_matrix_multiply(&toDevice, &toUnit, &user);
    if (cairo_matrix_invert(&toDevice) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_matrix_t scale;
    cairo_matrix_init_scale(&scale, 1 / GradientHalf, 1 / GradientHalf);
    cairo_matrix_multiply(&out.toUnit, &toDevice, &scale);
    for (double v : {out.toUnit.xx, out.toUnit.yx, out.toUnit.xy, out.toUnit.yy, out.toUnit.x0, out.toUnit.y0})
        if (!std::isfinite(v))
            return false;
    return true;
}

// A backdrop's gradient as a surface of its pixels drawn here, set as the source for the path
// now on `cr`; false leaves it to the library.
bool setDrawnRadial(
    cairo_t* cr, const rt::Graphics::BeginGradientFill& g, const rt::ColorTransform& ct, cairo_surface_t** temp)
{
    DrawnRadial r;
    if (!drawnRadial(cr, g, ct, r))
        return false;
    const int x0 = int(r.x0), y0 = int(r.y0);
    cairo_surface_t* drawn = RadialFill::draw(r.stops, r.toUnit, x0, y0, int(r.x1 - r.x0), int(r.y1 - r.y0));
    if (!drawn)
        return false;
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(drawn);
    // Placed pixel for pixel on the device's grid.
    cairo_matrix_t place;
    cairo_matrix_init_translate(&place, -x0, -y0);
    cairo_matrix_t fromUser;
    cairo_matrix_multiply(&fromUser, &user, &place);
    cairo_pattern_set_matrix(p, &fromUser);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    *temp = drawn;
    return true;
}

// Whether filling a path that reaches `box` on the device (padded here for Cairo's rounding of
// each point) could be worth the bands: false for a shape too small, which they would turn away
// after asking Cairo for its extents, a tessellation of the path of its own.
bool mayBand(const rt::Rectangle& box, bool bounded)
{
    if (!bounded
        || !(std::abs(box.x) < 1e6 && std::abs(box.y) < 1e6 && std::abs(box.right()) < 1e6
            && std::abs(box.bottom()) < 1e6))
        return true;
    const double w = std::ceil(box.right()) + 1 - (std::floor(box.x) - 1);
    const double h = std::ceil(box.bottom()) + 1 - (std::floor(box.y) - 1);
    return !(w * h < BandedPicture::LeastPixels);
}

// The corners of the path now on `cr` in device pixels when it is one rectangle on whole pixels.
bool wholePixelRectangle(cairo_t* cr, int& x0, int& y0, int& x1, int& y1)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_restore(cr);
    // One move, lines, a close and the move back to the start that closing adds.
    std::vector<std::pair<double, double>> corners;
    bool plain = path->status == CAIRO_STATUS_SUCCESS;
    bool closed = false, ended = false;
    for (int i = 0; plain && i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        const std::pair<double, double> at = d.header.length > 1
            ? std::pair {path->data[i + 1].point.x, path->data[i + 1].point.y}
            : std::pair {0.0, 0.0};
        if (ended || d.header.type == CAIRO_PATH_CURVE_TO)
            plain = false;
        else if (d.header.type == CAIRO_PATH_CLOSE_PATH)
            plain = !closed && !corners.empty(), closed = true;
        else if (d.header.type == CAIRO_PATH_MOVE_TO && closed)
            plain = at == corners.front(), ended = true;
        else if (d.header.type == CAIRO_PATH_MOVE_TO)
            plain = corners.empty(), corners.push_back(at);
        else
            plain = !closed, corners.push_back(at);
    }
    cairo_path_destroy(path);
    if (corners.size() == 5 && corners.back() == corners.front())
        corners.pop_back();
    if (!plain || !closed || corners.size() != 4)
        return false;
    for (const auto& [x, y] : corners)
        if (x != std::floor(x) || y != std::floor(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6)
            return false;
    // Each side along an axis, turning at each corner.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % 4];
        const auto& c = corners[(i + 2) % 4];
        const bool alongX = a.second == b.second && a.first != b.first;
        const bool alongY = a.first == b.first && a.second != b.second;
        const bool nextAlongX = b.second == c.second && b.first != c.first;
        if (!(alongX || alongY) || alongX == nextAlongX)
            return false;
    }
    x0 = int(std::min({corners[0].first, corners[1].first, corners[2].first}));
    x1 = int(std::max({corners[0].first, corners[1].first, corners[2].first}));
    y0 = int(std::min({corners[0].second, corners[1].second, corners[2].second}));
    y1 = int(std::max({corners[0].second, corners[1].second, corners[2].second}));
    return true;
}

// What writing a backdrop's gradient straight into the target's pixels takes, for the path now
// on `cr`: the target, the path's device rectangle, the gradient as drawn, and the clip's device
// rectangles (the caller's to destroy); false where the pixels would not come out as filling
// leaves them.
struct InPlace {
    cairo_surface_t* target {nullptr};
    int rx0 {0}, ry0 {0}, rx1 {0}, ry1 {0};
    DrawnRadial radial;
    cairo_rectangle_list_t* clip {nullptr};
};

bool inPlace(cairo_t* cr, const rt::Graphics::BeginGradientFill& g, const rt::ColorTransform& ct, InPlace& out,
    double least = RadialFill::LeastPixels)
{
    // A backdrop is mostly one rectangle on whole pixels under a clip of such rectangles, drawn
    // over what lies under it: every pixel it covers takes the gradient's opaque colour, as
    // painting the drawn surface there would leave it, so the pixels are written where they go.
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    out.target = pixelTarget(cr);
    if (!out.target || !wholePixelRectangle(cr, out.rx0, out.ry0, out.rx1, out.ry1)
        || !drawnRadial(cr, g, ct, out.radial, least))
        return false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool wholeClip = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; wholeClip && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& c = clip->rectangles[i];
        for (double v : {c.x, c.y, c.width, c.height})
            wholeClip = wholeClip && v == std::floor(v) && std::abs(v) < 1e6;
    }
    if (!wholeClip) {
        cairo_rectangle_list_destroy(clip);
        return false;
    }
    out.clip = clip;
    return true;
}

} // namespace

bool ShapePainter::backdropInPlace(
    const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
{
    // One gradient filling one rectangle, and no line.
    const rt::Graphics::BeginGradientFill* gradient = nullptr;
    const rt::Graphics::DrawRect* rect = nullptr;
    for (const auto& command : g.commands()) {
        if (const auto* fill = std::get_if<rt::Graphics::BeginGradientFill>(&command); fill && !gradient)
            gradient = fill;
        else if (const auto* r = std::get_if<rt::Graphics::DrawRect>(&command); r && gradient && !rect)
            rect = r;
        else if (const auto* line = std::get_if<rt::Graphics::LineStyle>(&command); line && std::isnan(line->thickness))
            continue;
        else if (!std::holds_alternative<rt::Graphics::EndFill>(command) || !rect)
            return false;
    }
    if (!rect)
        return false;
    cairo_save(cr);
    setMatrix(cr, m);
    cairo_rectangle(cr, rect->x, rect->y, rect->width, rect->height);
    InPlace at;
    // A backdrop across much of the target, however few of its pixels the clip lets through.
    const bool drawn = inPlace(cr, *gradient, ct, at, 0)
        && double(at.rx1 - at.rx0) * double(at.ry1 - at.ry0) >= RadialFill::LeastPixels;
    if (at.clip)
        cairo_rectangle_list_destroy(at.clip);
    cairo_new_path(cr);
    cairo_restore(cr);
    return drawn;
}

bool ShapePainter::fillRadialInPlace(
    cairo_t* cr, const rt::Graphics::BeginGradientFill& g, const rt::ColorTransform& ct, double least)
{
    InPlace at;
    if (!inPlace(cr, g, ct, at, least))
        return false;
    cairo_surface_t* target = at.target;
    cairo_rectangle_list_t* clip = at.clip;
    const DrawnRadial& r = at.radial;
    const int rx0 = at.rx0, ry0 = at.ry0, rx1 = at.rx1, ry1 = at.ry1;
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& c = clip->rectangles[i];
        // Device pixels, then the surface's, within the surface.
        const int x0 = std::max({rx0, int(c.x), int(-ox)}), y0 = std::max({ry0, int(c.y), int(-oy)});
        const int x1 = std::min({rx1, int(c.x + c.width), width - int(ox)});
        const int y1 = std::min({ry1, int(c.y + c.height), height - int(oy)});
        if (x1 <= x0 || y1 <= y0)
            continue;
        const int sx = x0 + int(ox), sy = y0 + int(oy);
        RadialFill::drawInto(r.stops, r.toUnit, x0, y0, x1 - x0, y1 - y0,
            data + static_cast<std::ptrdiff_t>(sy) * stride + static_cast<std::ptrdiff_t>(sx) * 4, stride);
        cairo_surface_mark_dirty_rectangle(target, sx, sy, x1 - x0, y1 - y0);
    }
    cairo_rectangle_list_destroy(clip);
    cairo_new_path(cr);
    return true;
}

void ShapePainter::drawBackdrop(
    const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct, double pixelScale)
{
    struct Restore {
        double& least;
        ~Restore() { least = RadialFill::LeastPixels; }
    } restore {_inPlaceFrom};
    _inPlaceFrom = 0;
    draw(g, cr, m, ct, pixelScale);
}

namespace {

// Whether the boxes of a run may be filled together on `cr`: the target's pixels stand at whole
// device pixels, the clip holds whole pixels only (an edge it cuts through would take its
// coverage from each box apart), and the operator touches nothing but the path's pixels. The
// context is left at the identity the run is filled through, where the clip reads as the device
// has it.
bool runsWhole(cairo_t* cr)
{
    cairo_identity_matrix(cr);
    cairo_surface_t* target = cairo_get_group_target(cr);
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || ox != std::floor(ox) || oy != std::floor(oy) || sx != 1
        || sy != 1)
        return false;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    bool whole = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& c = clip->rectangles[i];
        for (double v : {c.x, c.y, c.width, c.height})
            whole = whole && v == std::floor(v);
    }
    cairo_rectangle_list_destroy(clip);
    return whole;
}

} // namespace

bool ShapePainter::addToRun(const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
{
    using G = rt::Graphics;
    const auto& commands = g.commands();
    if (commands.size() < 2 || commands.size() > 3 || !(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1))
        return false;
    const auto* fill = std::get_if<G::BeginFill>(&commands[0]);
    const auto* rect = std::get_if<G::DrawRect>(&commands[1]);
    if (!fill || !rect || (commands.size() == 3 && !std::holds_alternative<G::EndFill>(commands[2])))
        return false;
    // The corners as the walk hands them to Cairo through replayMoved.
    const double x0 = rect->x + 0.0 * rect->y + m.tx, y0 = 0.0 * rect->x + rect->y + m.ty;
    const double right = rect->x + rect->width, bottom = rect->y + rect->height;
    const double x1 = right + 0.0 * bottom + m.tx, y1 = 0.0 * right + bottom + m.ty;
    auto whole = [](double v) { return v == std::floor(v) && std::abs(v) < 1e6; };
    if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1) || !(x1 > x0 && y1 > y0)
        || mayBand(rt::Rectangle(x0, y0, x1 - x0, y1 - y0), true))
        return false;
    const Rgba colour = applyColors(fill->color, fill->alpha, ct);
    const Box box {x0, y0, x1, y1};
    const bool apart = std::none_of(_run.begin(), _run.end(),
        [&](const Box& b) { return box.x0 < b.x1 && b.x0 < box.x1 && box.y0 < b.y1 && b.y0 < box.y1; });
    const bool sameColour
        = colour.r == _runColour.r && colour.g == _runColour.g && colour.b == _runColour.b && colour.a == _runColour.a;
    if (!_run.empty() && _runJoins == 0 && _runOn == cr)
        _runJoins = runsWhole(cr) ? 1 : -1;
    if (_runOn != cr || !sameColour || !apart || _runJoins < 0 || _run.size() >= MostInRun) {
        // Filled as they stand; what the context allows stays known while it holds runs.
        const int joins = _runOn == cr ? _runJoins : 0;
        fillRun();
        _runOn = cr;
        _runColour = colour;
        _runJoins = joins;
    }
    _run.push_back(box);
    return true;
}

void ShapePainter::endRun()
{
    fillRun();
    _runOn = nullptr;
    _runJoins = 0;
}

void ShapePainter::fillRun()
{
    if (_run.empty())
        return;
    cairo_t* cr = _runOn;
    // As flush() fills a shape moved by a translation.
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    for (const Box& b : _run) {
        cairo_move_to(cr, b.x0, b.y0);
        cairo_line_to(cr, b.x1, b.y0);
        cairo_line_to(cr, b.x1, b.y1);
        cairo_line_to(cr, b.x0, b.y1);
        cairo_close_path(cr);
    }
    _run.clear();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setSolidSource(cr, _runColour);
    cairo_fill(cr);
}

void ShapePainter::draw(
    const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct, double pixelScale)
{
    _pixelScale = pixelScale;
    walk(g, cr, m, ct);
}

void ShapePainter::capturePath(const rt::Graphics& g, std::vector<PathOp>& out)
{
    // The walk that fills it, asked for its path instead: the same path, to the same command.
    _capturedPath = &out;
    walk(g, nullptr, rt::Matrix(), rt::ColorTransform());
    _capturedPath = nullptr;
}

void ShapePainter::setFillSource(
    cairo_t* cr, const FillState& fill, const rt::ColorTransform& ct, cairo_surface_t** temp)
{
    if (fill.solid) {
        setSolidSource(cr, applyColors(fill.solid->color, fill.solid->alpha, ct));
    } else if (fill.gradient && setDrawnRadial(cr, *fill.gradient, ct, temp)) {
    } else if (fill.gradient) {
        const auto& g = *fill.gradient;
        cairo_pattern_t* p = g.type == "radial" ? cairo_pattern_create_radial(
                                 std::clamp(g.focalPointRatio, -1.0, 1.0) * GradientHalf, 0, 0, 0, 0, GradientHalf)
                                                : cairo_pattern_create_linear(-GradientHalf, 0, GradientHalf, 0);
        std::size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
        for (std::size_t i = 0; i < n; ++i) {
            Rgba c = applyColors(g.colors[i], g.alphas[i], ct);
            cairo_pattern_add_color_stop_rgba(p, std::clamp(g.ratios[i], 0.0, 255.0) / 255, c.r, c.g, c.b, c.a);
        }
        cairo_pattern_set_extend(p,
            g.spreadMethod == "reflect"      ? CAIRO_EXTEND_REFLECT
                : g.spreadMethod == "repeat" ? CAIRO_EXTEND_REPEAT
                                             : CAIRO_EXTEND_PAD);
        setPattern(cr, p, g.matrix);
    } else if (fill.bitmap && fill.bitmap->bitmap && !std::as_const(*fill.bitmap->bitmap).pixels().empty()) {
        const auto& b = *fill.bitmap;
        cairo_surface_t* s;
        if (onlyAlpha(ct) && ct.alphaMultiplier >= 1) {
            s = _bitmaps.surfaceOf(b.bitmap);
        } else {
            s = BitmapSurfaces::makeSurface(*b.bitmap, &ct);
            *temp = s;
        }
        cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
        cairo_pattern_set_extend(p, b.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
        cairo_pattern_set_filter(p, b.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        setPattern(cr, p, b.matrix);
    } else {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
    }
}

void ShapePainter::setSolidSource(cairo_t* cr, const Rgba& c)
{
    // Shapes drawn one after the other are mostly of one colour: the source already set is kept
    // rather than made anew, the same colour to the bit.
    double r = 0, g = 0, b = 0, a = 0;
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS || r != c.r || g != c.g
        || b != c.b || a != c.a)
        setSource(cr, c);
}

void ShapePainter::stroke(cairo_t* cr, const rt::Graphics::LineStyle& style, const std::vector<PathOp>& ops,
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
        width = (width <= 0 ? 1 : width) * _pixelScale;
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr,
        style.caps == "none"         ? CAIRO_LINE_CAP_BUTT
            : style.caps == "square" ? CAIRO_LINE_CAP_SQUARE
                                     : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr,
        style.joints == "miter"       ? CAIRO_LINE_JOIN_MITER
            : style.joints == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                      : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, std::max(1.0, style.miterLimit));
    setSource(cr, applyColors(style.color, style.alpha, ct));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ShapePainter::walk(const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
{
    if (g.empty())
        return;
    using G = rt::Graphics;
    FillState fill;
    PathBuilder& fillPath = _fillPath;
    PathBuilder& strokePath = _strokePath;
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
        if (_capturedPath && fill.active()) {
            _capturedPath->insert(_capturedPath->end(), fillPath.ops.begin(), fillPath.ops.end());
        } else if (fill.active() && !fillPath.ops.empty()) {
            // A solid colour reads nothing of the matrix but the points it moves: moved by a
            // translation alone (most shapes on an unscaled stage), they are handed to Cairo
            // where its matrix would have put them, and it transforms none of them.
            const bool moved = fill.solid && m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
            rt::Rectangle reach;
            bool bounded = false;
            if (moved) {
                cairo_identity_matrix(cr);
                const PathBox box = replayMoved(cr, fillPath.ops, m.tx, m.ty);
                reach = rt::Rectangle(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
                bounded = box.bounded;
            } else {
                setMatrix(cr, m);
                const PathBox box = replay(cr, fillPath.ops);
                reach = m.transformRect(rt::Rectangle(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0));
                bounded = box.bounded;
            }
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (!fill.gradient || !fillRadialInPlace(cr, *fill.gradient, ct, _inPlaceFrom)) {
                cairo_surface_t* temp = nullptr;
                setFillSource(cr, fill, ct, &temp);
                if (!(mayBand(reach, bounded) && BandedPicture::fill(cr)))
                    cairo_fill(cr);
                if (temp)
                    cairo_surface_destroy(temp);
            }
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

} // namespace brimble
