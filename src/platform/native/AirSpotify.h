#pragma once

#include <memory>
#include <string>

namespace rt {
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

// The streaming-app extension: whether the streaming app is installed, and opening a track in it.
class AirSpotify {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.ane.AirSpotify";

    // The one object; kept even when the native half does not answer (traced then).
    static AirSpotify& getInstance();
    ~AirSpotify();

    bool isSpotifyInstalled();
    void openOnSpotify(const std::string& spotifyURL);

    static void resetForTesting();

private:
    AirSpotify();
    static bool isAneSupported();
    void onStatus(rt::StatusEvent& event);

    std::shared_ptr<rt::ExtensionContext> extCtx;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
