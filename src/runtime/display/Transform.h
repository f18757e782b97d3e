#pragma once

#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"

namespace rt {

class DisplayObject;

// A view of one display object's transform; reading gives copies, setting writes through.
class Transform {
public:
    explicit Transform(DisplayObject& owner)
        : _owner(owner)
    {
    }

    Matrix matrix() const;
    void setMatrix(const Matrix& m);
    ColorTransform colorTransform() const;
    void setColorTransform(const ColorTransform& c);
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;
    Rectangle pixelBounds() const;

private:
    DisplayObject& _owner;
};

} // namespace rt
