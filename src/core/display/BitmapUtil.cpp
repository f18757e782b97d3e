/*
 * Draws a display object into new pixel data, either fitted to its own bounds or as it sits in its
 * parent's space. Fractional sizes are truncated to whole pixels.
 */
#include "core/display/BitmapUtil.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Transform.h"
#include "runtime/values/Number.h"

namespace brimble {

std::shared_ptr<rt::BitmapData> BitmapUtil::takeSnapshot(const rt::DisplayObject& source, double scale)
{
    rt::Rectangle bounds = source.getBounds(&source);
    rt::Matrix matrix;
    matrix.scale(scale, scale);
    // The shift comes after the scaling, so it is counted in output pixels: bounds starting at
    // (-10, -20) at scale 2 move by (20, 40), which puts their corner at (0, 0).
    matrix.translate(-bounds.x * scale, -bounds.y * scale);
    auto data = rt::BitmapData::create(
        rt::toInt32(bounds.width * scale), rt::toInt32(bounds.height * scale), true, 0x00000000);
    data->draw(source, &matrix, nullptr, nullptr, true);
    return data;
}

std::shared_ptr<rt::Bitmap> BitmapUtil::convertToBitmap(
    rt::DisplayObject& source, bool transparent, std::optional<rt::Rectangle> clipRect)
{
    rt::Rectangle clip = clipRect ? *clipRect : rt::Rectangle {0, 0, source.width(), source.height()};
    auto data = rt::BitmapData::create(rt::toInt32(clip.width), rt::toInt32(clip.height), transparent, 0xFFFFFFFF);
    rt::Transform transform = source.transform();
    rt::Matrix matrix = transform.matrix();
    rt::ColorTransform colors = transform.colorTransform();
    // Passing the object's own matrix keeps its offset in the parent, so an object at x = 5 leaves
    // the first five columns in the fill colour.
    data->draw(source, &matrix, &colors, &clip, false, source.blendMode());
    auto bitmap = rt::Bitmap::create(data, "auto", false);
    bitmap->setCacheAsBitmap(true);
    return bitmap;
}

} // namespace brimble
