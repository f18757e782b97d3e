#pragma once

#include <cstdint>
#include <optional>

namespace devserver {

// The one clock every service dates things by. It is the wall clock until a client that keeps a
// clock of its own (a test's loop, which starts years back) sets it, so that the times the servers
// send mean to that client what they mean to the servers. Once set it runs on from there at the
// wall clock's pace.
int64_t nowMilliseconds();
int64_t nowSeconds();
// Seconds with the milliseconds kept.
double nowExactSeconds();

// From now on the clock reads `seconds` since the epoch and runs on from there; none: the wall clock again.
void setClock(std::optional<double> seconds);

} // namespace devserver
