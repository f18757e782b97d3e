#pragma once

#include <string>
#include <string_view>

namespace brimble {

class TextUtil {
public:
    TextUtil() = delete;

    // Each word (text between single spaces) starts with a capital letter; nothing else changes,
    // the spacing included.
    static std::string capitalizeWords(std::string_view str);
    // An achievement level as the game shows it: 0 is "I" up to 4, "V"; any other level has no
    // numeral (empty).
    static std::string romanLevel(int level);
};

} // namespace brimble
