/*
 * Builds bitmaps and derives both their bounds and their hit area from the size of the pixel data
 * they hold.
 */
#include "runtime/display/Bitmap.h"

namespace rt {

std::shared_ptr<Bitmap> Bitmap::create(std::shared_ptr<BitmapData> data, std::string pixelSnapping, bool smoothing)
{
    // The constructor is protected, so make_shared could not reach it.
    auto b = std::shared_ptr<Bitmap>(new Bitmap());
    b->_data = std::move(data);
    b->_pixelSnapping = std::move(pixelSnapping);
    b->_smoothing = smoothing;
    return b;
}

std::optional<Rectangle> Bitmap::contentBounds(bool) const
{
    // Without data there is no box, rather than an empty one at the origin.
    if (!_data)
        return std::nullopt;
    return Rectangle(0, 0, _data->width(), _data->height());
}

bool Bitmap::hitTestContent(double x, double y) const
{
    return _data && Rectangle(0, 0, _data->width(), _data->height()).contains(x, y);
}

} // namespace rt
