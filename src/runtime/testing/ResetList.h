#pragma once

// The one list of the process-wide state that a test may change: each static that has a way back
// to its fresh state adds it here where the static is first made, and a test starts and ends with
// resetAll(). A static that was never made is still fresh, so it needs no entry.
//
// Entries run newest first, as destructors do: what was made later may lean on what was made
// earlier, never the other way round. An entry made while resetAll() runs waits for the next call
// (its static was made just now and is fresh). Registering and resetting may happen on any thread;
// the resets themselves run on the caller's.

#include <string>
#include <string_view>
#include <vector>

namespace rt::testing {

using ResetFunction = void (*)();

// Adds `reset` under `name` unless that name is in the list already, in which case nothing changes
// (so the code that makes a static may register on every making, and a function whose address
// differs from one shared library to the next still has one entry).
void onReset(std::string_view name, ResetFunction reset);

// Runs every entry, newest first. A reset that throws does not stop the others; the first such
// exception is thrown again at the end. A call while one runs (from a reset, say) returns at once.
void resetAll();

// The names in the list, oldest first.
std::vector<std::string> registeredResets();

// Registers once, where it is declared: beside a function-local static, at its first making; at
// namespace scope or as a static member, when the program starts.
struct ResetOnce {
    ResetOnce(std::string_view name, ResetFunction reset) { onReset(name, reset); }
};

} // namespace rt::testing
