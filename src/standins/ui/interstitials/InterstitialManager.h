#pragma once

// Stand-in of the interstitial choice, kept to the operations the start-up calls.

#include "runtime/values/Value.h"
#include "ui/interstitials/Interstitial.h"

#include <memory>
#include <vector>

namespace brimble {

class InterstitialManager {
public:
    // Becomes the instance.
    explicit InterstitialManager(std::vector<std::shared_ptr<Interstitial>> frontendInterstitials);
    ~InterstitialManager();
    InterstitialManager(const InterstitialManager&) = delete;
    InterstitialManager& operator=(const InterstitialManager&) = delete;

    // The last one built, or null.
    static InterstitialManager* instance() { return s_instance; }

    // Replaces the server part of the table with the entries sorted by their "priority"; a null
    // list is logged ("Interstitials data are null") and changes nothing, as does (with an error) a
    // value that is not a list.
    void updateInterstitialsFromBackend(const rt::Value& backEndInterstitials, bool isVipOrPremium);

    const std::vector<std::shared_ptr<Interstitial>>& frontendInterstitials() const { return _frontend; }
    // The server entries in force, lowest priority first.
    const std::vector<rt::Value>& backEndInterstitials() const { return _backEnd; }
    int updates() const { return _updates; }
    bool isVipOrPremium() const { return _isVipOrPremium; }

    static void resetForTesting() { s_instance = nullptr; }

private:
    static inline InterstitialManager* s_instance {nullptr};

    std::vector<std::shared_ptr<Interstitial>> _frontend;
    std::vector<rt::Value> _backEnd;
    int _updates {0};
    bool _isVipOrPremium {false};
};

} // namespace brimble
