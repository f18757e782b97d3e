#pragma once

#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rt {

class DisplayObject;

class BitmapData;

// A display object's drawing surface, kept as the list of drawing commands in the order given.
// The display list reads its bounds and hit area from it; a renderer replays the commands.
// Bounds count every filled area, fully transparent fills included, and every stroke widened by
// half its thickness on each side (a hairline, thickness 0, adds no width).
class Graphics {
public:
    // The owner is told of every change of the commands, so that bounds kept for it follow.
    explicit Graphics(DisplayObject* owner = nullptr)
        : _owner(owner)
    {
    }

    struct LineStyle {
        double thickness {std::numeric_limits<double>::quiet_NaN()}; // NaN: no line
        std::uint32_t color {0};
        double alpha {1};
        bool pixelHinting {false};
        std::string scaleMode {"normal"};
        std::string caps; // "" means the default (round)
        std::string joints;
        double miterLimit {3};
    };
    struct BeginFill {
        std::uint32_t color {0};
        double alpha {1};
    };
    struct BeginGradientFill {
        std::string type; // "linear" or "radial"
        std::vector<std::uint32_t> colors;
        std::vector<double> alphas;
        std::vector<double> ratios;
        Matrix matrix;
        std::string spreadMethod {"pad"};
        std::string interpolationMethod {"rgb"};
        double focalPointRatio {0};
    };
    struct BeginBitmapFill {
        std::shared_ptr<BitmapData> bitmap;
        Matrix matrix;
        bool repeat {true};
        bool smooth {false};
    };
    struct EndFill { };
    struct MoveTo {
        double x, y;
    };
    struct LineTo {
        double x, y;
    };
    struct CurveTo {
        double controlX, controlY, anchorX, anchorY;
    };
    struct DrawRect {
        double x, y, width, height;
    };
    struct DrawRoundRect {
        double x, y, width, height, ellipseWidth, ellipseHeight;
    };
    struct DrawRoundRectComplex {
        double x, y, width, height, topLeftRadius, topRightRadius, bottomLeftRadius, bottomRightRadius;
    };
    struct DrawCircle {
        double x, y, radius;
    };
    struct DrawEllipse {
        double x, y, width, height;
    };
    using Command = std::variant<LineStyle, BeginFill, BeginGradientFill, BeginBitmapFill, EndFill, MoveTo, LineTo,
        CurveTo, DrawRect, DrawRoundRect, DrawRoundRectComplex, DrawCircle, DrawEllipse>;

    void clear();
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), std::uint32_t color = 0,
        double alpha = 1, bool pixelHinting = false, std::string scaleMode = "normal", std::string caps = "",
        std::string joints = "", double miterLimit = 3);
    void beginFill(std::uint32_t color, double alpha = 1);
    // type "linear" or "radial"; colors, alphas and ratios (0..255) run in parallel.
    void beginGradientFill(std::string type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
        std::vector<double> ratios, const Matrix& matrix = Matrix(), std::string spreadMethod = "pad",
        std::string interpolationMethod = "rgb", double focalPointRatio = 0);
    void beginBitmapFill(
        std::shared_ptr<BitmapData> bitmap, const Matrix& matrix = Matrix(), bool repeat = true, bool smooth = false);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN means the same as ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
        double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawRoundRectComplex(double x, double y, double width, double height, double topLeftRadius,
        double topRightRadius, double bottomLeftRadius, double bottomRightRadius);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    const std::vector<Command>& commands() const { return _commands; }
    bool empty() const { return _commands.empty(); }
    // Changes with every change of the commands and differs between any two graphics drawn
    // differently, so that whoever keeps what it drew of them knows when that is stale.
    std::uint64_t revision() const { return _revision; }
    // In the owner's coordinates; nullopt when nothing that shows was drawn. Without strokes, a
    // line still counts along its centre but adds no width (what getRect measures).
    std::optional<Rectangle> bounds(bool includeStrokes = true) const;
    // Whether the point lies in a filled area (any fill alpha) or on a stroke.
    bool hitTest(double x, double y) const;

private:
    struct Geometry {
        // Each fill: its closed subpaths, tested even-odd.
        std::vector<std::vector<std::vector<Point>>> fills;
        struct Segment {
            Point a, b;
            double halfWidth;
        };
        std::vector<Segment> strokes;
        Rectangle bounds;
        bool hasBounds {false};
        Rectangle thinBounds; // strokes without their width
        bool hasThinBounds {false};
    };
    const Geometry& geometry() const;
    void record(Command c);

    static std::uint64_t nextRevision();

    DisplayObject* _owner;
    std::vector<Command> _commands;
    mutable std::optional<Geometry> _geometry;
    std::uint64_t _revision {nextRevision()};
};

} // namespace rt
