#pragma once

#include <string_view>

namespace brimble {

// One of the game's three fonts: the bold face of titles and buttons. Text formats name it "Futura-Bold"; the
// application registers it with the platform at start-up.
class FuturaBold {
public:
    FuturaBold() = delete;

    static constexpr std::string_view fontName = "Futura-Bold";
};

} // namespace brimble
