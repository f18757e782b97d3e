/*
 * Tests names by their characters and path segments alone, without decoding them or touching a
 * file system.
 */
#include "media/SampleUrl.h"

namespace brimble {

bool SampleUrl::isAbsolute(std::string_view url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}

bool SampleUrl::isPlainRelative(std::string_view name)
{
    if (name.starts_with('/'))
        return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and pass for control
    // characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '\\' || c == '?' || c == '#' || c == ':')
            return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string_view::npos)
            slash = name.size();
        // Whole segments are compared: "a/../b" and "a/.." are refused, "a..b" passes.
        if (name.substr(start, slash - start) == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

std::string SampleUrl::printable(std::string_view text)
{
    std::string out;
    for (unsigned char c : text)
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    return out;
}

} // namespace brimble
