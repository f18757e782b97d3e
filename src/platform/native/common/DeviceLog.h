#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimble::native {

// The device console the native halves write to. On the desktop its lines go to the runtime's
// trace output (through the program's filter, which masks what must not be shown) with a
// "[device] " prefix, and the latest lines are kept for tests.
class DeviceLog {
public:
    // Any thread.
    static void write(std::string_view line);
    static std::vector<std::string> lines();
    static void clear();

    // Writes "Entering NAME()" now and "Exiting NAME()" when it goes out of scope.
    class Scope {
    public:
        explicit Scope(std::string name);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::string _name;
    };

    // The system version in a system text: its first part that starts with a digit
    // ("iPhone OS 8.1.3 iPhone7,2" gives "8.1.3"), or the whole text when none does.
    static std::string versionIn(const std::string& systemText);
};

} // namespace brimble::native
