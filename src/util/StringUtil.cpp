#include "util/StringUtil.h"

namespace brimble {
namespace {

// A byte of a multi-byte UTF-8 sequence is 0x80 or above, so it never counts as blank and a
// character is never cut.
bool blank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::string StringUtil::trim(std::string_view input)
{
    return ltrim(rtrim(input));
}

std::string StringUtil::ltrim(std::string_view input)
{
    std::size_t start = 0;
    while (start < input.size() && blank(input[start]))
        ++start;
    return std::string(input.substr(start));
}

std::string StringUtil::rtrim(std::string_view input)
{
    std::size_t end = input.size();
    while (end > 0 && blank(input[end - 1]))
        --end;
    return std::string(input.substr(0, end));
}

} // namespace brimble
