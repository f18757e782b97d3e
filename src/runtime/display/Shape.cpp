/*
 * Creates shapes through a factory, as the constructor is protected.
 */
#include "runtime/display/Shape.h"

namespace rt {

std::shared_ptr<Shape> Shape::create()
{
    return std::shared_ptr<Shape>(new Shape());
}

} // namespace rt
