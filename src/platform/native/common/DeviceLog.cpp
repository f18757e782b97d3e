/*
 * Keeps the newest device log lines in one process-wide, mutex-guarded queue and passes each
 * written line on to the trace output.
 */
#include "platform/native/common/DeviceLog.h"

#include "runtime/loop/Trace.h"

#include <cctype>
#include <deque>
#include <mutex>

namespace brimble::native {

namespace {

constexpr std::size_t KEPT_LINES = 200;

struct Kept {
    std::mutex mutex;
    std::deque<std::string> lines;
};

// Built on first use, so a write during static initialization finds it ready.
Kept& kept()
{
    static Kept k;
    return k;
}

} // namespace

void DeviceLog::write(std::string_view line)
{
    {
        // The lock ends with this block, so tracing runs without it and cannot hold up other
        // writers.
        std::lock_guard lock(kept().mutex);
        kept().lines.emplace_back(line);
        // One line goes in and at most one comes out: the 201st write drops the oldest.
        if (kept().lines.size() > KEPT_LINES)
            kept().lines.pop_front();
    }
    constexpr std::string_view prefix = "[device] ";
    std::string traced;
    traced.reserve(prefix.size() + line.size());
    traced.append(prefix).append(line);
    rt::trace(traced);
}

std::vector<std::string> DeviceLog::lines()
{
    std::lock_guard lock(kept().mutex);
    return {kept().lines.begin(), kept().lines.end()};
}

DeviceLog::Scope::Scope(std::string name)
    : _name(std::move(name))
{
    write("Entering " + _name + "()");
}

DeviceLog::Scope::~Scope()
{
    write("Exiting " + _name + "()");
}

std::string DeviceLog::versionIn(const std::string& os)
{
    std::size_t start = 0;
    while (start < os.size()) {
        std::size_t end = os.find(' ', start);
        if (end == std::string::npos)
            end = os.size();
        // An empty part, from two spaces in a row, is skipped. The cast is needed because isdigit
        // is undefined for negative char values.
        if (end > start && std::isdigit(static_cast<unsigned char>(os[start])))
            return os.substr(start, end - start);
        start = end + 1;
    }
    return os;
}

void DeviceLog::clear()
{
    std::lock_guard lock(kept().mutex);
    kept().lines.clear();
}

} // namespace brimble::native
