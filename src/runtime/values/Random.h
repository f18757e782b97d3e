#pragma once

#include <cstdint>

namespace rt {

// Math.random(): uniform in [0, 1). One generator for the script thread; tests seed it.
double random();
void seedRandom(std::uint64_t seed);

} // namespace rt
