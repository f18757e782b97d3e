#pragma once

#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "logic/vo/AdvertisedPlaylist.h"
#include "logic/vo/NewReleasePlaylist.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

class PlaylistInterstitial;

// Shows what comes at the end of a challenge (the quiz's sponsored playlist, else the entry the
// interstitial manager picks, else nothing) and answers the table's conditions and the screens.
class InterstitialController : public AbstractController, public SingleInstance<InterstitialController> {
public:
    using PlaylistCallback = std::function<void(const rt::Value&)>;
    using AdvertisedCallback = std::function<void(const std::optional<AdvertisedPlaylist>&)>;
    using NewReleasesCallback = std::function<void(const std::vector<NewReleasePlaylist>&)>;

    InterstitialController();

    // Applies the kept server settings again for the new VIP state.
    void onVipStatusChange();
    std::shared_ptr<PlaylistInterstitial> getPlaylistInterstitial();
    // At most one screen per call; the challenge flow is released at once when none is shown.
    void showInterstitial();
    void logFeaturedPlaylistEvent(const std::string& ref, const std::string& type);

    bool shouldSayThankYou();
    bool userCanAffordAPlaylist();
    bool userCanSeeNewPlaylists();
    bool userJustDidAPerfect();
    std::int32_t nonRandomPvpCount();
    std::int32_t challengesCount();

    void registerPlaylist(const std::string& genreName, const std::string& picUrl, std::int32_t levelPassed);
    // The playlist whose level was just passed; null once a star screen has closed.
    const rt::Value& getPlaylistInfo() const { return _playlistInfo; }
    void storeStarInterstitialInfo(std::int32_t numberOfStars);

    // The next advertised playlist (round robin over the server's list, the position kept in the
    // history), or none.
    void getAdvertisedPlaylist(AdvertisedCallback callback);
    void showAdvertisedPlaylist(
        const std::vector<std::optional<AdvertisedPlaylist>>& list, const AdvertisedCallback& callback);
    // The new playlists' list, empty when the reply has none.
    void getNewPlaylists(NewReleasesCallback callback);
    bool consumeTryForFreePlaylist(PlaylistCallback callback);
    void updateOneTimeOffer(const std::string& offerType);

    // A standalone VIP screen: there is none in this game; logged, nothing shown.
    void showStandaloneVipInterstitial();

    int vipStatusChanges {0};
    int interstitialsShown {0};

private:
    // The reply as a value; none, logged under `title`, when it is no JSON.
    static std::optional<rt::Value> decode(const rt::Value& reply, const char* title);
    void releaseFlow();

    rt::Value _playlistInfo;
};

} // namespace brimble
