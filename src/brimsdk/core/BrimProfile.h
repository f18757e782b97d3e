#pragma once

#include <optional>
#include <string>

namespace brim {

// A user's profile; for now only the names the game shows.
class BrimProfile {
public:
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> userName;
};

} // namespace brim
