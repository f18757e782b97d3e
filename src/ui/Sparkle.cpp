/*
 * Builds a Sparkle through its protected constructor and sets the three bitmap properties
 * afterwards, since that constructor takes no arguments.
 */
#include "ui/Sparkle.h"

namespace brimble {

std::shared_ptr<Sparkle> Sparkle::create(
    std::shared_ptr<rt::BitmapData> bitmapData, std::string pixelSnapping, bool smoothing)
{
    auto sparkle = std::shared_ptr<Sparkle>(new Sparkle());
    sparkle->setBitmapData(std::move(bitmapData));
    sparkle->setPixelSnapping(std::move(pixelSnapping));
    sparkle->setSmoothing(smoothing);
    return sparkle;
}

} // namespace brimble
