#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {
class ICredentialStore;
class IStorageManager;
} // namespace brim

namespace brimble {

class DailySpin;
class Genre;

// The signed-in player's game record as the game server knows it: identity, coins and power-ups,
// owned playlists, settings toggles, one-time markers, free-form flags and the pending daily spin.
// It announces the counters the header shows (HeaderFeed) and keeps a local copy on the device
// ("myobject72.file"); the session token and the password hash never go into that copy but into
// the protected credential store beside it.
class User : public std::enable_shared_from_this<User> {
public:
    using GenreList = std::vector<std::shared_ptr<Genre>>;

    static constexpr std::string_view FILE_URI = "myobject72.file";
    // The protected entries of the session token and the password hash.
    static constexpr std::string_view TOKEN_ENTRY = "token";
    static constexpr std::string_view PASSWORD_HASH_ENTRY = "passwordhash";
    // The desktop credential store's file in the private storage directory.
    static constexpr std::string_view CREDENTIALS_FILE = "playerCredentials.amf";
    static const std::vector<std::string>& SUPPORTED_REGIONS();
    static const std::vector<std::string>& EUROPE_REGIONS();

    User();
    ~User();

    // Where the local copy and the protected entries go: by default the platform's storage
    // manager and the desktop credential file. Null keeps the current one.
    static void useStorage(
        std::shared_ptr<brim::IStorageManager> storage, std::shared_ptr<brim::ICredentialStore> credentials = nullptr);
    static brim::IStorageManager& storage();
    static brim::ICredentialStore& credentials();

    // Payload and local copy.
    void createFromObject(const rt::Value& data);
    void updateWithObject(const rt::Value& data, bool shouldStoreLocally = true);
    void storeLocally();
    // The same, under the name the start-up callers know.
    void saveLocally() { storeLocally(); }
    static std::shared_ptr<User> getStoredUser();
    void removeLocally();

    // Header counters.
    std::int32_t cash() const { return _cash; }
    void setCash(std::int32_t value);
    std::int32_t powerups() const { return _powerups; }
    void setPowerups(std::int32_t value);
    std::int32_t getBestWeeklyScore() const { return _bestWeeklyScore; }
    void setBestWeeklyScore(std::int32_t value);
    // Throws PowerUpError ("notEnoughPowerUp", 0) when none is left.
    void usePowerUp();

    // Owned playlists.
    const std::optional<GenreList>& getGenres() const { return _genres; }
    std::int32_t getGenreCount() const;
    // With no list yet, one is created.
    void addGenre(const std::shared_ptr<Genre>& genre);
    std::shared_ptr<Genre> getGenreById(std::string_view genreId) const;
    bool isOwningGenreId(std::string_view genreId) const { return getGenreById(genreId) != nullptr; }
    void updatePlaylistActivation(const Genre& genre);

    // New releases.
    bool hasTriedNewRelease(std::string_view genreId) const;
    void addTriedNewRelease(const std::string& genreId);
    double numberPlaylistNotTried() const;
    const std::optional<std::string>& getLastSeenNewReleaseIds() const { return _lastSeenNewReleaseIds; }
    void setLastSeenNewReleaseIds(std::optional<std::string> value);

    // Flags.
    rt::Value getFlags() const;
    bool hasFlag(std::string_view flag) const;
    void setFlags(const rt::Value& flags);
    // The named flags, each set to true (a convenience of the start-up callers).
    void setFlags(std::initializer_list<std::string_view> names);
    void addFlag(std::string_view key, const rt::Value& value);
    void deleteFlag(std::string_view key);

    // Quiz progress per opponent.
    rt::Value getQuizProgressWith(std::string_view opponentId) const;
    void setQuizProgressWith(std::string_view opponentId, const rt::Value& answers);
    void clearQuizProgressWith(std::string_view opponentId);

    // Social posting per opponent.
    rt::Value getPostOnFbWallSettings() const;
    void setPostOnFbWallForOpponentId(bool value, std::string_view opponentId);
    // Null when nothing was remembered for the opponent.
    std::optional<bool> postOnFbWallForOpponentId(std::string_view opponentId) const;

    // Settings toggles: the setters return whether the value changed.
    bool setIsPushNotifEnabled(bool value) { return change(_pushNotifEnabled, value); }
    bool setIsChatFiltered(bool value) { return change(_chatFiltered, value); }
    bool setIsUserLocationShown(bool value) { return change(_userLocationShown, value); }
    bool setIsOnlineStatusShown(bool value) { return change(_userOnlineStatusShown, value); }
    bool setIsLocalDiscoveryEnabled(bool value) { return change(_localDiscoveryEnabled, value); }
    bool getIsPushNotifEnabled() const { return _pushNotifEnabled; }
    bool getIsChatFiltered() const { return _chatFiltered; }
    bool getIsUserLocationShown() const { return _userLocationShown; }
    bool getIsOnlineStatusShown() const { return _userOnlineStatusShown; }
    bool getIsLocalDiscoveryEnabled() const { return _localDiscoveryEnabled; }
    // The switches below are the device's own choices: no request tells the server of them, so once
    // the device holds a value (set here, or restored from the local copy) a payload no longer
    // replaces it.
    bool setIsOpponentAnswerShown(bool value);
    void setShouldPostOGAction(bool value);
    void setShowChatConfirmationPowerUp(bool value);
    void setSoundsFX(bool value)
    {
        _soundsFX = value;
        _deviceChoices.soundsFX = true;
    }

    // Pop-up and offer counters.
    void incrementGamesSinceValidateEmailPopUp();
    void incrementCountGamesPlayedWithSamePlaylists();
    void incrementShopOpenCount();
    void setGamesSinceValidateEmailPopUp(std::int32_t count);
    void setCountGamesPlayedWithSamePlaylists(std::int32_t count);
    void setShopOpenCount(std::int32_t count);
    void setHasReceivedOneTimeFacebookOffer(bool received);
    void setNumberOfFreePlaylistsAvailable(std::int32_t value) { _numberOfFreePlaylistsAvailable = value; }
    void incrementNumberOfFreePlaylistsAvailable() { ++_numberOfFreePlaylistsAvailable; }
    void decrementNumberOfFreePlaylistsAvailable() { --_numberOfFreePlaylistsAvailable; }
    void setHasSeenThreeStarInterstitial(bool hasSeenIt) { _hasSeenThreeStarInterstitial = hasSeenIt; }
    void setHasSeenFourStarInterstitial(bool hasSeenIt) { _hasSeenFourStarInterstitial = hasSeenIt; }
    void setHasSeenFiveStarInterstitial(bool hasSeenIt) { _hasSeenFiveStarInterstitial = hasSeenIt; }

    // E-mail.
    bool hasValidatedEmail() const { return validatedEmail; }
    bool hasInvalidEmail() const;

    // Daily spin.
    const std::shared_ptr<DailySpin>& getDailySpin() const { return _dailySpin; }
    void clearDailySpin();

    // Plain accessors.
    const std::string& getLogin() const { return login; }
    const std::string& getEmail() const { return email; }
    const std::string& getUserId() const { return id; }
    const std::string& getPasswordhash() const { return _passwordhash; }
    const std::string& getFacebookId() const { return _fuid; }
    // The game server token; empty when not signed in to the game server. Never logged.
    const std::string& serverToken() const { return _token; }
    const std::string& getFirstName() const { return _firstName; }
    void setFirstName(std::string value) { _firstName = std::move(value); }
    const std::string& getLastName() const { return _lastName; }
    void setLastName(std::string value) { _lastName = std::move(value); }
    const std::string& getGender() const { return _gender; }
    void setGender(std::string value) { _gender = std::move(value); }
    std::uint32_t getAge() const { return _age; }
    void setAge(std::uint32_t value) { _age = value; }
    bool getSoundsFX() const { return _soundsFX; }
    bool getShouldPostOGAction() const { return _shouldPostOGAction; }
    bool getIsOpponentAnswerShown() const { return _opponentAnswerShown; }
    bool getShowChatConfirmationPowerUp() const { return _showChatConfirmationPowerUp; }
    const rt::Value& getDevices() const { return _devices; }
    void setDevices(rt::Value value) { _devices = std::move(value); }
    const std::string& getThirdPartyId() const { return _thirdPartyId; }
    void setThirdPartyId(std::string value) { _thirdPartyId = std::move(value); }
    const std::string& getAlbumId() const { return _albumId; }
    void setAlbumId(std::string value) { _albumId = std::move(value); }
    std::int32_t getLastDailyTrackingTimestamp() const { return _lastDailyTrackingTimestamp; }
    void setLastDailyTrackingTimestamp(std::int32_t value) { _lastDailyTrackingTimestamp = value; }
    // Account creation time in seconds; NaN when unknown.
    double getCreationTimestamp() const { return _creationTimestamp; }
    bool getHasSeenThreeStarInterstitial() const { return _hasSeenThreeStarInterstitial; }
    bool getHasSeenFourStarInterstitial() const { return _hasSeenFourStarInterstitial; }
    bool getHasSeenFiveStarInterstitial() const { return _hasSeenFiveStarInterstitial; }
    std::int32_t getNumberOfFreePlaylistsAvailable() const { return _numberOfFreePlaylistsAvailable; }
    std::int32_t getCountGamesPlayedWithSamePlaylists() const { return _countGamesPlayedWithSamePlaylists; }
    std::int32_t getShopOpenCount() const { return _shopOpenCount; }
    bool getHasReceivedOneTimeFacebookOffer() const { return _hasReceivedOnetimeFacebookOffer; }
    std::int32_t getGamesSinceValidateEmailPopUp() const { return _gamesSinceValidateEmailPopUp; }

    // Setters the start-up callers and tests use to build a record without a payload.
    void setUserId(std::string value) { id = std::move(value); }
    void setLogin(std::string value) { login = std::move(value); }
    void setEmail(std::string value) { email = std::move(value); }
    void setFacebookId(std::string value) { _fuid = std::move(value); }
    void setServerToken(std::string value) { _token = std::move(value); }
    void setCreationTimestamp(double value) { _creationTimestamp = value; }

    // "Bob M.": the first name, a blank, the last name's first character and a full stop.
    static std::string getFbName(const std::string& firstName, const std::string& lastName);
    // The catalogue region of the device's locale, computed once.
    static std::string getUserCurrentRegion();

    static void resetForTesting();

    std::string login;
    std::string email;
    bool validatedEmail {false};
    std::string id;
    // Public marker; every payload update clears it.
    bool isFirstTimePlaying {false};

private:
    static bool change(bool& field, bool value)
    {
        bool changed = field != value;
        field = value;
        return changed;
    }
    void pushNotTriedCount() const;

    // Which of the device's own switches the device holds a value of.
    struct DeviceChoices {
        bool soundsFX {false};
        bool opponentAnswerShown {false};
        bool shouldPostOGAction {false};
        bool showChatConfirmationPowerUp {false};
    };

    std::optional<GenreList> _genres;
    std::vector<std::string> _newReleasesTried;
    std::int32_t _cash {0};
    std::int32_t _powerups {0};
    std::string _fuid;
    std::string _passwordhash;
    std::string _firstName;
    std::string _lastName;
    std::string _gender;
    std::uint32_t _age {0};
    rt::Value _startedQuizzes;
    bool _soundsFX {true};
    std::string _token;
    std::int32_t _bestWeeklyScore {0};
    rt::Value _devices {rt::Value::null()};
    std::string _thirdPartyId;
    bool _shouldPostOGAction {true};
    bool _pushNotifEnabled {true};
    bool _opponentAnswerShown {true};
    bool _chatFiltered {false};
    bool _showChatConfirmationPowerUp {true};
    bool _userLocationShown {true};
    rt::Value _fbPostSettingsForMsg;
    std::int32_t _lastDailyTrackingTimestamp {0};
    std::string _albumId;
    bool _userOnlineStatusShown {true};
    std::optional<std::string> _lastSeenNewReleaseIds;
    double _creationTimestamp {std::numeric_limits<double>::quiet_NaN()};
    bool _hasSeenThreeStarInterstitial {false};
    bool _hasSeenFourStarInterstitial {false};
    bool _hasSeenFiveStarInterstitial {false};
    std::int32_t _numberOfFreePlaylistsAvailable {0};
    bool _hasReceivedOnetimeFacebookOffer {false};
    std::int32_t _countGamesPlayedWithSamePlaylists {0};
    std::int32_t _shopOpenCount {0};
    std::int32_t _gamesSinceValidateEmailPopUp {0};
    bool _localDiscoveryEnabled {true};
    rt::Value _flags {rt::Value::newObject()};
    std::shared_ptr<DailySpin> _dailySpin;
    DeviceChoices _deviceChoices;
};

} // namespace brimble
