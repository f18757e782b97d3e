/*
 * Keeps the process-wide network settings in one object behind one mutex, so they can be read and
 * set from different threads. Each call locks for a single value; two calls in a row may see a
 * change made between them.
 */
#include "runtime/net/URLRequestDefaults.h"

#include <mutex>

namespace rt {

namespace {

struct Defaults {
    std::mutex mutex;
    double idleTimeout {0};
    std::string caFile;
    std::uint64_t maxResponseBytes {URLRequestDefaults::DEFAULT_MAX_RESPONSE_BYTES};
    std::string userAgent {"Brimble"};
};

// Built on the first call; C++ lets only one thread initialise a local static.
Defaults& defaults()
{
    static Defaults d;
    return d;
}

} // namespace

double URLRequestDefaults::idleTimeout()
{
    std::lock_guard lock(defaults().mutex);
    return defaults().idleTimeout;
}
void URLRequestDefaults::setIdleTimeout(double ms)
{
    std::lock_guard lock(defaults().mutex);
    defaults().idleTimeout = ms;
}
// Returns a copy, made while the lock is held, so a later setter cannot change the caller's
// string.
std::string URLRequestDefaults::caFile()
{
    std::lock_guard lock(defaults().mutex);
    return defaults().caFile;
}
void URLRequestDefaults::setCAFile(std::string path)
{
    std::lock_guard lock(defaults().mutex);
    defaults().caFile = std::move(path);
}
std::uint64_t URLRequestDefaults::maxResponseBytes()
{
    std::lock_guard lock(defaults().mutex);
    return defaults().maxResponseBytes;
}
void URLRequestDefaults::setMaxResponseBytes(std::uint64_t bytes)
{
    std::lock_guard lock(defaults().mutex);
    defaults().maxResponseBytes = bytes;
}
std::string URLRequestDefaults::userAgent()
{
    std::lock_guard lock(defaults().mutex);
    return defaults().userAgent;
}
void URLRequestDefaults::setUserAgent(std::string agent)
{
    std::lock_guard lock(defaults().mutex);
    defaults().userAgent = std::move(agent);
}

} // namespace rt
