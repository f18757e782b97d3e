#pragma once

// Shows a music-compatibility percentage on a gauge clip (one frame per percent) and a number
// field, coloured by its range.

#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class MusicCompatibilityManager {
public:
    MusicCompatibilityManager() = delete;

    static constexpr int COMPATIBILITY_HIGH_RANGE_THRESHOLD = 70;
    static constexpr int COMPATIBILITY_HIGHEST_RANGE_THRESHOLD = 90;
    static constexpr std::uint32_t NORMAL_RANGE_COLOR = 0x8FB7D0;
    static constexpr std::uint32_t HIGH_RANGE_COLOR = 0xFEBF1F;
    static constexpr std::uint32_t HIGHEST_RANGE_COLOR = 0xFDA111;
    static constexpr std::uint32_t DARK_NORMAL_RANGE_COLOR = 0xD4E2EB;
    static constexpr std::uint32_t DARK_HIGH_RANGE_COLOR = 0xFDD157;

    static bool isHighRange(int number);
    // On a light background. Beside a percent sign, a percentage of 100 stands 50 units further
    // left and one of a single digit half a digit further right.
    static void setCompatibilityNumber(int number, const std::shared_ptr<rt::MovieClip>& movieClip,
        const std::shared_ptr<rt::TextField>& textfield,
        const std::shared_ptr<rt::TextField>& percentTextfield = nullptr, int paddingInt = 0);
    static void setCompatibilityNumberForDarkBackground(int number, const std::shared_ptr<rt::MovieClip>& movieClip,
        const std::shared_ptr<rt::TextField>& textfield,
        const std::shared_ptr<rt::TextField>& percentTextfield = nullptr);

private:
    static bool isHighestRange(int number);
    static void setCompatibility(int number, const std::shared_ptr<rt::MovieClip>& movieClip,
        const std::shared_ptr<rt::TextField>& textfield, const std::shared_ptr<rt::TextField>& percentTextfield,
        int paddingInt);
};

} // namespace brimble
