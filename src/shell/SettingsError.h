#pragma once

#include <stdexcept>
#include <string>

namespace brimble {

// A settings file, a flag or a setting's value the program cannot run with. The message says
// where (file and line, or flag) and what is wrong; the program prints it and exits with status 2.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace brimble
