#pragma once

#include "async/Signal.h"
#include "platform/native/common/TestSeams.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

// Game Center, the platform's leaderboards and achievements, as another firm's extension offers
// it: class-wide operations and signals. Here it is simulated on the device-services server
// ("/gamecenter/*"): the sign-in asks the server for the device's Game Center player, and scores
// and achievement progress are submitted to it. Only iOS has Game Center: elsewhere every call
// throws, and reporting or showing achievements also throws while no player is signed in.
class GameCenter {
public:
    static constexpr const char* EXTENSION_ID = "com.sticksports.nativeExtensions.GameCenter";
    static constexpr const char* NOT_SUPPORTED = "Game Center is not supported on this device";
    static constexpr const char* NOT_AUTHENTICATED = "The Game Center player is not authenticated";

    GameCenter() = delete;

    static bool isSupported();
    // Starts the sign-in; the outcome comes later as localPlayerAuthenticated or
    // localPlayerNotAuthenticated.
    static void authenticateLocalPlayer();
    static bool isAuthenticated();
    // The signed-in player's id; none before the sign-in.
    static std::optional<std::string> localPlayerId();

    static Signal<>& localPlayerAuthenticated();
    static Signal<>& localPlayerNotAuthenticated();
    static Signal<>& localPlayerAchievementReported();
    static Signal<>& localPlayerAchievementReportFailed();
    static Signal<>& localPlayerScoreReported();
    static Signal<>& localPlayerScoreReportFailed();

    // Submits a score to the leaderboard `category`.
    static void reportScore(const std::string& category, std::int32_t value);
    // Submits an achievement's progress, from 0 to 1; a banner shows when it completes, if asked.
    static void reportAchievement(const std::string& category, double value, bool banner = false);
    // The platform's view of the player's achievements: on the desktop, the list the server
    // keeps, written to the device log.
    static void showStandardAchievements();

    // The device-services server's base URL (empty: no server, so the sign-in fails).
    static void setServer(std::string baseUrl);

    struct Report {
        std::string kind; // "score" or "achievement"
        std::string category;
        double value {0};
    };
    // Where a test's recorder of what was submitted goes (the simulated SDK's record).
    static native::RecorderSeam<Report>& recorderSeam();
    // Signs a player in at once, without the server (tests).
    static void setLocalPlayerForTesting(std::optional<std::string> playerId);
    static void resetForTesting();
};

} // namespace brimble
