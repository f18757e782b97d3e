#include "ui/interstitials/InterstitialManager.h"

#include "app/log/Logger.h"

#include <algorithm>

namespace brimble {

InterstitialManager::InterstitialManager(std::vector<std::shared_ptr<Interstitial>> frontendInterstitials)
    : _frontend(std::move(frontendInterstitials))
{
    s_instance = this;
}

InterstitialManager::~InterstitialManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void InterstitialManager::updateInterstitialsFromBackend(const rt::Value& backEndInterstitials, bool isVipOrPremium)
{
    if (backEndInterstitials.isNullish()) {
        Logger::info("Interstitials data are null");
        return;
    }
    // Anything but a list is a broken answer; the table in force stays.
    if (!backEndInterstitials.isArray()) {
        Logger::error("Interstitials data are not a list");
        return;
    }
    std::vector<rt::Value> entries = backEndInterstitials.asArray()->items;
    // A server list is no place to trust a comparator: priorities that are not numbers sort as 0.
    auto priority = [](const rt::Value& entry) {
        double p = entry.get("priority").toNumber();
        return p == p ? p : 0.0;
    };
    std::stable_sort(entries.begin(), entries.end(),
        [&](const rt::Value& a, const rt::Value& b) { return priority(a) < priority(b); });
    _backEnd = std::move(entries);
    _isVipOrPremium = isVipOrPremium;
    ++_updates;
}

} // namespace brimble
