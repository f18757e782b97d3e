/*
 * Passes a line through an optional filter and then to a sink or stderr, with both hooks kept in
 * one mutex-guarded state for the process.
 */
#include "runtime/loop/Trace.h"

#include <cstdio>
#include <mutex>

namespace rt {

namespace {

struct TraceState {
    std::mutex mutex;
    Trace::Sink sink;
    Trace::Filter filter;
};

TraceState& state()
{
    static TraceState s;
    return s;
}

} // namespace

void Trace::write(std::string_view line)
{
    TraceState& s = state();
    Sink sink;
    Filter filter;
    {
        // The hooks are copied under the lock and called without it, so a hook may call back into
        // Trace without a deadlock.
        std::lock_guard lock(s.mutex);
        sink = s.sink;
        filter = s.filter;
    }
    // Unfiltered lines go out as they are, without a copy.
    std::string filtered;
    if (filter) {
        filtered = filter(line);
        line = filtered;
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Trace::setSink(Sink sink)
{
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

void Trace::setFilter(Filter filter)
{
    std::lock_guard lock(state().mutex);
    state().filter = std::move(filter);
}

} // namespace rt
