#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimble {

// Writes generated files as one C++ source the game compiles in: a function
// `std::string_view brimble::embedded::<function>(std::string_view asset)` giving each asset's
// bytes, and empty for a name it does not hold.
class EmbeddedSource {
public:
    EmbeddedSource() = delete;

    using Entry = std::pair<std::string, std::vector<std::uint8_t>>;
    static std::string write(std::string_view generator, std::string_view function, const std::vector<Entry>& entries);
};

} // namespace brimble
