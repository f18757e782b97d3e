// Stand-in for the crash-report extension, kept to the operations the crash keys use.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace brimble {

// The crash reporter cannot be reached from this program: the binding records what a crash
// report would carry.
class AirCrashlytics {
public:
    static void start() { ++s_starts; }
    static void setInt(const std::string& key, int value) { s_ints[key] = value; }
    static void setUserIdentifier(const std::string& id) { s_userIdentifier = id; }

    static int starts() { return s_starts; }
    static const std::map<std::string, int>& ints() { return s_ints; }
    static const std::optional<std::string>& userIdentifier() { return s_userIdentifier; }
    static void resetForTesting()
    {
        s_starts = 0;
        s_ints.clear();
        s_userIdentifier.reset();
    }

private:
    static inline int s_starts {0};
    static inline std::map<std::string, int> s_ints;
    static inline std::optional<std::string> s_userIdentifier;
};

} // namespace brimble
