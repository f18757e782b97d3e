#include "util/net/URIEncodingBitmap.h"

namespace brimble {

URIEncodingBitmap::URIEncodingBitmap(std::string_view charsToEscape)
{
    for (int i = 0; i < 16; ++i)
        writeByte(0);
    for (unsigned char c : charsToEscape) {
        if (c < 128)
            setAt(c >> 3, static_cast<std::uint8_t>(at(c >> 3) | (1u << (c & 7))));
    }
}

int URIEncodingBitmap::ShouldEscape(std::string_view character) const
{
    if (character.empty())
        return 0;
    const unsigned char c = static_cast<unsigned char>(character.front());
    if (c >= 128)
        return 0;
    if (c < 0x1F || c == 0x7F)
        return c;
    return (at(c >> 3) & (1u << (c & 7))) ? c : 0;
}

} // namespace brimble
