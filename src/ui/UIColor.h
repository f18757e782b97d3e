/*
 * Holds the interface's colours as 0xRRGGBB numbers without an alpha byte, next to one opacity;
 * the class has no state and cannot be instantiated.
 */
#pragma once

#include <cstdint>

namespace brimble {

// The interface's named colours and the opacity of the veil under popups.
class UIColor {
public:
    UIColor() = delete;

    static constexpr std::uint32_t GREEN = 0x54C571;
    static constexpr std::uint32_t GREEN_LINE = 0x387C44;
    static constexpr std::uint32_t BLUE = 0x79BAEC;
    static constexpr std::uint32_t BLUE_LINE = 0x6698FF;
    static constexpr std::uint32_t GREY = 0xC0C0C0;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;
    static constexpr std::uint32_t BLACK = 0x000000;
    static constexpr std::uint32_t LIGHT_BLUE = 0x0CA8D6;
    static constexpr std::uint32_t DARK_BLUE = 0x116785;
    static constexpr std::uint32_t LIGHT_GREY = 0x7C828D;
    // The same value as the default in UIUtils::createDefaultBackground, which writes it out
    // itself, so change both together.
    static constexpr std::uint32_t AUTH_FLOW_BG = 0xE8F0F4;
    static constexpr double OVERLAY_ALPHA = 0.8;
};

} // namespace brimble
