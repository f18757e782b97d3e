#pragma once

#include <string_view>

namespace rt {

// How SQLConnection.openAsync opens its file.
struct SQLMode {
    static constexpr std::string_view CREATE = "create"; // read and write, made when absent
    static constexpr std::string_view READ = "read";
    static constexpr std::string_view UPDATE = "update"; // read and write, must exist
};

} // namespace rt
