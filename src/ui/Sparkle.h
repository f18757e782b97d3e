#pragma once

#include "runtime/display/Bitmap.h"

#include <memory>
#include <string>

namespace brimble {

// A bitmap with a frame counter: its owner steps the counter and swaps the bitmap data while
// the counter is below its number of frames.
class Sparkle : public rt::Bitmap {
public:
    static std::shared_ptr<Sparkle> create(std::shared_ptr<rt::BitmapData> bitmapData = nullptr,
        std::string pixelSnapping = "auto", bool smoothing = false);

    int animationFrame {0};

protected:
    Sparkle() = default;
};

} // namespace brimble
