#pragma once

// A shop controller that records the shop openings and playlist pages it is asked for, for the
// tests of the screens and links that open the shop, instead of opening them.

#include "logic/controller/ShopController.h"

#include <string>
#include <vector>

namespace brimble::testing {

class RecordingShopController : public ShopController {
public:
    // "coins|FROM|TRACK", "playlists|...", "powerups|..." and "info|ID|FROM|LOADING|ONOFF".
    std::vector<std::string> calls;

    // Set, the openings also go on as the shop controller's own: the screen manager is asked.
    bool passThrough {false};

    void openCashShop(const std::string& from = {}, bool doTrack = true) override
    {
        record("coins", from, doTrack);
        if (passThrough)
            ShopController::openCashShop(from, doTrack);
    }
    void openPlaylistShop(const std::string& from = {}, bool doTrack = true) override
    {
        record("playlists", from, doTrack);
        if (passThrough)
            ShopController::openPlaylistShop(from, doTrack);
    }
    void openPowerupShop(const std::string& from = {}, bool doTrack = true) override
    {
        record("powerups", from, doTrack);
        if (passThrough)
            ShopController::openPowerupShop(from, doTrack);
    }
    void showPlaylistInfo(const std::string& genreId, const rt::Value& tracking, bool showLoadingScreen = true,
        bool showOnOffButton = true) override
    {
        calls.push_back("info|" + genreId + "|" + tracking.toString() + "|" + flag(showLoadingScreen) + "|"
            + flag(showOnOffButton));
        if (passThrough)
            ShopController::showPlaylistInfo(genreId, tracking, showLoadingScreen, showOnOffButton);
    }

    // The free-playlist requests asked for, and the answer hook of the last one.
    int freePlaylistRequests {0};
    std::function<void(bool)> freePlaylistAnswer;
    void addFreePlaylistAvailable(std::function<void(bool)> added = {}) override
    {
        ++freePlaylistRequests;
        freePlaylistAnswer = std::move(added);
        if (passThrough)
            ShopController::addFreePlaylistAvailable(freePlaylistAnswer);
    }

private:
    static std::string flag(bool value) { return value ? "1" : "0"; }
    void record(const char* tab, const std::string& from, bool doTrack)
    {
        calls.push_back(std::string(tab) + "|" + from + "|" + flag(doTrack));
    }
};

} // namespace brimble::testing
