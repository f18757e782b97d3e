#pragma once

#include <functional>

namespace rt {

// I/O whose completions the script thread can pick up itself while its loop waits for posted
// work, instead of being woken by the worker that would post them: the HTTP engine. `fd` turns
// readable when there is work. `watch` says whether any is expected; if so the waiting thread
// waits on `fd` too and calls `drive` after every such wait, which does what is ready (what it
// completes is posted as usual, so it still runs on later turns). The source's own worker does
// the same work whenever no loop waits on it, so nothing depends on a loop being pumped.
struct WaitSource {
    int fd {-1};
    std::function<bool()> watch;
    std::function<void()> drive;
};

// One for the process: set before any loop waits on it, cleared (null) before it goes away.
void setWaitSource(const WaitSource* source);

} // namespace rt
