#pragma once

#include <memory>

namespace rt {
class DisplayObjectContainer;
}

namespace brimble {

// Makes a container deaf to touches for 500 ms, so that a screen opened by a tap does not act
// on the end of that same tap. Never instantiated.
class ClickBlockTimer {
public:
    ClickBlockTimer() = delete;

    static constexpr double BLOCK_MS = 500;

    // Throws rt::ArgumentError for a null target, before anything is recorded.
    static void block(const std::shared_ptr<rt::DisplayObjectContainer>& target);
    // The number of blocks still running.
    static int activeBlockCount();

    static void resetForTesting();
};

} // namespace brimble
