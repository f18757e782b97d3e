#pragma once

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace rt {

// A display object that only shows what its graphics hold; never a pointer target itself.
class Shape : public DisplayObject {
public:
    static std::shared_ptr<Shape> create();
    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }
    const ClassInfo& classInfo() const override;

    bool hitTestContent(double x, double y) const override { return _graphics.hitTest(x, y); }

protected:
    Shape() = default;
    std::optional<Rectangle> contentBounds(bool strokes) const override { return _graphics.bounds(strokes); }
    bool contentHitsWithinBounds() const override { return true; }

private:
    Graphics _graphics {this};
};

} // namespace rt
