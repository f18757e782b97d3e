/*
 * Chooses the full screen to show between games by counting the opportunities. The server's
 * settings are merged into the built-in table and give an active list sorted by priority; a
 * request raises the counter and takes the first entry that is due and whose condition holds. The
 * counter, the last displays and the player's answers share one history object, which is stored
 * after changes so that it outlasts a restart. Until settings have been accepted, a request
 * neither counts nor returns anything.
 */
#include "logic/interstitials/InterstitialManager.h"

#include "brimsdk/anes/IStorageManager.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>

namespace brimble {

namespace {

// Null without a game or its storage manager; loading and saving are then skipped and the history
// lives in memory only.
brim::IStorageManager* storage()
{
    IGame* game = IGame::instance();
    return game ? game->storageManager().get() : nullptr;
}

// A number of the settings or the history as an int; an absent or non-numeric value gives 0.
std::int32_t intOf(const rt::Value& v)
{
    return v.isNumber() ? v.toInt32() : 0;
}

} // namespace

InterstitialManager::InterstitialManager(std::vector<std::shared_ptr<Interstitial>> frontendInterstitials)
    : _frontend(std::move(frontendInterstitials))
{
    // The manager built last becomes the instance. The static below registers the reset once per
    // process, however many managers are built.
    s_instance = this;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::InterstitialManager", &InterstitialManager::resetForTesting};
    loadHistory();
}

InterstitialManager::~InterstitialManager()
{
    // An older manager that dies after its successor was built must not clear the successor's
    // registration.
    if (s_instance == this)
        s_instance = nullptr;
}

void InterstitialManager::loadHistory()
{
    // Storage is read only while there is no history in memory, so a repeated call cannot
    // overwrite changes.
    if (_history.isNullish() && storage())
        _history = storage()->loadObject(HISTORY_FILE_URI);
    if (!_history.isObject() || !_history.hasOwn("count")) {
        // No history at all is an ordinary first run and stays silent; only a stored one without a
        // counter is worth a warning.
        if (!_history.isNullish())
            Logger::warn("InterstitialManager", "the interstitial history has no \"count\": starting afresh");
        _history = rt::Value::object({{"count", 0}});
        return;
    }
    // Members of the wrong kind read as absent, so that they cannot stop the choice.
    if (!_history.get("count").isNumber()) {
        Logger::warn("InterstitialManager", "the interstitial history's \"count\" is not a number");
        _history.set("count", 0);
    }
    rt::Value index = _history.get("advertisedPlaylistIndex");
    if (_history.hasOwn("advertisedPlaylistIndex") && !(index.isNumber() && index.toInt32() >= 0)) {
        Logger::warn("InterstitialManager", "the interstitial history's \"advertisedPlaylistIndex\" is not an index");
        _history.asObject()->remove("advertisedPlaylistIndex");
    }
    rt::Value asked = _history.get("askedRateAppCount");
    if (_history.hasOwn("askedRateAppCount") && !asked.isNumber()) {
        Logger::warn("InterstitialManager", "the interstitial history's \"askedRateAppCount\" is not a number");
        _history.asObject()->remove("askedRateAppCount");
    }
}

void InterstitialManager::saveHistory()
{
    if (brim::IStorageManager* s = storage())
        s->storeObject(HISTORY_FILE_URI, _history);
}

const rt::Value& InterstitialManager::getHistory()
{
    loadHistory();
    return _history;
}

// Without a stored record this returns a new object that is not yet part of the history, so
// callers must set it back after changing it.
rt::Value InterstitialManager::recordOf(const std::string& id)
{
    rt::Value record = _history.get(id);
    return record.isObject() ? record : rt::Value::newObject();
}

// A null list empties the active list, whereas a value of another type leaves the old list in
// force. The entries are those of the built-in table, changed in place.
void InterstitialManager::updateInterstitialsFromBackend(const rt::Value& backEndInterstitials, bool isVipOrPremium)
{
    ++_updates;
    if (!backEndInterstitials.isNullish() && !backEndInterstitials.isArray()) {
        Logger::warn("InterstitialManager", "the interstitial settings are not a list: the active list stays");
        return;
    }
    if (backEndInterstitials.isNullish())
        Logger::error("Interstitials data are null");
    _backEnd = backEndInterstitials;
    _isVipOrPremium = isVipOrPremium;
    std::vector<std::shared_ptr<Interstitial>> active;
    bool savePending = false;
    if (backEndInterstitials.isArray()) {
        for (const rt::Value& settings : backEndInterstitials.asArray()->items) {
            if (!settings.isObject()) {
                Logger::warn("InterstitialManager", "an interstitial setting is not an object: skipped");
                continue;
            }
            // A missing period reads as 0, which keeps the entry active and due at every
            // opportunity; only a negative one disables it.
            const std::int32_t period = intOf(settings.get(isVipOrPremium ? "periodVip" : "period"));
            if (period < 0)
                continue;
            const rt::Value id = settings.get("id");
            auto entry = std::find_if(_frontend.begin(), _frontend.end(),
                [&](const std::shared_ptr<Interstitial>& i) { return i && rt::Value(i->id()).looseEquals(id); });
            if (entry == _frontend.end())
                continue;
            Interstitial& interstitial = **entry;
            interstitial.period = period;
            interstitial.priority = intOf(settings.get("priority"));
            interstitial.params = settings.hasOwn("params") ? settings.get("params") : rt::Value::newObject();
            rt::Value record = recordOf(interstitial.id());
            // An entry seen for the first time starts as if last shown at its offset. With period
            // 8 and no offset that is 8 / 3 = 2, so it is first due at count 10. A stored value is
            // kept, so new settings do not restart the wait.
            if (!record.hasOwn("lastDisplay")) {
                const char* offsetKey = isVipOrPremium ? "offsetVip" : "offset";
                const std::int32_t offset = settings.hasOwn(offsetKey) ? intOf(settings.get(offsetKey)) : period / 3;
                record.set("lastDisplay", offset);
                _history.set(interstitial.id(), record);
                savePending = true;
            }
            interstitial.lastDisplay = intOf(record.get("lastDisplay"));
            active.push_back(*entry);
        }
    }
    if (savePending)
        saveHistory();
    // Entries of equal priority keep the server's order.
    std::stable_sort(active.begin(), active.end(),
        [](const std::shared_ptr<Interstitial>& a, const std::shared_ptr<Interstitial>& b) {
            return a->priority > b->priority;
        });
    _active = std::move(active);
    // Set for an empty list too, so opportunities are counted even when there is nothing to show.
    _hasActive = true;
}

std::shared_ptr<Interstitial> InterstitialManager::getInterstitialToDisplay()
{
    if (!_hasActive)
        return nullptr;
    const std::int32_t count = intOf(_history.get("count")) + 1;
    _history.set("count", count);
    std::shared_ptr<Interstitial> paidAd;
    std::shared_ptr<Interstitial> found;
    for (const std::shared_ptr<Interstitial>& entry : _active) {
        // Noted before the period is checked, so that an ad that is not yet due can still be
        // forced below.
        if (entry->isPaidAd())
            paidAd = entry;
        if (entry->period < 0)
            continue;
        // With a last display at 4 and period 3, counts 5 and 6 are skipped and 7 is due. A
        // negative last display means due at once. The sum is made in 64 bits so that a huge
        // period cannot overflow.
        if (entry->lastDisplay >= 0 && count < static_cast<std::int64_t>(entry->lastDisplay) + entry->period)
            continue;
        // The condition sees the counter already raised. The list is sorted, so the first hit has
        // the highest priority and ends the search.
        if (entry->isConditionTrue(_history)) {
            found = entry;
            break;
        }
    }
    IGame* game = IGame::instance();
    std::shared_ptr<Interstitial> result = found;
    // The toggle is asked before the result is looked at, so with the test enabled it advances
    // even when a screen was found; swapping the two would change how often the ad is forced.
    if (game && game->isTestEnabled("forcedAdEnabled") && getPaidAdToggle() && !result)
        result = paidAd;
    if (!result) {
        // The opportunity still counts: the next save would have kept it, a restart would not.
        saveHistory();
        return nullptr;
    }
    // Kept in two places: the entry serves the next request, the history record the next start.
    result->lastDisplay = count;
    rt::Value record = recordOf(result->id());
    record.set("lastDisplay", count);
    _history.set(result->id(), record);
    saveHistory();
    return result;
}

// Off mobile each call flips the toggle and returns the new value, so every second call gives
// true; on mobile it stays as it is.
bool InterstitialManager::getPaidAdToggle()
{
    if (!GameConstants::isMobile)
        _paidAdToggle = !_paidAdToggle;
    return _paidAdToggle;
}

void InterstitialManager::setFlag(const char* key)
{
    // A flag already set is not written again, which saves a needless store.
    if (_history.get(key).toBoolean())
        return;
    _history.set(key, true);
    saveHistory();
}

void InterstitialManager::onAskRateApp()
{
    _history.set("askedRateAppCount", intOf(_history.get("askedRateAppCount")) + 1);
    saveHistory();
}

void InterstitialManager::onFollowUs(const std::string& twitterLogin)
{
    // Following any other account leaves the history untouched.
    if (twitterLogin != twitterAccount)
        return;
    _history.set("didFollowUs", true);
    saveHistory();
}

void InterstitialManager::onDisplayed(const std::string& interstitialId)
{
    // Starts from the existing record, so that the time is added beside lastDisplay instead of
    // replacing it.
    rt::Value record = recordOf(interstitialId);
    record.set("lastTimestamp", rt::now() / 1000);
    _history.set(interstitialId, record);
    saveHistory();
}

std::int32_t InterstitialManager::getAdvertisedPlaylistIndex()
{
    // Makes sure of a checked history first; a position that is absent or was removed as invalid
    // reads as 0, the start of the list.
    loadHistory();
    return intOf(_history.get("advertisedPlaylistIndex"));
}

void InterstitialManager::setAdvertisedPlaylistIndex(std::int32_t value)
{
    _history.set("advertisedPlaylistIndex", value);
    // Saved at once: left for a later save, a restart in between would lose the position.
    saveHistory();
}

} // namespace brimble
