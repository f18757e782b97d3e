#pragma once

#include "logic/interstitials/Interstitial.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

// Picks at most one entry of the interstitial table per end of challenge, from the server's
// settings (period, priority, parameters) and a local history of displays and player actions,
// kept whole in "interstitials.file".
class InterstitialManager {
public:
    static inline const std::string HISTORY_FILE_URI {"interstitials.file"};
    // The game's own account on Twitter, which a follow from a follow-us screen must name.
    static inline std::string twitterAccount {"brimblegame"};

    // Becomes the instance and loads the history.
    explicit InterstitialManager(std::vector<std::shared_ptr<Interstitial>> frontendInterstitials = {});
    ~InterstitialManager();
    InterstitialManager(const InterstitialManager&) = delete;
    InterstitialManager& operator=(const InterstitialManager&) = delete;

    // The last one built, or null.
    static InterstitialManager* instance() { return s_instance; }

    // Rebuilds the active list from the server's settings: a null list logs "Interstitials data
    // are null" and empties it; a value that is not a list keeps the list in force.
    void updateInterstitialsFromBackend(const rt::Value& backEndInterstitials, bool isVipOrPremium);
    // The entry to show now, or null; counts the opportunity while an active list exists.
    std::shared_ptr<Interstitial> getInterstitialToDisplay();
    // The live history object.
    const rt::Value& getHistory();

    void onShuffle() { setFlag("didShuffle"); }
    void onRemoveTwo() { setFlag("didRemoveTwo"); }
    void onRateApp() { setFlag("didRateApp"); }
    void onAskRateApp();
    void onFollowUs(const std::string& twitterLogin);
    void onDisplayed(const std::string& interstitialId);
    std::int32_t getAdvertisedPlaylistIndex();
    void setAdvertisedPlaylistIndex(std::int32_t value);

    const std::vector<std::shared_ptr<Interstitial>>& frontendInterstitials() const { return _frontend; }
    // The settings last applied, as the server sent them.
    const rt::Value& backEndInterstitials() const { return _backEnd; }
    // The active entries, highest priority first; null (empty) until the first settings.
    const std::vector<std::shared_ptr<Interstitial>>* interstitials() const { return _hasActive ? &_active : nullptr; }
    int updates() const { return _updates; }
    bool isVipOrPremium() const { return _isVipOrPremium; }

    static void resetForTesting() { s_instance = nullptr; }

private:
    void loadHistory();
    void saveHistory();
    bool getPaidAdToggle();
    void setFlag(const char* key);
    // The history's record of an entry, a new empty one when absent or not an object.
    rt::Value recordOf(const std::string& id);

    static inline InterstitialManager* s_instance {nullptr};

    bool _paidAdToggle {true};
    rt::Value _backEnd {rt::Value::null()};
    std::vector<std::shared_ptr<Interstitial>> _frontend;
    std::vector<std::shared_ptr<Interstitial>> _active;
    bool _hasActive {false};
    rt::Value _history {rt::Value::null()};
    int _updates {0};
    bool _isVipOrPremium {false};
};

} // namespace brimble
