#pragma once

#include "runtime/display/BitmapFilter.h"

#include <cstdint>
#include <span>
#include <vector>

namespace brimble::draw {

// How far past an object's bounds its filters spread it, in device pixels.
double filterMargin(const std::vector<rt::BitmapFilter>& filters, double pixelScale);

// The filters, in order, over a layer of premultiplied ARGB pixels, `width` a row with no
// padding between rows; blurs and distances are in stage pixels, `pixelScale` device pixels each.
// A shadow under a mostly opaque object is worked out only where it shows, with the same pixels
// as `whole` (which works out every pixel's) gives.
void applyFilters(std::span<std::uint32_t> pixels, int width, int height, const std::vector<rt::BitmapFilter>& filters,
    double pixelScale, bool whole = false);

} // namespace brimble::draw
