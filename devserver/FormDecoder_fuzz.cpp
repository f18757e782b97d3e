// Any bytes: the decoder either refuses them or returns UTF-8 fields that survive a round trip
// through the encoding.
#include "FormDecoder.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::string encode(const std::string& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto fields = devserver::decodeForm(text, &error);
    if (!fields)
        return 0;
    std::string again;
    for (const auto& [name, value] : *fields) {
        if (!devserver::isValidUtf8(name) || !devserver::isValidUtf8(value))
            std::abort();
        if (!again.empty())
            again += '&';
        again += encode(name) + '=' + encode(value);
    }
    auto decoded = devserver::decodeForm(again);
    // An empty name with an empty value encodes as "=", which decodes to the same pair.
    if (!decoded || *decoded != *fields)
        std::abort();
    return 0;
}
