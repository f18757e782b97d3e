/*
 * Holds one player's state in memory, takes it in from loosely typed data objects, and keeps a
 * partial copy on the device. updateWithObject is the main way in: server replies and, through
 * createFromObject, the stored copy both pass through it, so the keys storeLocally writes must be
 * keys it reads. The copy goes to the object storage, while the token and password hash go to a
 * separate credential store, and getStoredUser joins the two again. Changes to counts the header
 * shows are also sent out through HeaderFeed. The storages in use and the detected region are
 * shared by the whole process, not held per player.
 */
#include "logic/User.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/datastore/CredentialStore.h"
#include "brimsdk/datastore/StorageManager.h"
#include "core/log/Logger.h"
#include "logic/HeaderFeed.h"
#include "logic/PlatformUser.h"
#include "logic/PowerUpError.h"
#include "logic/controller/ABTestingController.h"
#include "logic/controller/MusicShopController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Quiz.h"
#include "logic/vo/DailySpin.h"
#include "logic/vo/DailySpinItem.h"
#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Null members mean that nothing has been chosen yet; storage() and credentials() each deal with
// that in their own way.
struct Storage {
    std::shared_ptr<brim::IStorageManager> storage;
    std::shared_ptr<brim::ICredentialStore> credentials;
};

Storage& storageInUse()
{
    static Storage s;
    // Registered here and in userRegion() as well, because either accessor may be the first one
    // used and resetForTesting clears the state of both.
    static const rt::testing::ResetOnce resetRegistration {"brimble::User", &User::resetForTesting};
    return s;
}

std::optional<std::string>& userRegion()
{
    // No value means not worked out yet; getUserCurrentRegion fills it on first use.
    static std::optional<std::string> region;
    static const rt::testing::ResetOnce resetRegistration {"brimble::User", &User::resetForTesting};
    return region;
}

// String(x) of a member; null and undefined give no text (the field is emptied).
std::string text(const rt::Value& value)
{
    return value.isNullish() ? std::string() : value.toString();
}

// The reverse of text(): an empty field is written as null, which text() turns back into an empty
// string. For login, email and id the null also makes getStoredUser refuse the copy.
rt::Value textValue(const std::string& value)
{
    return value.empty() ? rt::Value::null() : rt::Value(value);
}

// A map member must be an object: anything else is logged and leaves the field.
bool readMap(const rt::Value& data, std::string_view key, rt::Value& field)
{
    if (!data.hasOwn(key))
        return false;
    rt::Value value = data.get(key);
    // Null is accepted as a value, so data can clear the field by sending it; a missing key leaves
    // the field alone.
    if (value.isObject() || value.isNull()) {
        field = value;
        return true;
    }
    Logger::error("User.updateWithObject", "\"" + std::string(key) + "\" is not a map; it is left as it was");
    return false;
}

} // namespace

// Locales used as they are by getUserCurrentRegion. Matching is on the whole string, so "fr-FR" is
// found and "fr-CA" is not.
const std::vector<std::string>& User::SUPPORTED_REGIONS()
{
    static const std::vector<std::string> regions {"en-US", "fr-FR", "en-GB", "de-DE", "it-IT", "es-ES", "pt-BR",
        "ja-JP", "sv-SE", "nb-NO", "es-MX", "es-AR", "en-AU"};
    return regions;
}

// Locales that are not supported themselves but are served as "en-GB" instead of the general
// fallback "en-US".
const std::vector<std::string>& User::EUROPE_REGIONS()
{
    static const std::vector<std::string> regions {"cs-CZ", "da-DK", "nl-NL", "fi-FI", "hu-HU", "pl-PL", "pt-PT"};
    return regions;
}

User::User() = default;
User::~User() = default;

// A null argument keeps what is in use, so one of the two can be replaced without touching the
// other.
void User::useStorage(
    std::shared_ptr<brim::IStorageManager> storage, std::shared_ptr<brim::ICredentialStore> credentials)
{
    if (storage)
        storageInUse().storage = std::move(storage);
    if (credentials)
        storageInUse().credentials = std::move(credentials);
}

brim::IStorageManager& User::storage()
{
    // Without a storage of the game's, the platform's own (looked up each time: tests replace it).
    auto& s = storageInUse();
    return s.storage ? *s.storage : brim::StorageManager::instance();
}

brim::ICredentialStore& User::credentials()
{
    auto& s = storageInUse();
    // Created on first need and then kept, unlike the platform storage above, which is fetched on
    // each call.
    if (!s.credentials)
        s.credentials = std::make_shared<brim::CredentialStore>(std::string(CREDENTIALS_FILE));
    return *s.credentials;
}

// Checks only that the three keys are present, not that they hold a value: an id of null passes
// here. When one is missing, the player is left untouched and the caller learns of it only through
// the log.
void User::createFromObject(const rt::Value& data)
{
    const char* missing = nullptr;
    if (!data.isObject() || !data.hasOwn("id"))
        missing = "No user id found";
    else if (!data.hasOwn("login"))
        missing = "No login found";
    else if (!data.hasOwn("email"))
        missing = "No email found";
    if (missing) {
        Logger::error("CreateUser", missing);
        return;
    }
    // False, because the data may have just been read from the local copy and need not be written
    // back.
    updateWithObject(data, false);
}

// Applies a partial update: a key that is absent leaves its field as it was, so a reply may carry
// just a few members. The order of the steps matters where one reads what another has set, as with
// the daily board and its winner.
void User::updateWithObject(const rt::Value& data, bool shouldStoreLocally)
{
    if (!data.isObject()) {
        Logger::error("User.updateWithObject", "the player data is not an object; nothing is applied");
        return;
    }
    auto has = [&](std::string_view key) { return data.hasOwn(key); };
    auto get = [&](std::string_view key) { return data.get(key); };
    // 1.
    if (has("id"))
        id = text(get("id"));
    if (has("login"))
        login = text(get("login"));
    if (has("email"))
        email = text(get("email"));
    // 2. Tested by value: an empty token keeps the current one.
    if (get("token").toBoolean())
        _token = get("token").toString();
    // 3.
    if (has("validatedEmail"))
        validatedEmail = get("validatedEmail").toBoolean();
    readMap(data, "startedQuizes", _startedQuizzes);
    // 4. One bad playlist is skipped, not allowed to abort the whole update.
    if (has("genres") && get("genres").isArray()) {
        // Built aside and swapped in at the end, so the old list stays whole until the new one is
        // complete. An empty array therefore empties the list, while a value that is not an array
        // changes nothing.
        GenreList genres;
        const auto& items = get("genres").asArray()->items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto genre = std::make_shared<Genre>();
            try {
                genre->createFromObject(items[i]);
                genres.push_back(std::move(genre));
            } catch (const std::exception& e) {
                std::string which = items[i].isObject() ? text(items[i].get("genreId")) : std::string();
                Logger::error("User.updateWithObject",
                    "owned playlist " + std::to_string(i) + (which.empty() ? "" : " (\"" + which + "\")")
                        + " is skipped: " + e.what());
            }
        }
        _genres = std::move(genres);
        HeaderFeed::genreCount().dispatch(static_cast<int>(_genres->size()));
    }
    // 5.
    if (has("newReleasesTried") && get("newReleasesTried").isArray()) {
        // The array replaces the list instead of adding to it, and the not-tried count is sent
        // again because it depends on this list.
        _newReleasesTried.clear();
        for (const auto& item : get("newReleasesTried").asArray()->items)
            _newReleasesTried.push_back(item.toString());
        pushNotTriedCount();
    }
    // 6.
    if (has("cash"))
        setCash(get("cash").toInt32());
    if (has("powerups"))
        setPowerups(get("powerups").toInt32());
    // 7.
    if (has("fuid"))
        _fuid = text(get("fuid"));
    if (has("passwordhash"))
        _passwordhash = text(get("passwordhash"));
    if (has("firstName"))
        _firstName = text(get("firstName"));
    if (has("lastName"))
        _lastName = text(get("lastName"));
    if (has("gender"))
        _gender = text(get("gender"));
    if (has("age"))
        _age = get("age").toUint32();
    // A switch the device has already chosen wins over the incoming value. Three more switches
    // below follow the same rule through _deviceChoices.
    if (has("soundsFX") && !_deviceChoices.soundsFX)
        _soundsFX = get("soundsFX").toBoolean();
    // 8.
    if (has("bestWeeklyScore")) {
        _bestWeeklyScore = get("bestWeeklyScore").toInt32();
        HeaderFeed::bestWeeklyScore().dispatch(_bestWeeklyScore);
    }
    // 9.
    if (has("shouldPostOGActions") && !_deviceChoices.shouldPostOGAction)
        _shouldPostOGAction = get("shouldPostOGActions").toBoolean();
    if (has("locationShown"))
        _userLocationShown = get("locationShown").toBoolean();
    if (has("opponentAnswerShown") && !_deviceChoices.opponentAnswerShown)
        _opponentAnswerShown = get("opponentAnswerShown").toBoolean();
    if (has("pushEnabled"))
        _pushNotifEnabled = get("pushEnabled").toBoolean();
    readMap(data, "fbPostSettingsForMsg", _fbPostSettingsForMsg);
    if (has("chatFiltered"))
        _chatFiltered = get("chatFiltered").toBoolean();
    if (has("showChatConfirmationPowerUp") && !_deviceChoices.showChatConfirmationPowerUp)
        _showChatConfirmationPowerUp = get("showChatConfirmationPowerUp").toBoolean();
    if (has("lastDailyTrackingTimestamp"))
        _lastDailyTrackingTimestamp = get("lastDailyTrackingTimestamp").toInt32();
    if (has("albumId"))
        _albumId = text(get("albumId"));
    // 10.
    if (has("shouldRemainOffline"))
        _userOnlineStatusShown = !get("shouldRemainOffline").toBoolean();
    // 11.
    if (has("lastSeenNewReleaseIds")) {
        // Null becomes "no value", which stays distinct from an empty string; storeLocally writes
        // the two differently as well.
        rt::Value ids = get("lastSeenNewReleaseIds");
        _lastSeenNewReleaseIds = ids.isNullish() ? std::nullopt : std::optional<std::string>(ids.toString());
    }
    if (has("created"))
        _creationTimestamp = get("created").toNumber();
    // 12. A board already held is never replaced.
    if (has("dailyBonus") && !_dailySpin && get("dailyBonus").toBoolean())
        _dailySpin = DailySpin::getFromObject(get("dailyBonus"));
    // 13.
    if (has("dailyBonusWon") && _dailySpin)
        _dailySpin->updateWinner(*DailySpinItem::getFromObject(get("dailyBonusWon")));
    // 14.
    if (has("hasSeenThreeStarInterstitial"))
        _hasSeenThreeStarInterstitial = get("hasSeenThreeStarInterstitial").toBoolean();
    if (has("hasSeenFourStarInterstitial"))
        _hasSeenFourStarInterstitial = get("hasSeenFourStarInterstitial").toBoolean();
    if (has("hasSeenFiveStarInterstitial"))
        _hasSeenFiveStarInterstitial = get("hasSeenFiveStarInterstitial").toBoolean();
    if (has("countGamesPlayedWithSamePlaylists"))
        _countGamesPlayedWithSamePlaylists = get("countGamesPlayedWithSamePlaylists").toInt32();
    if (has("shopOpenCount"))
        _shopOpenCount = get("shopOpenCount").toInt32();
    if (has("hasReceivedOnetimeFacebookOffer"))
        _hasReceivedOnetimeFacebookOffer = get("hasReceivedOnetimeFacebookOffer").toBoolean();
    if (has("gamesSinceValidateEmailPopUp"))
        _gamesSinceValidateEmailPopUp = get("gamesSinceValidateEmailPopUp").toInt32();
    readMap(data, "flags", _flags);
    if (has("numberOfFreePlaylistsAvailable"))
        _numberOfFreePlaylistsAvailable = get("numberOfFreePlaylistsAvailable").toInt32();
    // 15.
    if (ABTestingController* abTests = ABTestingController::instance()) {
        if (has("abTest"))
            abTests->loadCurrentTestFromObject(get("abTest"));
        if (has("abTestsDeployed") && get("abTestsDeployed").isArray())
            abTests->loadDeployedTestsFromObjects(get("abTestsDeployed"));
    }
    // 16.
    isFirstTimePlaying = false;
    if (shouldStoreLocally)
        storeLocally();
}

// Writes the whole copy anew each time. Cash, power-ups, owned genres and tried releases are not
// part of it, so a restored player lacks them until an update brings them. Each key has to match
// the one updateWithObject reads, including the spelling "startedQuizes".
void User::storeLocally()
{
    rt::Value copy = rt::Value::newObject();
    copy.set("login", textValue(login));
    copy.set("email", textValue(email));
    copy.set("validatedEmail", validatedEmail);
    copy.set("id", textValue(id));
    // Left out when empty, so reading the copy back simply leaves the field at its default.
    if (!_firstName.empty())
        copy.set("firstName", _firstName);
    if (!_lastName.empty())
        copy.set("lastName", _lastName);
    copy.set("gender", textValue(_gender));
    copy.set("age", _age);
    // A map that was never set is written as null, which readMap accepts without logging an error.
    copy.set("startedQuizes", _startedQuizzes.isUndefined() ? rt::Value::null() : _startedQuizzes);
    copy.set("soundsFX", _soundsFX);
    copy.set("shouldPostOGActions", _shouldPostOGAction);
    copy.set("opponentAnswerShown", _opponentAnswerShown);
    copy.set("showChatConfirmationPowerUp", _showChatConfirmationPowerUp);
    copy.set("lastDailyTrackingTimestamp", _lastDailyTrackingTimestamp);
    copy.set("lastSeenNewReleaseIds", _lastSeenNewReleaseIds ? rt::Value(*_lastSeenNewReleaseIds) : rt::Value::null());
    // Zero or less counts as unknown and is not written.
    if (_creationTimestamp > 0)
        copy.set("created", _creationTimestamp);
    if (!_fbPostSettingsForMsg.isNullish())
        copy.set("fbPostSettingsForMsg", _fbPostSettingsForMsg);
    if (!_fuid.empty())
        copy.set("fuid", _fuid);
    copy.set("countGamesPlayedWithSamePlaylists", _countGamesPlayedWithSamePlaylists);
    copy.set("shopOpenCount", _shopOpenCount);
    copy.set("hasReceivedOnetimeFacebookOffer", _hasReceivedOnetimeFacebookOffer);
    copy.set("gamesSinceValidateEmailPopUp", _gamesSinceValidateEmailPopUp);
    copy.set("flags", _flags);
    storage().storeObject(FILE_URI, copy);
    // The secrets go to the protected store only.
    auto keep = [](std::string_view entry, const std::string& secret) {
        if (secret.empty())
            credentials().remove(entry);
        else if (!credentials().store(entry, secret))
            Logger::error("User.storeLocally", "the protected entry \"" + std::string(entry) + "\" cannot be written");
    };
    keep(TOKEN_ENTRY, _token);
    keep(PASSWORD_HASH_ENTRY, _passwordhash);
}

// Rebuilds the player from the copy and the credential store, or gives null when there is no
// usable copy. A missing password hash is tolerated, a missing token is not.
std::shared_ptr<User> User::getStoredUser()
{
    rt::Value object = storage().loadObject(FILE_URI);
    if (!object.isObject())
        return nullptr;
    auto token = credentials().load(TOKEN_ENTRY);
    auto hash = credentials().load(PASSWORD_HASH_ENTRY);
    // The secrets are added to the loaded object so that updateWithObject can read them like any
    // other member.
    if (token)
        object.set("token", *token);
    if (hash)
        object.set("passwordhash", *hash);
    // Stricter than createFromObject: a null value counts as missing here, which catches the nulls
    // that textValue writes for empty fields.
    for (const char* key : {"login", "email", "id", "token"}) {
        if (!object.hasOwn(key) || object.get(key).isNullish()) {
            Logger::warn("User.getStoredUser", std::string("the stored player has no ") + key + "; none is restored");
            return nullptr;
        }
    }
    auto user = std::make_shared<User>();
    user->createFromObject(object);
    // The copy holds the device's own switches: from now on they are the device's choices, which the
    // server's next reply (that never heard of them) does not undo.
    DeviceChoices& held = user->_deviceChoices;
    held.soundsFX = object.hasOwn("soundsFX");
    held.opponentAnswerShown = object.hasOwn("opponentAnswerShown");
    held.shouldPostOGAction = object.hasOwn("shouldPostOGActions");
    held.showChatConfirmationPowerUp = object.hasOwn("showChatConfirmationPowerUp");
    return user;
}

// Clears what is on the device only. A User still in memory keeps its fields, and its next
// storeLocally writes them again.
void User::removeLocally()
{
    // The exception is held here so that the two credentials are removed even when the copy cannot
    // be.
    try {
        storage().remove(FILE_URI);
    } catch (const std::exception&) {
        Logger::error("User.removeLocally", "the local copy cannot be removed");
    }
    credentials().remove(TOKEN_ENTRY);
    credentials().remove(PASSWORD_HASH_ENTRY);
}

// Changes memory and the header only; the amount is not part of the local copy.
void User::setCash(std::int32_t value)
{
    _cash = value;
    HeaderFeed::cashAmount().dispatch(value);
}

void User::setPowerups(std::int32_t value)
{
    _powerups = value;
    HeaderFeed::powerupAmount().dispatch(value);
}

void User::setBestWeeklyScore(std::int32_t value)
{
    _bestWeeklyScore = value;
    HeaderFeed::bestWeeklyScore().dispatch(value);
}

// Takes one power-up, for example from 3 to 2, and lets setPowerups tell the header. At zero
// nothing changes and PowerUpError is thrown, so callers must be ready for it.
void User::usePowerUp()
{
    if (_powerups > 0) {
        setPowerups(_powerups - 1);
        return;
    }
    throw PowerUpError(std::string(PowerUpError::NOT_ENOUGH_POWER_UP), 0);
}

// Counts different ids rather than entries: an entry counts only if no later one has the same id.
// For ids A, B, A the first A is passed over and the result is 2.
std::int32_t User::getGenreCount() const
{
    if (!_genres)
        return 0;
    std::int32_t count = 0;
    for (std::size_t i = 0; i < _genres->size(); ++i) {
        bool later = false;
        for (std::size_t j = i + 1; j < _genres->size() && !later; ++j)
            later = (*_genres)[j]->getId() == (*_genres)[i]->getId();
        if (!later)
            ++count;
    }
    return count;
}

// The object itself is marked as owned, so whoever else holds the same pointer sees that too. A
// null genre is ignored, and the list is created on the first addition.
void User::addGenre(const std::shared_ptr<Genre>& genre)
{
    if (!genre)
        return;
    genre->setIsOwned(true);
    if (!_genres)
        _genres.emplace();
    _genres->push_back(genre);
    HeaderFeed::genreCount().dispatch(static_cast<int>(_genres->size()));
}

// Gives the first match, or null both when no list has arrived and when the id is not in it.
std::shared_ptr<Genre> User::getGenreById(std::string_view genreId) const
{
    if (!_genres)
        return nullptr;
    for (const auto& genre : *_genres) {
        if (genre->getId() == genreId)
            return genre;
    }
    return nullptr;
}

// Copies just the activation state onto the owned entries with the same id; the genre passed in
// does not itself join the list.
void User::updatePlaylistActivation(const Genre& genre)
{
    if (!_genres)
        return;
    for (const auto& owned : *_genres) {
        if (owned->getId() == genre.getId())
            owned->setActivated(genre.isActivated());
    }
}

// A release counts as tried if either a current match in the session uses it and its quiz reports
// the first user's turn, or its id is in the recorded list. Without a session the list alone
// decides.
bool User::hasTriedNewRelease(std::string_view genreId) const
{
    if (SessionProxy* session = SessionProxy::instance()) {
        for (const auto& pvp : *session->getPvpStatusArray()) {
            const auto& quiz = pvp ? pvp->getQuiz() : nullptr;
            if (quiz && quiz->getPlaylistId() == genreId && quiz->getIsFirstUserTurn())
                return true;
        }
    }
    return std::find(_newReleasesTried.begin(), _newReleasesTried.end(), genreId) != _newReleasesTried.end();
}

// A repeated id does no harm to the count, since the list is only searched for membership.
void User::addTriedNewRelease(const std::string& genreId)
{
    _newReleasesTried.push_back(genreId);
    pushNotTriedCount();
}

// With five new releases in the shop, two of them tried, this gives 3. Without a shop controller
// it gives 0.
double User::numberPlaylistNotTried() const
{
    double count = 0;
    if (MusicShopController* shop = MusicShopController::instance()) {
        for (const auto& playlist : shop->newReleases()) {
            if (playlist && !hasTriedNewRelease(playlist->id()))
                ++count;
        }
    }
    return count;
}

void User::pushNotTriedCount() const
{
    HeaderFeed::notTriedCount().dispatch(rt::Value(numberPlaylistNotTried()).toInt32());
}

void User::setLastSeenNewReleaseIds(std::optional<std::string> value)
{
    _lastSeenNewReleaseIds = std::move(value);
    storeLocally();
}

// When there are no flags the caller gets a fresh object that is not tied to the player, so
// additions to it are lost; use addFlag or setFlags to change flags.
rt::Value User::getFlags() const
{
    return _flags.isObject() ? _flags : rt::Value::newObject();
}

// Tests presence, not value: a flag stored as false still counts as set.
bool User::hasFlag(std::string_view flag) const
{
    return _flags.isObject() && _flags.hasOwn(flag);
}

// Replaces the whole set, so flags not in the argument are gone, and writes the local copy at
// once.
void User::setFlags(const rt::Value& flags)
{
    _flags = flags;
    storeLocally();
}

void User::setFlags(std::initializer_list<std::string_view> names)
{
    rt::Value flags = rt::Value::newObject();
    for (auto name : names)
        flags.set(name, true);
    setFlags(flags);
}

// Unlike setFlags, this and deleteFlag change memory only; the change reaches the device with the
// next storeLocally.
void User::addFlag(std::string_view key, const rt::Value& value)
{
    if (!_flags.isObject())
        _flags = rt::Value::newObject();
    _flags.set(key, value);
}

void User::deleteFlag(std::string_view key)
{
    if (_flags.isObject())
        _flags.asObject()->remove(key);
}

// Anything but a saved array gives a new empty one, so callers can treat "not started" and
// "nothing answered" alike. That new array is not recorded until it is passed to
// setQuizProgressWith.
rt::Value User::getQuizProgressWith(std::string_view opponentId) const
{
    if (_startedQuizzes.isObject() && _startedQuizzes.hasOwn(opponentId)) {
        rt::Value saved = _startedQuizzes.get(opponentId);
        if (saved.isArray())
            return saved;
    }
    return rt::Value::newArray();
}

void User::setQuizProgressWith(std::string_view opponentId, const rt::Value& answers)
{
    if (!_startedQuizzes.isObject())
        _startedQuizzes = rt::Value::newObject();
    _startedQuizzes.set(opponentId, answers);
    storeLocally();
}

void User::clearQuizProgressWith(std::string_view opponentId)
{
    // Returning here also spares a write of the local copy when there is nothing to clear.
    if (!_startedQuizzes.isObject() || !_startedQuizzes.hasOwn(opponentId))
        return;
    _startedQuizzes.asObject()->remove(opponentId);
    storeLocally();
}

rt::Value User::getPostOnFbWallSettings() const
{
    return _fbPostSettingsForMsg.isObject() ? _fbPostSettingsForMsg : rt::Value::newObject();
}

void User::setPostOnFbWallForOpponentId(bool value, std::string_view opponentId)
{
    if (!_fbPostSettingsForMsg.isObject())
        _fbPostSettingsForMsg = rt::Value::newObject();
    _fbPostSettingsForMsg.set(opponentId, value);
    storeLocally();
}

// Three outcomes: true, false, or no value when the player has never chosen for this opponent,
// which leaves the default to the caller.
std::optional<bool> User::postOnFbWallForOpponentId(std::string_view opponentId) const
{
    if (!_fbPostSettingsForMsg.isObject() || !_fbPostSettingsForMsg.hasOwn(opponentId))
        return std::nullopt;
    return _fbPostSettingsForMsg.get(opponentId).toBoolean();
}

// Returns whether the value differed from the one held, and writes the copy only in that case.
bool User::setIsOpponentAnswerShown(bool value)
{
    // Marked even if the value turns out to be the same: choosing the current setting is still a
    // choice, and later updates must not override it.
    _deviceChoices.opponentAnswerShown = true;
    bool changed = change(_opponentAnswerShown, value);
    if (changed)
        storeLocally();
    return changed;
}

void User::setShouldPostOGAction(bool value)
{
    _deviceChoices.shouldPostOGAction = true;
    if (change(_shouldPostOGAction, value))
        storeLocally();
}

void User::setShowChatConfirmationPowerUp(bool value)
{
    _deviceChoices.showChatConfirmationPowerUp = true;
    if (change(_showChatConfirmationPowerUp, value))
        storeLocally();
}

void User::incrementGamesSinceValidateEmailPopUp()
{
    ++_gamesSinceValidateEmailPopUp;
    storeLocally();
}

void User::incrementCountGamesPlayedWithSamePlaylists()
{
    ++_countGamesPlayedWithSamePlaylists;
    storeLocally();
}

void User::incrementShopOpenCount()
{
    ++_shopOpenCount;
    storeLocally();
}

// Setting the value already held returns early, which saves rewriting the whole copy; the two
// setters below do the same.
void User::setGamesSinceValidateEmailPopUp(std::int32_t count)
{
    if (count == _gamesSinceValidateEmailPopUp)
        return;
    _gamesSinceValidateEmailPopUp = count;
    storeLocally();
}

void User::setCountGamesPlayedWithSamePlaylists(std::int32_t count)
{
    if (count == _countGamesPlayedWithSamePlaylists)
        return;
    _countGamesPlayedWithSamePlaylists = count;
    storeLocally();
}

void User::setShopOpenCount(std::int32_t count)
{
    if (count == _shopOpenCount)
        return;
    _shopOpenCount = count;
    storeLocally();
}

void User::setHasReceivedOneTimeFacebookOffer(bool received)
{
    _hasReceivedOnetimeFacebookOffer = received;
    storeLocally();
}

// Looks at the platform account, not at the email or validatedEmail fields here. No platform user,
// no account, no list of emails and an empty list all count as invalid.
bool User::hasInvalidEmail() const
{
    auto me = platformMe();
    auto account = me ? me->account() : nullptr;
    return !account || !account->emails() || account->emails()->length() == 0;
}

// Also makes room for a new board, since updateWithObject takes one only while none is held.
void User::clearDailySpin()
{
    _dailySpin.reset();
}

// First name plus the initial of the last name: "Anna" and "Smith" give "Anna S."
std::string User::getFbName(const std::string& firstName, const std::string& lastName)
{
    return firstName + " " + rt::utf16CharAt(lastName, 0) + ".";
}

// Worked out once and then kept, so a later change of the device's locale is not noticed. "ja-JP"
// is returned as it is, "nl-NL" becomes "en-GB", and "fr-CA", which is in neither list, becomes
// "en-US".
std::string User::getUserCurrentRegion()
{
    auto& region = userRegion();
    if (!region) {
        const std::string& locale = rt::Capabilities::localeId();
        auto in = [&](const std::vector<std::string>& list) {
            return std::find(list.begin(), list.end(), locale) != list.end();
        };
        region = in(SUPPORTED_REGIONS()) ? locale : (in(EUROPE_REGIONS()) ? "en-GB" : "en-US");
    }
    return *region;
}

// After this the region is detected again, storage() falls back to the platform's own, and
// credentials() creates a new store on its next call.
void User::resetForTesting()
{
    userRegion().reset();
    storageInUse() = Storage {};
}

} // namespace brimble
