#pragma once

#include "ui/interstitials/PlaylistOfferInterstitial.h"

namespace brimble {

class Genre;

// Offers to keep, at the discounted price, the playlist the player was given to try for free.
class BuyTriedPlaylistInsterstitial final : public PlaylistOfferInterstitial {
public:
    static constexpr const char* LOG_TAG = "BuyTriedPlaylistInterstitial";

    explicit BuyTriedPlaylistInsterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const rt::Value& playlist() const { return _playlist; }
    const std::shared_ptr<Genre>& genre() const { return _genre; }
    // The playlist details reply (its text or its decoded object); test access as well.
    void displayPlaylist(const rt::Value& reply);
    void clickKeepIt() { onKeepIt(); }
    void purchaseCompleted() { onPurchaseComplete(); }

protected:
    void requestData() override;

private:
    void onKeepIt();
    void onPurchaseComplete();
    void updateViewForDiscount();
    // The offer is a discount only below the playlist's own price: a "discount" above it would show
    // the lower price struck through and charge the higher one.
    bool discounted() const;

    std::shared_ptr<rt::MovieClip> _content;
    rt::Value _playlist {rt::Value::newObject()};
    std::shared_ptr<Genre> _genre;
    int _normalPrice {0};
};

} // namespace brimble
