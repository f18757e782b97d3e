#pragma once

// Stand-in of the signed-in player's game record, kept to the operations the start-up calls. The
// record kept on the device lives in memory here: the game server client brings the file.

#include "runtime/values/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace brimble {

class User : public std::enable_shared_from_this<User> {
public:
    User() = default;

    // The record kept on the device from the previous run, or null.
    static std::shared_ptr<User> getStoredUser();
    // "First L.": the first name and the last name's initial; either part may be missing.
    static std::string getFbName(const std::string& firstName, const std::string& lastName);
    // The player's catalogue region; "en-US" until the device's locale decides it.
    static std::string getUserCurrentRegion() { return userRegion.value_or("en-US"); }
    static inline std::optional<std::string> userRegion;

    const std::string& getUserId() const { return _userId; }
    const std::string& getFacebookId() const { return _facebookId; }
    const std::string& getLogin() const { return _login; }
    const std::string& getFirstName() const { return _firstName; }
    const std::string& getLastName() const { return _lastName; }
    // Account creation time in seconds; 0 or less when unknown.
    double getCreationTimestamp() const { return _creationTimestamp; }
    bool getIsOnlineStatusShown() const { return _isOnlineStatusShown; }
    bool getIsLocalDiscoveryEnabled() const { return _isLocalDiscoveryEnabled; }
    bool hasFlag(const std::string& flag) const { return _flags.count(flag) > 0; }
    // Whether the player has the interface's sound effects on.
    bool getSoundsFX() const { return _soundsFX; }
    void setSoundsFX(bool value) { _soundsFX = value; }
    // The game server token; empty when not signed in to the game server. Never logged.
    const std::string& serverToken() const { return _serverToken; }

    void setUserId(std::string value) { _userId = std::move(value); }
    void setFacebookId(std::string value) { _facebookId = std::move(value); }
    void setLogin(std::string value) { _login = std::move(value); }
    void setFirstName(std::string value) { _firstName = std::move(value); }
    void setLastName(std::string value) { _lastName = std::move(value); }
    void setCreationTimestamp(double value) { _creationTimestamp = value; }
    void setIsOnlineStatusShown(bool value) { _isOnlineStatusShown = value; }
    void setIsLocalDiscoveryEnabled(bool value) { _isLocalDiscoveryEnabled = value; }
    void setFlags(std::set<std::string> flags) { _flags = std::move(flags); }
    void setServerToken(std::string value) { _serverToken = std::move(value); }

    // Remembers whether to post on that opponent's wall.
    void setPostOnFbWallForOpponentId(bool value, const std::string& opponentId) { _postOnFbWall[opponentId] = value; }
    // Null when nothing was remembered for the opponent.
    const bool* postOnFbWallForOpponentId(const std::string& opponentId) const
    {
        auto found = _postOnFbWall.find(opponentId);
        return found == _postOnFbWall.end() ? nullptr : &found->second;
    }

    // Remove-two-answers power-ups the player holds.
    int powerups {0};
    // The answer records saved for the quiz in progress against that opponent (a list, empty when none).
    rt::Value getQuizProgressWith(const std::string& opponentId) const
    {
        auto found = _quizProgress.find(opponentId);
        return found == _quizProgress.end() ? rt::Value::newArray() : found->second;
    }
    void setQuizProgressWith(const std::string& opponentId, const rt::Value& answers)
    {
        _quizProgress[opponentId] = answers;
    }
    // Counts one more game on the same playlists; the new count.
    int incrementCountGamesPlayedWithSamePlaylists() { return ++_gamesWithSamePlaylists; }
    int bestWeeklyScore {0};
    bool getShouldPostOGAction() const { return false; }
    // Keeps this record as the one on the device.
    void saveLocally();
    // Deletes the record kept on the device.
    void removeLocally();

    static void resetForTesting();

private:
    std::string _userId;
    std::string _facebookId;
    std::string _login;
    std::string _firstName;
    std::string _lastName;
    double _creationTimestamp {0};
    bool _isOnlineStatusShown {false};
    bool _isLocalDiscoveryEnabled {false};
    std::set<std::string> _flags;
    std::string _serverToken;
    bool _soundsFX {true};
    std::map<std::string, bool> _postOnFbWall;
    std::map<std::string, rt::Value> _quizProgress;
    int _gamesWithSamePlaylists {0};
};

} // namespace brimble
