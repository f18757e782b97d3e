#include "PlaceholderArt.h"

#include "runtime/display/Graphics.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace brimble::PlaceholderArt {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Only knownShape reads this list; draw compares names on its own. A new shape needs an entry here
// and a branch there: with the entry alone it passes the check but is drawn as a plain rectangle.
const char* const Shapes[] = {"rect", "roundRect", "ellipse", "star", "coin", "bolt", "heart", "bubble", "gear",
    "trophy", "cross", "check", "note", "plus", "arrow", "arrowDown", "arrowUp", "lens", "flag", "play", "home",
    "person", "info", "refresh", "envelope", "pin", "camera", "chat"};

// Reads a colour given as a number or as text. Undefined, null and whatever turns into NaN give
// the fallback, which is returned as it is. Other values are cut to 24 bits, so 0xFF336699 becomes
// 0x336699.
std::uint32_t colour(const rt::Value& v, std::uint32_t fallback)
{
    if (v.isUndefined() || v.isNull())
        return fallback;
    double n = v.isNumber() ? v.toNumber() : rt::stringToNumber(v.toString());
    return std::isnan(n) ? fallback : rt::toUint32(n) & 0xFFFFFF;
}

// A shape in the unit square, laid over the area.
struct Mapper {
    // The axes scale separately, so an outline stretches with an area that is not square. With x
    // 10 and width 40, u = 0.25 lands on 20. Values outside 0 to 1 are not clamped.
    rt::Rectangle area;
    double x(double u) const { return area.x + u * area.width; }
    double y(double v) const { return area.y + v * area.height; }
};

// Traces the outline only; the caller opens and ends the fill around it.
void polygon(rt::Graphics& g, const Mapper& m, std::initializer_list<std::pair<double, double>> points)
{
    bool first = true;
    for (auto [u, v] : points) {
        if (first)
            g.moveTo(m.x(u), m.y(v));
        else
            g.lineTo(m.x(u), m.y(v));
        first = false;
    }
    // The way back to the first point is drawn explicitly, so a border line closes as well as the
    // fill. The size check keeps begin() of an empty list from being dereferenced.
    if (points.size() > 0)
        g.lineTo(m.x(points.begin()->first), m.y(points.begin()->second));
}

// Places one corner per radius at equal angles round the centre, starting at `turn`. The list must
// not be empty, since its size is used as a divisor; the callers pass 10 and 32 radii.
void radial(rt::Graphics& g, double cx, double cy, const std::vector<double>& radii, double turn)
{
    const std::size_t n = radii.size();
    // Runs one step past the last corner: at i = n the remainder is 0 again, which leads the line
    // back to the start and closes the outline.
    for (std::size_t i = 0; i <= n; ++i) {
        double a = turn + 2 * Pi * double(i % n) / double(n);
        double px = cx + radii[i % n] * std::cos(a);
        double py = cy + radii[i % n] * std::sin(a);
        if (i == 0)
            g.moveTo(px, py);
        else
            g.lineTo(px, py);
    }
}

} // namespace

// The match is exact, including case. An empty name counts as known, and draw gives it a rectangle
// through its last branch.
bool knownShape(std::string_view shape)
{
    if (shape.empty())
        return true;
    return std::any_of(std::begin(Shapes), std::end(Shapes), [&](const char* s) { return shape == s; });
}

void draw(rt::Graphics& g, const rt::Rectangle& r, std::uint32_t fill, const rt::Value& p)
{
    // Every symbol instance draws its placeholder: the manifest's members are looked up once each, in place.
    const rt::Object* members = p.isObject() ? p.asObject().get() : nullptr;
    auto member = [members](std::string_view key) { return members ? members->find(key) : nullptr; };
    const rt::Value* shapeMember = member("shape");
    const std::string shape = shapeMember ? shapeMember->toString() : "rect";
    const rt::Value* inkMember = member("ink");
    // Without a readable ink this equals the fill. The branches below use that equality as the
    // sign to draw their mark in white, since a mark in the fill's own colour could not be seen.
    // An ink set to the fill's colour has the same effect.
    const std::uint32_t ink = colour(inkMember ? *inkMember : rt::Value(), fill);
    const rt::Value* alphaMember = member("fillAlpha");
    const double alpha = alphaMember ? std::clamp(alphaMember->toNumber(), 0.0, 1.0) : 1.0;
    // Presence alone decides: a "line" member whose colour cannot be read still gives a border, in
    // black.
    const bool bordered = member("line") != nullptr;
    const rt::Value* widthMember = member("lineWidth");
    const double lineWidth = widthMember ? widthMember->toNumber() : 2;
    // A clear fill with no border is no artwork. Art that is measured by its extent (a row whose
    // height places the next row) keeps that extent as a clear rectangle.
    if (alpha <= 0 && !bordered) {
        // Shape and ink play no part from here on. The return also comes before the icon's clear
        // rectangle, so without keepExtent a clear, unbordered icon leaves nothing at all in the
        // Graphics, not even an opaque mark.
        if (const rt::Value* keep = member("keepExtent"); keep && keep->toBoolean()) {
            g.lineStyle();
            g.beginFill(fill, 0);
            g.drawRect(r.x, r.y, r.width, r.height);
            g.endFill();
        }
        return;
    }
    auto border = [&] {
        if (bordered)
            g.lineStyle(lineWidth, colour(p.get("line"), 0));
        else
            g.lineStyle();
    };
    const Mapper m {r};
    const double cx = r.x + r.width / 2;
    const double cy = r.y + r.height / 2;
    // The shorter side keeps round parts round and inside the area: 200 by 50 gives a side of 50
    // and a disc of radius 25 in the middle.
    const double side = std::min(r.width, r.height);
    const double R = side / 2;

    // An icon takes taps over its whole area, not only where its strokes fall.
    if (shape != "rect" && shape != "roundRect" && shape != "ellipse") {
        // The line is switched off first and border() called only afterwards; otherwise a bordered
        // icon would get a frame round its whole area.
        g.lineStyle();
        g.beginFill(fill, 0);
        g.drawRect(r.x, r.y, r.width, r.height);
        g.endFill();
    }
    border();
    // A disc in the fill, and the colour of the mark drawn on it.
    auto disc = [&]() -> std::uint32_t {
        // Ends its own fill before returning, so a caller can write beginFill(disc()): the disc is
        // complete by the time the mark's fill opens, and the mark is painted over it.
        g.beginFill(fill, alpha);
        g.drawCircle(cx, cy, R);
        g.endFill();
        return ink == fill ? 0xFFFFFF : ink;
    };
    if (shape == "rect") {
        g.beginFill(fill, alpha);
        g.drawRect(r.x, r.y, r.width, r.height);
        g.endFill();
    } else if (shape == "roundRect") {
        double radius = p.hasOwn("radius") ? p.get("radius").toNumber() : 16;
        // The corners are passed on as diameters, hence the doubling. For 100 by 20 the default of
        // 16 is cut to 10, giving diameters of 20 and fully round ends.
        radius = std::clamp(radius, 0.0, side / 2);
        g.beginFill(fill, alpha);
        g.drawRoundRect(r.x, r.y, r.width, r.height, radius * 2, radius * 2);
        g.endFill();
    } else if (shape == "ellipse") {
        g.beginFill(fill, alpha);
        g.drawEllipse(r.x, r.y, r.width, r.height);
        g.endFill();
    } else if (shape == "star") {
        g.beginFill(fill, alpha);
        // Long and short radii alternate to make five points, and the turn of -Pi / 2 sets the
        // first one upright. Such a star reaches R above its centre but only about 0.81 R below,
        // so the centre is moved down by 0.06 R to even out the space.
        std::vector<double> radii;
        for (int i = 0; i < 10; ++i)
            radii.push_back(i % 2 ? R * 0.42 : R);
        radial(g, cx, cy + R * 0.06, radii, -Pi / 2);
        g.endFill();
    } else if (shape == "coin") {
        g.beginFill(fill, alpha);
        g.drawCircle(cx, cy, R);
        g.endFill();
        // Reads "ink" afresh instead of using `ink`, because here a missing ink means this fixed
        // colour and not the fill. The ring is drawn as a line with no fill open, at least 1 wide:
        // a side of 64 gives 4.
        g.lineStyle(std::max(1.0, side / 16), colour(p.get("ink"), 0xD9A21B));
        g.drawCircle(cx, cy, R * 0.68);
    } else if (shape == "bolt") {
        g.beginFill(fill, alpha);
        polygon(g, m, {{0.58, 0.0}, {0.18, 0.56}, {0.46, 0.56}, {0.38, 1.0}, {0.82, 0.40}, {0.54, 0.40}});
        g.endFill();
    } else if (shape == "heart") {
        // Three fills: in one, the even-odd rule cut the parts' overlaps out of the heart.
        g.beginFill(fill, alpha);
        g.drawCircle(m.x(0.3), m.y(0.33), side * 0.23);
        g.endFill();
        g.beginFill(fill, alpha);
        g.drawCircle(m.x(0.7), m.y(0.33), side * 0.23);
        g.endFill();
        g.beginFill(fill, alpha);
        polygon(g, m, {{0.09, 0.43}, {0.5, 0.95}, {0.91, 0.43}, {0.5, 0.3}});
        g.endFill();
    } else if (shape == "bubble") {
        g.beginFill(fill, alpha);
        g.drawRoundRect(r.x, r.y, r.width, r.height * 0.78, side * 0.4, side * 0.4);
        polygon(g, m, {{0.22, 0.7}, {0.18, 1.0}, {0.45, 0.72}});
        g.endFill();
    } else if (shape == "gear") {
        g.beginFill(fill, alpha);
        std::vector<double> radii;
        // Halving i makes the radii go in pairs: 0 and 1 are long, 2 and 3 short, 4 and 5 long.
        // That gives eight teeth with two corners each, where plain alternation would give spikes.
        for (int i = 0; i < 32; ++i)
            radii.push_back((i / 2) % 2 ? R * 0.74 : R);
        radial(g, cx, cy, radii, 0);
        g.endFill();
        // The hub is painted over the wheel, not cut out of it, and fillAlpha is not passed on to
        // it.
        g.beginFill(ink == fill ? 0xFFFFFF : ink);
        g.drawCircle(cx, cy, R * 0.3);
        g.endFill();
    } else if (shape == "trophy") {
        g.beginFill(fill, alpha);
        polygon(g, m,
            {{0.2, 0.05}, {0.8, 0.05}, {0.74, 0.45}, {0.56, 0.6}, {0.56, 0.78}, {0.72, 0.82}, {0.72, 0.95},
                {0.28, 0.95}, {0.28, 0.82}, {0.44, 0.78}, {0.44, 0.6}, {0.26, 0.45}});
        g.endFill();
        // The handles are bare circles in the line style, so the border's style is replaced once
        // the cup is done. With no ink they take the fill's colour, not white.
        g.lineStyle(std::max(1.0, side / 14), ink);
        g.drawCircle(m.x(0.2), m.y(0.24), side * 0.13);
        g.drawCircle(m.x(0.8), m.y(0.24), side * 0.13);
    } else if (shape == "cross") {
        g.beginFill(fill, alpha);
        polygon(g, m,
            {{0.2, 0.12}, {0.5, 0.42}, {0.8, 0.12}, {0.88, 0.2}, {0.58, 0.5}, {0.88, 0.8}, {0.8, 0.88}, {0.5, 0.58},
                {0.2, 0.88}, {0.12, 0.8}, {0.42, 0.5}, {0.12, 0.2}});
        g.endFill();
    } else if (shape == "check") {
        g.beginFill(fill, alpha);
        polygon(g, m, {{0.08, 0.52}, {0.2, 0.4}, {0.4, 0.6}, {0.8, 0.16}, {0.92, 0.28}, {0.4, 0.84}});
        g.endFill();
    } else if (shape == "note") {
        g.beginFill(fill, alpha);
        g.drawEllipse(m.x(0.16), m.y(0.66), side * 0.4, side * 0.28);
        polygon(g, m, {{0.48, 0.1}, {0.58, 0.1}, {0.58, 0.8}, {0.48, 0.8}});
        polygon(g, m, {{0.58, 0.1}, {0.86, 0.24}, {0.86, 0.4}, {0.58, 0.28}});
        g.endFill();
    } else if (shape == "plus") {
        g.beginFill(fill, alpha);
        polygon(g, m,
            {{0.4, 0.12}, {0.6, 0.12}, {0.6, 0.4}, {0.88, 0.4}, {0.88, 0.6}, {0.6, 0.6}, {0.6, 0.88}, {0.4, 0.88},
                {0.4, 0.6}, {0.12, 0.6}, {0.12, 0.4}, {0.4, 0.4}});
        g.endFill();
    } else if (shape == "arrow") {
        g.beginFill(fill, alpha);
        polygon(g, m, {{0.62, 0.12}, {0.74, 0.24}, {0.48, 0.5}, {0.74, 0.76}, {0.62, 0.88}, {0.24, 0.5}});
        g.endFill();
    } else if (shape == "arrowDown" || shape == "arrowUp") {
        // A shaft and a head pointing along the height: what a list pulled down shows.
        auto v = [up = shape == "arrowUp"](double d) { return up ? 1 - d : d; };
        g.beginFill(fill, alpha);
        // Listed for the downward arrow, tip at v(1). For arrowUp, v(1) is 0 and v(0) is 1, so the
        // same points put the tip at the top and the shaft's foot at the bottom.
        polygon(g, m,
            {{0.38, v(0)}, {0.62, v(0)}, {0.62, v(0.55)}, {0.92, v(0.55)}, {0.5, v(1)}, {0.08, v(0.55)},
                {0.38, v(0.55)}});
        g.endFill();
    } else if (shape == "play") {
        // The mark stands in the disc's square: a wide button keeps its disc round, and the mark
        // with it.
        g.beginFill(disc());
        // For 200 by 50 at the origin the square runs from x 75 to 125, and the triangle from x 95
        // to 111 and y 15 to 35.
        polygon(g, Mapper {rt::Rectangle(cx - R, cy - R, 2 * R, 2 * R)}, {{0.4, 0.3}, {0.72, 0.5}, {0.4, 0.7}});
        g.endFill();
    } else if (shape == "home") {
        // A button of its own: the pill in the fill, a house in the ink on it.
        g.beginFill(fill, alpha);
        // Corner diameters equal to the shorter side round the ends completely, whatever the
        // proportions.
        g.drawRoundRect(r.x, r.y, r.width, r.height, side, side);
        g.endFill();
        const double s = side * 0.56;
        const Mapper h {rt::Rectangle(cx - s / 2, cy - s / 2, s, s)};
        g.beginFill(ink == fill ? 0xFFFFFF : ink);
        polygon(g, h,
            {{0.5, 0.06}, {0.96, 0.48}, {0.84, 0.48}, {0.84, 0.94}, {0.6, 0.94}, {0.6, 0.66}, {0.4, 0.66}, {0.4, 0.94},
                {0.16, 0.94}, {0.16, 0.48}, {0.04, 0.48}});
        g.endFill();
    } else if (shape == "chat") {
        // A button that opens a chat: the pill in the fill, a speech bubble in the ink on it.
        g.beginFill(fill, alpha);
        g.drawRoundRect(r.x, r.y, r.width, r.height, side, side);
        g.endFill();
        // The bubble is sized by the shorter side and centred, so it keeps its proportions however
        // wide the pill is.
        const double w = side * 0.62, h = side * 0.5;
        const Mapper b {rt::Rectangle(cx - w / 2, cy - h / 2, w, h)};
        g.beginFill(ink == fill ? 0xFFFFFF : ink);
        g.drawRoundRect(b.x(0), b.y(0), w, h * 0.76, h * 0.5, h * 0.5);
        polygon(g, b, {{0.24, 0.7}, {0.16, 1.0}, {0.5, 0.74}});
        g.endFill();
    } else if (shape == "person") {
        // Someone without a picture: a disc with a head and shoulders in the ink.
        g.beginFill(disc());
        // The head ends 0.08 R below the centre and the shoulders begin at 0.16 R. Keep that gap:
        // both are in one fill, where an overlap would be cut out.
        g.drawCircle(cx, cy - R * 0.22, R * 0.3);
        g.drawEllipse(cx - R * 0.5, cy + R * 0.16, R, R * 0.7);
        g.endFill();
    } else if (shape == "info") {
        g.beginFill(disc());
        // Dot and bar share a fill too, and stay apart: the dot ends 0.32 R above the centre, the
        // bar starts 0.2 R above it.
        g.drawCircle(cx, cy - R * 0.45, R * 0.13);
        g.drawRect(cx - R * 0.11, cy - R * 0.2, R * 0.22, R * 0.75);
        g.endFill();
    } else if (shape == "refresh") {
        // Two arrows chasing each other round a disc: replace one thing by another.
        const std::uint32_t mark = disc();
        const double ring = R * 0.48;
        g.lineStyle(std::max(2.0, R * 0.13), mark);
        // The two arcs start half a turn apart and each covers 0.7 Pi, in 12 straight pieces of
        // 10.5 degrees. They therefore end at -0.25 Pi and 0.75 Pi, the angles at which the heads
        // are placed below; change a start or the sweep and those must change too.
        for (double start : {-Pi * 0.95, Pi * 0.05}) {
            const int steps = 12;
            for (int i = 0; i <= steps; ++i) {
                double a = start + Pi * 0.7 * double(i) / steps;
                if (i == 0)
                    g.moveTo(cx + ring * std::cos(a), cy + ring * std::sin(a));
                else
                    g.lineTo(cx + ring * std::cos(a), cy + ring * std::sin(a));
            }
        }
        // The thick ring line must be off before the heads are filled, or it would be drawn round
        // them and swell them.
        g.lineStyle();
        g.beginFill(mark);
        for (double end : {-Pi * 0.25, Pi * 0.75}) {
            const double tx = cx + ring * std::cos(end), ty = cy + ring * std::sin(end);
            const double dx = -std::sin(end), dy = std::cos(end); // along the turn
            const double nx = std::cos(end), ny = std::sin(end); // outwards
            const double s = R * 0.24;
            // The tip lies s ahead of the arc's end along the turn, and the base runs s to either
            // side of the ring. With R = 50 the ring's radius is 24 and s is 12, so the base spans
            // radii 12 to 36.
            g.moveTo(tx + dx * s, ty + dy * s);
            g.lineTo(tx + nx * s, ty + ny * s);
            g.lineTo(tx - nx * s, ty - ny * s);
            g.lineTo(tx + dx * s, ty + dy * s);
        }
        g.endFill();
    } else if (shape == "envelope") {
        g.beginFill(fill, alpha);
        g.drawRect(m.x(0.08), m.y(0.22), r.width * 0.84, r.height * 0.56);
        g.endFill();
        // Set after the body's fill has ended, so the flap stays an open line of three points and
        // is not filled.
        g.lineStyle(std::max(1.0, side / 18), ink == fill ? 0xFFFFFF : ink);
        g.moveTo(m.x(0.1), m.y(0.25));
        g.lineTo(m.x(0.5), m.y(0.55));
        g.lineTo(m.x(0.9), m.y(0.25));
    } else if (shape == "pin") {
        // A place on a map: a drop pointing down with a hole.
        // Two fills: where the head and the point overlap, one fill would leave a hole.
        g.beginFill(fill, alpha);
        g.drawCircle(m.x(0.5), m.y(0.38), side * 0.3);
        g.endFill();
        g.beginFill(fill, alpha);
        polygon(g, m, {{0.24, 0.5}, {0.5, 0.96}, {0.76, 0.5}});
        g.endFill();
        g.beginFill(ink == fill ? 0xFFFFFF : ink);
        g.drawCircle(m.x(0.5), m.y(0.38), side * 0.12);
        g.endFill();
    } else if (shape == "camera") {
        // A camera: a body with a viewfinder bump, and a lens cut out in the mark's colour.
        g.beginFill(fill, alpha);
        g.drawRoundRect(m.x(0.08), m.y(0.3), r.width * 0.84, r.height * 0.56, side * 0.16, side * 0.16);
        g.endFill();
        // The bump reaches down to 0.32 while the body starts at 0.3. They overlap, so they need
        // separate fills, as in the heart.
        g.beginFill(fill, alpha);
        polygon(g, m, {{0.32, 0.32}, {0.4, 0.18}, {0.6, 0.18}, {0.68, 0.32}});
        g.endFill();
        g.beginFill(ink == fill ? 0xFFFFFF : ink);
        g.drawCircle(m.x(0.5), m.y(0.58), side * 0.17);
        g.endFill();
    } else if (shape == "lens") {
        // This line style replaces any border and is the glass's only drawing, a ring in the
        // fill's colour. It stays on for the handle, which is outlined with it and so comes out
        // thicker than its four points.
        g.lineStyle(std::max(2.0, side / 9), fill);
        g.drawCircle(m.x(0.42), m.y(0.42), side * 0.26);
        g.beginFill(fill, alpha);
        polygon(g, m, {{0.6, 0.66}, {0.66, 0.6}, {0.9, 0.84}, {0.84, 0.9}});
        g.endFill();
    } else if (shape == "flag") {
        std::vector<std::uint32_t> stripes;
        if (p.get("colors").isArray()) {
            // An entry that cannot be read as a colour becomes a stripe in the fill's colour, so
            // the number of stripes always matches the list.
            for (auto& c : p.get("colors").asArray()->items)
                stripes.push_back(colour(c, fill));
        }
        // No list, or an empty one, still gives a single stripe over the whole area; otherwise the
        // loop would draw nothing.
        if (stripes.empty())
            stripes.push_back(fill);
        for (std::size_t i = 0; i < stripes.size(); ++i) {
            g.beginFill(stripes[i]);
            // Each left edge is worked out from i, not added up, so rounding does not build up: a
            // width of 90 with three colours puts the stripes at 0, 30 and 60.
            g.drawRect(
                r.x + r.width * double(i) / double(stripes.size()), r.y, r.width / double(stripes.size()), r.height);
            g.endFill();
        }
        if (bordered) {
            // Drawn last and without a fill, so the outer frame lies on top of the stripes.
            border();
            g.drawRect(r.x, r.y, r.width, r.height);
        }
    } else {
        // Names without a branch end here, the empty one among them.
        g.beginFill(fill, alpha);
        g.drawRect(r.x, r.y, r.width, r.height);
        g.endFill();
    }
    // Several branches leave their own line style set; clearing it keeps it from outlining
    // whatever is drawn next on the same Graphics.
    g.lineStyle();
}

} // namespace brimble::PlaceholderArt
