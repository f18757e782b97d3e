#include "runtime/values/Random.h"

#include <random>

namespace rt {

namespace {

std::mt19937_64& generator()
{
    static std::mt19937_64 g {std::random_device {}()};
    return g;
}

} // namespace

double random()
{
    // 53 random bits scaled into [0, 1): never 1, unlike some generate_canonical implementations.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

void seedRandom(std::uint64_t seed)
{
    generator().seed(seed);
}

} // namespace rt
