#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

// The runtime's debug output. Every line passes the program's filter first (which may mask what
// must not be shown), then goes to the sink: standard error unless a test or the shell sets one.
class Trace {
public:
    using Sink = std::function<void(std::string_view line)>;
    using Filter = std::function<std::string(std::string_view line)>;

    static void write(std::string_view line);
    // Null restores standard error / no filtering.
    static void setSink(Sink sink);
    static void setFilter(Filter filter);
};

// The original's trace(): one line to the debug output.
inline void trace(std::string_view line)
{
    Trace::write(line);
}

} // namespace rt
