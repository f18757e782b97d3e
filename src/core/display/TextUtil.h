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
};

} // namespace brimble
