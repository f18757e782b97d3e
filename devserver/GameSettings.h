#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

class Database;

// What the game service is told to do by tests and launchers, kept in the state database.
class GameSettings {
public:
    explicit GameSettings(Database& database);

    // The oldest client version still served by "/version/"; none: every version.
    std::optional<std::string> minClientVersion();
    void setMinClientVersion(const std::optional<std::string>& version);

    // The scoring rule the clients are told to use ("scoreVersion", 0 when never set) and its
    // table ("scoreParams", null when never set); the server scores rounds by the same rule.
    int64_t scoreVersion();
    nlohmann::json scoreParams();
    void setScoreVersion(int64_t version);
    void setScoreParams(const nlohmann::json& params);

    // How long a bot waits before it plays its turn, in milliseconds (5 s when never set).
    int64_t botDelayMs();
    void setBotDelayMs(int64_t delay);
    static constexpr int64_t DEFAULT_BOT_DELAY_MS = 5000;

    // The coins switching an owned playlist on or off costs ("activationCost", 100 when never
    // set); "/version/" shows it to the client as "playlistDeactivationPrice".
    int64_t activationCost();
    static constexpr int64_t DEFAULT_ACTIVATION_COST = 100;
    void setActivationCost(int64_t cost);

    // The interstitial settings "/version/" sends (the five built-in entries when never set).
    nlohmann::json interstitials();
    void setInterstitials(const nlohmann::json& list);
    static nlohmann::json defaultInterstitials();

    // Catalogue ids, in order, of the playlists "interstitial/playlists/" advertises and of those
    // "interstitial/new-playlists/" and the player's configuration name as new; null when never
    // set (the playlists the player does not own, the three newest).
    nlohmann::json advertisedPlaylists();
    void setAdvertisedPlaylists(const nlohmann::json& ids);
    nlohmann::json newPlaylists();
    void setNewPlaylists(const nlohmann::json& ids);

    // The in-game messages "user/data/" carries (a list or an object of message objects); null
    // when never set, and then the member is not sent.
    nlohmann::json inGameMsg();
    void setInGameMsg(const nlohmann::json& messages);

    // The feature switches "/version/" sends for the music video and the concerts options
    // ("mobileYouTubeActivated", "mobileBandsInTownActivated"); true when never set.
    bool activationFlag(const char* name);
    void setActivationFlag(const char* name, bool on);
    static constexpr const char* ACTIVATION_FLAGS[] = {"mobileYouTubeActivated", "mobileBandsInTownActivated"};

    // Compares dotted versions part by part as numbers ("2.10" > "2.9"; a missing part counts
    // as 0, so "2.4" == "2.4.0"); a part's leading digits count, the rest of it is ignored.
    static int compareVersions(std::string_view a, std::string_view b);

private:
    std::optional<std::string> value(const char* key);
    void setValue(const char* key, const std::optional<std::string>& value);
    nlohmann::json jsonValue(const char* key);
    void setJsonValue(const char* key, const nlohmann::json& value);

    Database& _db;
};

} // namespace devserver
