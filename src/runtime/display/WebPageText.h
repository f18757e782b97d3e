#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// What a web view shows of a page: its text and its link words, one block per line and a line
// break per <br>, blanks collapsed, character references decoded. Scripts, styles and comments
// are dropped; nothing is run, fetched or followed. Tolerant of any bytes: an unclosed tag or
// comment ends the text, an unknown reference stays as written.
class WebPageText {
public:
    WebPageText() = delete;

    static std::string scan(std::string_view html);
};

} // namespace rt
