/*
 * Forwards each read and write to the owning display object. Nothing is cached, so a result is as
 * current as the owner, which is held by reference and must outlive the transform.
 */
#include "runtime/display/Transform.h"

#include "runtime/display/DisplayObject.h"

namespace rt {

Matrix Transform::matrix() const
{
    return _owner.matrix();
}
void Transform::setMatrix(const Matrix& m)
{
    _owner.setMatrix(m);
}
ColorTransform Transform::colorTransform() const
{
    return _owner.colorTransform();
}
void Transform::setColorTransform(const ColorTransform& c)
{
    _owner.setColorTransform(c);
}
Matrix Transform::concatenatedMatrix() const
{
    return _owner.concatenatedMatrix();
}
ColorTransform Transform::concatenatedColorTransform() const
{
    return _owner.concatenatedColorTransform();
}
Rectangle Transform::pixelBounds() const
{
    return _owner.pixelBounds();
}

} // namespace rt
