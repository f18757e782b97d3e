#pragma once

#include <string>

namespace brimble::native {

// The streaming-app extension's native half: whether the simulated device has an app for one of
// its schemes ("spotify://"), and opening a track in it.
class AirSpotify {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.ane.AirSpotify";
    static void registerHalf();
    // A track reference that makes a sound address: letters, digits and ":._-", not empty.
    static bool isSafeReference(const std::string& reference);
};

} // namespace brimble::native
