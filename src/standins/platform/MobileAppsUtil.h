#pragma once

// Stand-in of the companion-apps helper, kept to what the account screens call: each opening of
// the companion messaging app is recorded with its path.

#include <string>
#include <vector>

namespace brimble {

class MobileAppsUtil {
public:
    MobileAppsUtil() = delete;

    // Opens the companion messaging app on `path`, or its store page when it is not installed.
    static void launchNatterly(const std::string& path = {}) { natterlyLaunches().push_back(path); }
    // Opens the movie quiz app, or its store page; counted.
    static void launchFlickory(const std::string* path = nullptr)
    {
        (void)path;
        ++flickoryLaunches();
    }
    static int& flickoryLaunches()
    {
        static int launches = 0;
        return launches;
    }
    static std::vector<std::string>& natterlyLaunches()
    {
        static std::vector<std::string> launches;
        return launches;
    }
};

} // namespace brimble
