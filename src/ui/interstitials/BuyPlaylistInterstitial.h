#pragma once

#include "logic/vo/AdvertisedPlaylist.h"
#include "ui/interstitials/PlaylistOfferInterstitial.h"

#include <optional>

namespace brimble {

// Recommends one playlist that the game server advertises; its button opens the playlist's page in
// the shop.
class BuyPlaylistInterstitial final : public PlaylistOfferInterstitial {
public:
    explicit BuyPlaylistInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const std::optional<AdvertisedPlaylist>& playlist() const { return _playlist; }
    // The answer of the interstitial controller; test access as well.
    void displayPlaylist(const std::optional<AdvertisedPlaylist>& playlist);
    void clickCheckItOut() { onCheckItOut(); }

protected:
    void requestData() override;

private:
    void onCheckItOut();

    std::shared_ptr<rt::MovieClip> _content;
    std::optional<AdvertisedPlaylist> _playlist;
};

} // namespace brimble
