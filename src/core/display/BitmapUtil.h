#pragma once

#include "runtime/geom/Rectangle.h"

#include <memory>
#include <optional>

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
} // namespace rt

namespace brimble {

class BitmapUtil {
public:
    BitmapUtil() = delete;

    // The whole object at the given scale, its bounds' top-left corner at pixel (0, 0), on a
    // transparent background. A size below one pixel raises rt::ArgumentError.
    static std::shared_ptr<rt::BitmapData> takeSnapshot(const rt::DisplayObject& source, double scale = 1);
    // An opaque-filled copy of the region clipRect (by default the object's displayed size) of the
    // parent's space, the object drawn where it sits there. A size below one pixel raises
    // rt::ArgumentError.
    static std::shared_ptr<rt::Bitmap> convertToBitmap(
        rt::DisplayObject& source, bool transparent = true, std::optional<rt::Rectangle> clipRect = std::nullopt);
};

} // namespace brimble
