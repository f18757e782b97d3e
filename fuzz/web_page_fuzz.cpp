// WebPageText::scan on any bytes: a text no longer than its input allows, never a crash, a hang
// or a read past the input.
#include "runtime/display/WebPageText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view html(reinterpret_cast<const char*>(data), size);
    std::string text = rt::WebPageText::scan(html);
    // A reference grows at most from "&#1;" (4 bytes) to 3 bytes of U+FFFD; a byte at most to itself.
    if (text.size() > size)
        __builtin_trap();
    return 0;
}
