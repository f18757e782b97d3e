#pragma once

#include <cstdint>

namespace devserver {

class Service;

// Every path the game client calls besides the version check and the player's first record.
void installGameEndpoints(Service& service);

int64_t nowSeconds();
// The next weekly score reset: Monday 00:00 UTC, in seconds.
int64_t nextWeeklyReset(int64_t now);

} // namespace devserver
