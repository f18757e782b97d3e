#pragma once

// Stand-in of the interface sounds' names, kept to the ones the toolkit plays.

#include <string_view>

namespace brimble {

class SoundBundler {
public:
    SoundBundler() = delete;

    static constexpr std::string_view SoundButtonClick = "SoundButtonClick";
    static constexpr std::string_view SoundCamera = "SoundCamera";
};

} // namespace brimble
