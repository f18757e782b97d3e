#pragma once

#include <string_view>

namespace rt {

// String.localeCompare: the order of two texts by the device locale's collation (negative, 0 or
// positive). Texts that are not valid UTF-8 compare by their bytes.
int localeCompare(std::string_view a, std::string_view b);

} // namespace rt
