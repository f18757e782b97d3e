#pragma once

#include <string_view>

namespace rt {

// Whether a restrict pattern of text input ("A-Z 0-9", "^ \r\n,", "a\\-z") admits one UTF-16 unit.
// Ranges with "-", "\\" escapes, and "^" switching between admitting and refusing what follows; a
// pattern that starts with "^" admits everything not refused.
bool restrictAdmits(std::u16string_view pattern, char16_t unit);

} // namespace rt
