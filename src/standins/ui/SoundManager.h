#pragma once

// Stand-in of the interface sound effects, kept to the operations the start-up calls.

namespace brimble {

class SoundManager {
public:
    SoundManager() = default;
};

} // namespace brimble
