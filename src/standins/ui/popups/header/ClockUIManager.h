#pragma once

// Stand-in of a header counter, kept to the operations the start-up calls.

#include "ui/popups/header/HeaderCounterManager.h"

#include <cstdint>
#include <vector>

namespace brimble {

class ClockUIManager : public HeaderCounterManager<ClockUIManager> {
public:
    // Points the weekly countdown at its end (whole seconds since 1970); the targets are recorded.
    static void initClock(std::int64_t timestamp) { targets().push_back(timestamp); }
    static std::vector<std::int64_t>& targets()
    {
        static std::vector<std::int64_t> list;
        return list;
    }
};

} // namespace brimble
