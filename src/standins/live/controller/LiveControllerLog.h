#pragma once

// Stand-in record of the live screen controllers: each construction and dispose, in order, as
// "Name(event id)" and "Name.dispose", so that the manager's pairing can be checked.

#include <string>
#include <vector>

namespace brimble {

class LiveControllerLog {
public:
    static std::vector<std::string>& entries()
    {
        static std::vector<std::string> log;
        return log;
    }
    static void add(std::string entry) { entries().push_back(std::move(entry)); }
    static void resetForTesting() { entries().clear(); }
};

} // namespace brimble
