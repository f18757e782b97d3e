#pragma once

// Stand-in of the shop controller, kept to the operations its callers use; each call is recorded.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

class FeaturedPlaylist;

class ShopController : public AbstractController, public SingleInstance<ShopController> {
public:
    ShopController() = default;

    // The shop's tabs: recorded as "coins|FROM|TRACK", "playlists|..." and "powerups|...".
    void openCashShop(const std::string& from = {}, bool doTrack = true) { record("coins", from, doTrack); }
    void openPlaylistShop(const std::string& from = {}, bool doTrack = true) { record("playlists", from, doTrack); }
    void openPowerupShop(const std::string& from = {}, bool doTrack = true) { record("powerups", from, doTrack); }
    // A playlist's information page: recorded as "info|ID|FROM|LOADING|ONOFF".
    void showPlaylistInfo(
        const std::string& genreId, const std::string& tracking, bool showLoadingScreen = true, bool showOnOffButton = true)
    {
        calls.push_back("info|" + genreId + "|" + tracking + "|" + flag(showLoadingScreen) + "|" + flag(showOnOffButton));
    }
    // The featured playlist's free-trial offer: recorded as "freeTrial|NAME".
    void showFreeTrialPopup(const std::string& playlistName) { calls.push_back("freeTrial|" + playlistName); }
    std::vector<std::string> calls;

    // The free featured playlist the shop lets the player try, or null; shared by the shop and
    // the quiz controller.
    static std::shared_ptr<FeaturedPlaylist> getPlaylistToTry() { return playlistToTry; }
    // Forgets the playlist to try; whether there was one.
    static bool deletePlaylistToTry()
    {
        bool had = playlistToTry != nullptr;
        playlistToTry = nullptr;
        return had;
    }
    static inline std::shared_ptr<FeaturedPlaylist> playlistToTry;

private:
    static std::string flag(bool value) { return value ? "1" : "0"; }
    void record(const char* tab, const std::string& from, bool doTrack)
    {
        calls.push_back(std::string(tab) + "|" + from + "|" + flag(doTrack));
    }
};

} // namespace brimble
