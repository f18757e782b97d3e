#pragma once

#include <string_view>

namespace rt {

// How FileStream opens a file.
struct FileMode {
    static constexpr std::string_view READ = "read"; // must exist
    static constexpr std::string_view WRITE = "write"; // created, or emptied
    static constexpr std::string_view APPEND = "append"; // created when absent; writes go at the end
    static constexpr std::string_view UPDATE = "update"; // created when absent; read and write
};

} // namespace rt
