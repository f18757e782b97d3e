#pragma once

#include <string_view>

namespace brimble {

// One of the game's three fonts: the regular face of labels and body text. Text formats name it "Futura Medium"; the
// application registers it with the platform at start-up.
class Futura {
public:
    Futura() = delete;

    static constexpr std::string_view fontName = "Futura Medium";
};

} // namespace brimble
