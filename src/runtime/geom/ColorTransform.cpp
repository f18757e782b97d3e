/*
 * Implements the colour arithmetic of ColorTransform, where a channel value v becomes v *
 * multiplier + offset. The packed-colour methods read and write only the red, green and blue
 * parts, while combining, comparing and printing cover alpha too.
 */
#include "runtime/geom/ColorTransform.h"

#include "runtime/values/Number.h"

#include <algorithm>

namespace rt {

namespace {
std::uint32_t channel(double v)
{
    // Written as a negation so that NaN gives 0 along with negative values. Clamping comes before
    // the cast because converting an out-of-range double to an integer is undefined; fractions are
    // cut off, so 127.9 gives 127.
    if (!(v > 0))
        return 0;
    return static_cast<std::uint32_t>(std::min(v, 255.0));
}
} // namespace

std::uint32_t ColorTransform::color() const
{
    return channel(redOffset) << 16 | channel(greenOffset) << 8 | channel(blueOffset);
}

void ColorTransform::setColor(std::uint32_t rgb)
{
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    // Bits above the low 24 are dropped, so color() afterwards returns rgb & 0xFFFFFF.
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s)
{
    // The offsets must be updated first, as they need the multipliers from before the call. With
    // multiplier 0.5 and offset 10 here, and 2 and 20 in s, the result is offset 10 + 0.5 * 20 =
    // 20 and multiplier 1: an input of 100 gives 120, the same as 100 to 220 to 120 in two steps.
    redOffset += redMultiplier * s.redOffset;
    greenOffset += greenMultiplier * s.greenOffset;
    blueOffset += blueMultiplier * s.blueOffset;
    alphaOffset += alphaMultiplier * s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::equals(const ColorTransform& o) const
{
    return redMultiplier == o.redMultiplier && greenMultiplier == o.greenMultiplier
        && blueMultiplier == o.blueMultiplier && alphaMultiplier == o.alphaMultiplier && redOffset == o.redOffset
        && greenOffset == o.greenOffset && blueOffset == o.blueOffset && alphaOffset == o.alphaOffset;
}

std::string ColorTransform::toString() const
{
    return "(redMultiplier=" + numberToString(redMultiplier) + ", greenMultiplier=" + numberToString(greenMultiplier)
        + ", blueMultiplier=" + numberToString(blueMultiplier) + ", alphaMultiplier=" + numberToString(alphaMultiplier)
        + ", redOffset=" + numberToString(redOffset) + ", greenOffset=" + numberToString(greenOffset)
        + ", blueOffset=" + numberToString(blueOffset) + ", alphaOffset=" + numberToString(alphaOffset) + ")";
}

} // namespace rt
