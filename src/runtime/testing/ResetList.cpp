#include "runtime/testing/ResetList.h"

#include <exception>
#include <mutex>

namespace rt::testing {

namespace {

struct Entry {
    std::string name;
    ResetFunction reset;
};

struct List {
    std::mutex mutex;
    std::vector<Entry> entries;
    bool resetting {false};
};

// Never destroyed: statics that register while the program ends would otherwise find it gone.
List& list()
{
    static List* l = new List;
    return *l;
}

} // namespace

void onReset(std::string_view name, ResetFunction reset)
{
    List& l = list();
    std::lock_guard lock(l.mutex);
    for (const Entry& e : l.entries)
        if (e.name == name)
            return;
    l.entries.push_back({std::string(name), reset});
}

void resetAll()
{
    List& l = list();
    std::vector<Entry> entries;
    {
        std::lock_guard lock(l.mutex);
        if (l.resetting)
            return;
        l.resetting = true;
        entries = l.entries;
    }
    // Run without the lock: a reset may make (and so register) other statics.
    std::exception_ptr first;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        try {
            it->reset();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    {
        std::lock_guard lock(l.mutex);
        l.resetting = false;
    }
    if (first)
        std::rethrow_exception(first);
}

std::vector<std::string> registeredResets()
{
    List& l = list();
    std::lock_guard lock(l.mutex);
    std::vector<std::string> names;
    names.reserve(l.entries.size());
    for (const Entry& e : l.entries)
        names.push_back(e.name);
    return names;
}

} // namespace rt::testing
