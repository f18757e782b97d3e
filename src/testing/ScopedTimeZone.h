#pragma once

// Local dates read in a fixed zone for as long as it lives; the zone in force before comes back.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace brimble::testing {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* tz = std::getenv("TZ"))
            _previous = tz;
        set(zone);
    }
    ~ScopedTimeZone()
    {
        if (_previous)
            ::setenv("TZ", _previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    void set(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    std::optional<std::string> _previous;
};

} // namespace brimble::testing
