#pragma once

#include <string>
#include <string_view>

namespace brimble {

// Checks on sample and cover names from the server before they are put under a storage folder.
class SampleUrl {
public:
    SampleUrl() = delete;

    // Begins with "http://" or "https://".
    static bool isAbsolute(std::string_view url);
    // A name that stays inside the folder it is appended to: no ".." segment, no leading "/",
    // no "\", "?", "#", no scheme and no control characters.
    static bool isPlainRelative(std::string_view name);
    // For log lines: control characters shown as "?".
    static std::string printable(std::string_view text);
};

} // namespace brimble
