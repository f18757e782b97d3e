#pragma once

#include <string_view>

namespace brimble {

// One of the game's three fonts: the display numbers' face. Text formats name it "Airstream"; the application
// registers it with the platform at start-up.
class Airstream {
public:
    Airstream() = delete;

    static constexpr std::string_view fontName = "Airstream";
};

} // namespace brimble
