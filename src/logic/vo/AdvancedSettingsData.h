/*
 * Holds a snapshot of the settings together with three switches for the screen's sections. The
 * settings are fixed at construction and have getters only; the switches start off and are set
 * later through the activate methods.
 */
#pragma once

namespace brimble {

class User;

// What the advanced settings screen shows, taken from the player record and the platform account
// when the screen opens; the settings code switches its three sections on.
class AdvancedSettingsData {
public:
    // The user is read here and not kept, so later changes to it don't show; build a new object to
    // see them.
    explicit AdvancedSettingsData(const User& user);

    // Switches the section only: the setting values stay as they were read.
    void activateFacebookSettings(bool value) { _isFacebookSettingActivated = value; }
    void activateChatSettings(bool value) { _isChatSettingActivated = value; }
    void activateUserLocationSettings(bool value) { _isUserLocationActivated = value; }

    bool opponentGuessEnabled() const { return _opponentGuessEnabled; }
    bool pushNotificationEnabled() const { return _pushNotificationEnabled; }
    bool guessedSongsEnabled() const { return _guessedSongsEnabled; }
    bool chatWithStrangerEnabled() const { return _chatWithStrangerEnabled; }
    bool showUserLocationEnabled() const { return _showUserLocationEnabled; }
    bool showOnlineStatusEnabled() const { return _showOnlineStatusEnabled; }
    bool hasSoundFX() const { return _hasSoundFX; }
    bool hasLocalDiscoveryEnabled() const { return _hasLocalDiscoveryEnabled; }
    bool isFacebookSettingActivated() const { return _isFacebookSettingActivated; }
    bool isChatSettingActivated() const { return _isChatSettingActivated; }
    bool isUserLocationActivated() const { return _isUserLocationActivated; }

private:
    bool _opponentGuessEnabled {false};
    bool _pushNotificationEnabled {false};
    bool _guessedSongsEnabled {false};
    bool _chatWithStrangerEnabled {false};
    // Unlike the settings around it, filled in the constructor's body from the platform account
    // rather than from User.
    bool _showUserLocationEnabled {false};
    bool _showOnlineStatusEnabled {false};
    bool _hasSoundFX {false};
    bool _hasLocalDiscoveryEnabled {false};
    bool _isFacebookSettingActivated {false};
    bool _isChatSettingActivated {false};
    bool _isUserLocationActivated {false};
};

} // namespace brimble
