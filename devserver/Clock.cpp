#include "Clock.h"

#include <atomic>
#include <chrono>

namespace devserver {
namespace {

// How far the servers' clock stands ahead of the wall clock. Services read it from many request
// threads while a control call sets it, hence atomic.
std::atomic<int64_t> offsetMs {0};

int64_t wallMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int64_t nowMilliseconds()
{
    return wallMilliseconds() + offsetMs.load();
}

int64_t nowSeconds()
{
    return nowMilliseconds() / 1000;
}

double nowExactSeconds()
{
    return static_cast<double>(nowMilliseconds()) / 1000.0;
}

void setClock(std::optional<double> seconds)
{
    offsetMs = seconds ? static_cast<int64_t>(*seconds * 1000.0) - wallMilliseconds() : 0;
}

} // namespace devserver
