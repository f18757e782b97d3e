/*
 * The names of the data formats, which URLLoader::setDataFormat() compares by exact text.
 */
#pragma once

#include <string_view>

namespace rt {

struct URLLoaderDataFormat {
    static constexpr std::string_view TEXT = "text";
    static constexpr std::string_view BINARY = "binary";
    static constexpr std::string_view VARIABLES = "variables";
};

} // namespace rt
