#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Database;

// The game server's players: each record (JSON) under the game's own user id, the session tokens
// handed out to it (only their hashes are kept; a player may hold several, one per
// "get-create-grando", until "user/logout/", the end of the platform token it was opened with, or
// SESSION_LIFETIME_MS), a password hash, and what the client sent to be recorded only (analytics,
// reports, mails, texts), and the songs each player likes.
class GamePlayers {
public:
    enum class Access { Granted, UnknownUser, AuthenticationFailed };

    explicit GamePlayers(Database& database);

    // A new player's record: the members given (who the player is), then the game's starting
    // values (coins, power-ups, settings, flags, the creation time).
    static nlohmann::ordered_json withStartingMembers(nlohmann::ordered_json record);

    // The game id of the player of that platform account, made from `record` when new.
    std::string ensure(const std::string& platformId, const nlohmann::ordered_json& record);
    std::optional<nlohmann::ordered_json> record(const std::string& userId);
    void store(const std::string& userId, const nlohmann::ordered_json& record);
    // The record with the members of `changes` set (shallow merge); none for an unknown player.
    std::optional<nlohmann::ordered_json> merge(const std::string& userId, const nlohmann::ordered_json& changes);
    // The player whose record has `member` equal to `value`, if any.
    std::optional<std::string> findBy(const std::string& member, const std::string& value);
    // The same, the text compared without case.
    std::optional<std::string> findByIgnoringCase(const std::string& member, const std::string& value);
    // The platform account of a player, and the player of a platform account.
    std::optional<std::string> platformId(const std::string& userId);
    std::optional<std::string> byPlatformId(const std::string& platformId);
    // Every player's game id, newest first.
    std::vector<std::string> ids();

    // Song likes: `likers` maps each asked song id to the asked players who like it.
    void like(const std::string& userId, const nlohmann::json& songIds, bool liked);
    nlohmann::ordered_json likers(const nlohmann::json& userIds, const nlohmann::json& songIds);
    // The ids of the songs the player likes.
    nlohmann::ordered_json likedSongs(const std::string& userId);

    // How long a session token answers after its opening, as a real server's would not last for
    // good: thirty days.
    static constexpr int64_t SESSION_LIFETIME_MS = int64_t {30} * 24 * 3600 * 1000;

    // A new session token for the player, dated by the servers' clock, opened with that platform
    // token: it answers no longer than the platform token does.
    std::string openSession(const std::string& userId, const std::string& platformToken);
    // Granted for a session of that player younger than its lifetime whose platform token still
    // answers; an expired one, or one whose platform token ended, is ended.
    Access check(const std::string& userId, const std::optional<std::string>& token);
    void closeSession(const std::string& token);
    // A player counts as at the game while a session of theirs answered a call within this long: the
    // client's keep-alive calls every 30 s while it is open.
    static constexpr int64_t ONLINE_WINDOW_SECONDS = 120;
    // When a session of the player last answered a call, in seconds; none before the first.
    std::optional<int64_t> lastActiveSeconds(const std::string& userId);
    // The player's record asks others not to see when they are at the game ("shouldRemainOffline").
    static bool hidesPresence(const nlohmann::ordered_json& record);
    // A session open, a call answered within the window, and not hiding it.
    bool isOnline(const std::string& userId);
    // Ends every session of the player: a log-out signs the player out wherever a session was opened.
    void closeSessions(const std::string& userId);

    void setPasswordHash(const std::string& userId, const std::string& hash);
    // Keeps something the client sent for the record only.
    void note(const std::string& kind, const std::string& userId, const nlohmann::ordered_json& body);
    // Keeps the link a client was opened with and the game did not take ("fromLink"), with the
    // player (empty for a call without one) and the time it arrived.
    void keepFromLink(const std::string& userId, const std::string& link);
    // The kept links, oldest first: {"userId" (null without a player), "fromLink", "time"}.
    nlohmann::ordered_json fromLinks();

private:
    Database& _db;
};

} // namespace devserver
