#pragma once

// Stand-in of the tween engine, kept to the operations the start-up calls.

#include <cstdint>

namespace brimble {

class Tween {
public:
    Tween() = delete;

    // The frame rate the tweens count with; the application root sets it from the stage.
    static inline std::uint32_t FRAME_RATE {24};

    static void resetForTesting() { FRAME_RATE = 24; }
};

} // namespace brimble
