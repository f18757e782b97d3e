/*
 * Records drawing calls as a command list and derives from it, on demand, the shapes needed for
 * bounds and hit tests. Each drawing method only appends through record, which drops the cached
 * geometry, takes a new revision and notifies the display side. geometry replays the list with a
 * pen, a line width and a fill state, turning curves and round shapes into straight segments, and
 * caches the result until the next change. bounds and hitTest both read that cache.
 */
#include "runtime/display/Graphics.h"

#include "runtime/display/DisplayObject.h"

#include <algorithm>
#include <atomic>
#include <numbers>

namespace rt {

// One counter serves all instances, so two Graphics never share a number, even when both are new
// and empty. Being atomic, it stays unique when instances are created on several threads.
std::uint64_t Graphics::nextRevision()
{
    static std::atomic<std::uint64_t> last {0};
    return ++last;
}

// The list, cache and revision are updated before the owner is told, so an owner that asks for
// bounds during the notification gets the new ones. Any new way of changing _commands has to do
// these same steps.
void Graphics::record(Command c)
{
    _commands.push_back(std::move(c));
    _geometry.reset();
    _revision = nextRevision();
    DisplayObject::geometryChanged();
    if (_owner)
        _owner->contentBoundsChanged();
}

// Line style, fill and pen position exist only as recorded commands, so emptying the list resets
// them too. An already empty list still gets a new revision.
void Graphics::clear()
{
    _commands.clear();
    _geometry.reset();
    _revision = nextRevision();
    DisplayObject::geometryChanged();
    if (_owner)
        _owner->contentBoundsChanged();
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, bool pixelHinting, std::string scaleMode,
    std::string caps, std::string joints, double miterLimit)
{
    record(LineStyle {
        thickness, color, alpha, pixelHinting, std::move(scaleMode), std::move(caps), std::move(joints), miterLimit});
}

void Graphics::beginFill(std::uint32_t color, double alpha)
{
    record(BeginFill {color, alpha});
}

void Graphics::beginGradientFill(std::string type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
    std::vector<double> ratios, const Matrix& matrix, std::string spreadMethod, std::string interpolationMethod,
    double focalPointRatio)
{
    record(BeginGradientFill {std::move(type), std::move(colors), std::move(alphas), std::move(ratios), matrix,
        std::move(spreadMethod), std::move(interpolationMethod), focalPointRatio});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix, bool repeat, bool smooth)
{
    record(BeginBitmapFill {std::move(bitmap), matrix, repeat, smooth});
}

void Graphics::endFill()
{
    record(EndFill {});
}
void Graphics::moveTo(double x, double y)
{
    record(MoveTo {x, y});
}
void Graphics::lineTo(double x, double y)
{
    record(LineTo {x, y});
}
void Graphics::curveTo(double cx, double cy, double ax, double ay)
{
    record(CurveTo {cx, cy, ax, ay});
}
void Graphics::drawRect(double x, double y, double w, double h)
{
    record(DrawRect {x, y, w, h});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh)
{
    // The NaN default is resolved here, so readers of the command list find a real height whenever
    // the width is one.
    record(DrawRoundRect {x, y, w, h, ew, std::isnan(eh) ? ew : eh});
}

void Graphics::drawRoundRectComplex(double x, double y, double w, double h, double tl, double tr, double bl, double br)
{
    record(DrawRoundRectComplex {x, y, w, h, tl, tr, bl, br});
}

void Graphics::drawCircle(double x, double y, double r)
{
    record(DrawCircle {x, y, r});
}
void Graphics::drawEllipse(double x, double y, double w, double h)
{
    record(DrawEllipse {x, y, w, h});
}

namespace {

constexpr int CurveSteps = 16;
constexpr int ArcSteps = 32; // a multiple of 4, so that the extreme points are exact

void addPoint(Rectangle& r, bool& has, double x, double y, double pad)
{
    Rectangle p {x - pad, y - pad, 2 * pad, 2 * pad};
    if (!has) {
        r = p;
        has = true;
        return;
    }
    double l = std::min(r.x, p.x), t = std::min(r.y, p.y);
    double rr = std::max(r.right(), p.right()), b = std::max(r.bottom(), p.bottom());
    r = {l, t, rr - l, b - t};
}

// Quarter arc around (cx, cy) from angle a0, in ArcSteps/4 steps.
void arc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double a0)
{
    // Both ends are included, giving 9 points for 32 steps. With a zero radius they all fall on
    // the centre, which makes a sharp corner.
    for (int i = 0; i <= ArcSteps / 4; ++i) {
        double a = a0 + (std::numbers::pi / 2) * i / (ArcSteps / 4);
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
}

// The starting point is not repeated at the end; whoever uses the outline closes it.
std::vector<Point> ellipse(double cx, double cy, double rx, double ry)
{
    std::vector<Point> out;
    for (int i = 0; i < ArcSteps; ++i) {
        double a = 2 * std::numbers::pi * i / ArcSteps;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

std::vector<Point> roundRect(double x, double y, double w, double h, double tl, double tr, double bl, double br)
{
    // Keeps a radius between 0 and half the shorter side, so neighbouring corners cannot overlap:
    // a radius of 30 on a 100 by 20 rectangle becomes 10.
    auto clampR = [&](double r) { return std::max(0.0, std::min({r, std::abs(w) / 2, std::abs(h) / 2})); };
    tl = clampR(tl);
    tr = clampR(tr);
    bl = clampR(bl);
    br = clampR(br);
    std::vector<Point> out;
    // The corners follow one another around the outline, from bottom right to top right with y
    // pointing down. Changing the order would make the joining edges cross.
    arc(out, x + w - br, y + h - br, br, br, 0);
    arc(out, x + bl, y + h - bl, bl, bl, std::numbers::pi / 2);
    arc(out, x + tl, y + tl, tl, tl, std::numbers::pi);
    arc(out, x + w - tr, y + tr, tr, tr, 3 * std::numbers::pi / 2);
    return out;
}

// Counts the edges crossed by a ray going right from the point, over all subpaths together, so a
// subpath lying inside another cuts a hole. Subpaths arrive here with at least three points.
bool insideEvenOdd(const std::vector<std::vector<Point>>& paths, double x, double y)
{
    bool in = false;
    for (auto& path : paths) {
        std::size_t n = path.size();
        // Starting j at the last point includes the closing edge, so a path need not return to its
        // start.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = path[i];
            const Point& b = path[j];
            // Taking one end as exclusive counts a vertex at exactly this height once, not twice,
            // and skips horizontal edges, which would divide by zero below.
            if ((a.y > y) != (b.y > y)) {
                double xs = (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
                if (x < xs)
                    in = !in;
            }
        }
    }
    return in;
}

bool nearSegment(const Point& a, const Point& b, double halfWidth, double x, double y)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // The nearest point on the segment, as a fraction from a to b. For (0, 0) to (10, 0) and the
    // point (12, 1) the raw value 1.2 is clamped to 1, so the distance is taken from the end. A
    // segment of zero length is treated as a point.
    double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double px = a.x + t * dx - x, py = a.y + t * dy - y;
    // A hairline is still one pixel wide to a finger.
    double w = std::max(halfWidth, 0.5);
    return px * px + py * py <= w * w;
}

} // namespace

// The returned reference holds until the next record or clear, which discards the cache.
const Graphics::Geometry& Graphics::geometry() const
{
    if (_geometry)
        return *_geometry;
    Geometry g;
    bool filling = false;
    double half = -1; // < 0: no line
    Point pen;
    std::vector<std::vector<Point>> fillPaths;
    std::vector<Point> sub;

    auto bound = [&](double x, double y, double pad) {
        addPoint(g.bounds, g.hasBounds, x, y, pad);
        addPoint(g.thinBounds, g.hasThinBounds, x, y, 0);
    };
    auto flushSub = [&] {
        // Fewer than three points enclose no area and are left out of the fill, though segment has
        // already counted them in the bounds.
        if (sub.size() >= 3)
            fillPaths.push_back(std::move(sub));
        sub.clear();
    };
    auto closeFill = [&] {
        flushSub();
        if (!fillPaths.empty())
            g.fills.push_back(std::move(fillPaths));
        fillPaths.clear();
    };
    auto segment = [&](Point a, Point b) {
        if (filling) {
            // The start point is added only once something is drawn from it, so a moveTo alone
            // affects neither fills nor bounds.
            if (sub.empty())
                sub.push_back(a);
            sub.push_back(b);
            bound(a.x, a.y, 0);
            bound(b.x, b.y, 0);
        }
        if (half >= 0) {
            g.strokes.push_back({a, b, half});
            bound(a.x, a.y, half);
            bound(b.x, b.y, half);
        }
    };
    // A closed shape drawn in one call: its own subpath of the current fill, and its outline.
    auto shape = [&](std::vector<Point> pts) {
        if (pts.empty())
            return;
        if (filling) {
            // Ends any path drawn with lines so far, so that its points do not run into this
            // shape.
            flushSub();
            for (auto& p : pts)
                bound(p.x, p.y, 0);
            if (pts.size() >= 3)
                fillPaths.push_back(pts);
        }
        if (half >= 0) {
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Point& a = pts[i];
                // The modulo joins the last point back to the first, giving the outline its
                // closing edge.
                const Point& b = pts[(i + 1) % pts.size()];
                g.strokes.push_back({a, b, half});
                bound(a.x, a.y, half);
            }
        }
    };

    for (auto& cmd : _commands) {
        std::visit(
            [&](auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, LineStyle>) {
                    // Thickness 4 gives 2; zero or less gives 0, which is still a line; NaN gives
                    // -1, which switches strokes off.
                    half = std::isnan(c.thickness) ? -1 : std::max(0.0, c.thickness) / 2;
                } else if constexpr (
                    std::is_same_v<T,
                        BeginFill> || std::is_same_v<T, BeginGradientFill> || std::is_same_v<T, BeginBitmapFill>) {
                    // Each fill is kept apart from the one before, so overlapping areas cancel out
                    // only within the same fill.
                    closeFill();
                    filling = true;
                } else if constexpr (std::is_same_v<T, EndFill>) {
                    closeFill();
                    filling = false;
                } else if constexpr (std::is_same_v<T, MoveTo>) {
                    flushSub();
                    pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, LineTo>) {
                    segment(pen, {c.x, c.y});
                    pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, CurveTo>) {
                    Point p0 = pen, p1 {c.controlX, c.controlY}, p2 {c.anchorX, c.anchorY};
                    Point prev = p0;
                    for (int i = 1; i <= CurveSteps; ++i) {
                        double t = double(i) / CurveSteps, u = 1 - t;
                        Point q {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                            u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
                        segment(prev, q);
                        prev = q;
                    }
                    // The curve's exact extremes, which the steps above may miss.
                    double pad = half >= 0 ? half : 0;
                    if (filling || half >= 0) {
                        for (int axis = 0; axis < 2; ++axis) {
                            double a0 = axis ? p0.y : p0.x, a1 = axis ? p1.y : p1.x, a2 = axis ? p2.y : p2.x;
                            double den = a0 - 2 * a1 + a2;
                            // Along this axis the curve moves at an even rate, so its extremes are
                            // its end points, already counted.
                            if (den == 0)
                                continue;
                            // Where the curve turns back along this axis. Heights 0, 10, 5 give
                            // den = -15 and t = 2/3, a peak of about 6.667, while the sampled
                            // steps reach only about 6.660.
                            double t = (a0 - a1) / den;
                            if (t > 0 && t < 1) {
                                double u = 1 - t;
                                bound(u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                                    u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y, pad);
                            }
                        }
                    }
                    pen = p2;
                } else if constexpr (std::is_same_v<T, DrawRect>) {
                    shape({{c.x, c.y}, {c.x + c.width, c.y}, {c.x + c.width, c.y + c.height}, {c.x, c.y + c.height}});
                    pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, DrawRoundRect>) {
                    double rx = c.ellipseWidth / 2;
                    shape(roundRect(c.x, c.y, c.width, c.height, rx, rx, rx, rx));
                    pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, DrawRoundRectComplex>) {
                    shape(roundRect(c.x, c.y, c.width, c.height, c.topLeftRadius, c.topRightRadius, c.bottomLeftRadius,
                        c.bottomRightRadius));
                    pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, DrawCircle>) {
                    shape(ellipse(c.x, c.y, c.radius, c.radius));
                    // The pen ends at the outline's first point, at angle 0, and a following
                    // lineTo starts there.
                    pen = {c.x + c.radius, c.y};
                } else if constexpr (std::is_same_v<T, DrawEllipse>) {
                    shape(ellipse(c.x + c.width / 2, c.y + c.height / 2, c.width / 2, c.height / 2));
                    pen = {c.x + c.width, c.y + c.height / 2};
                }
            },
            cmd);
    }
    // A fill still open when the commands run out counts as if endFill had been called.
    closeFill();
    _geometry = std::move(g);
    return *_geometry;
}

std::optional<Rectangle> Graphics::bounds(bool includeStrokes) const
{
    auto& g = geometry();
    if (!g.hasBounds)
        return std::nullopt;
    return includeStrokes ? g.bounds : g.thinBounds;
}

bool Graphics::hitTest(double x, double y) const
{
    auto& g = geometry();
    // The bounds only tell whether anything was drawn. They cannot be used to reject points, since
    // a hairline accepts hits up to 0.5 away but adds no width to them.
    if (!g.hasBounds)
        return false;
    for (auto& f : g.fills) {
        if (insideEvenOdd(f, x, y))
            return true;
    }
    for (auto& s : g.strokes) {
        if (nearSegment(s.a, s.b, s.halfWidth, x, y))
            return true;
    }
    return false;
}

} // namespace rt
