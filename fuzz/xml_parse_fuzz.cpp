// XML::parse on any bytes: an element tree or a clear error, never a crash, a hang or a read
// past the input.
#include "runtime/xml/XML.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        rt::XmlElement root = rt::XML::parse(text);
        (void)root.childrenNamed("entry");
    } catch (const rt::XMLError& e) {
        if (e.line() < 1 || e.column() < 1)
            __builtin_trap();
    }
    return 0;
}
