#pragma once

#include "async/IDestroyable.h"
#include "ui/generic/Screen.h"
#include "ui/interstitials/InterstitialHandBack.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
}

namespace brimble {

class PlaylistInterstitial;

// The sponsored playlist that the game server sends with a quiz: its campaign picture, the
// playlist's page in the shop, the campaign's social pages, each tracked with the campaign.
class PlaylistInterstitialScreen final : public Screen, public IDestroyable {
public:
    static std::shared_ptr<PlaylistInterstitialScreen> create(
        const std::shared_ptr<PlaylistInterstitial>& interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    void destroy() override;

    // Test access to the handlers the art's buttons call.
    void clickBuy() { onBuyPlaylist(); }
    void clickImage() { onImageClick(); }
    void clickLike() { onLike(); }
    void clickFollow() { onFollow(); }
    void clickClose() { onClose(); }

    // A social account or page name the device may open: letters, digits and "_" only.
    static bool isPlainName(std::string_view name);
    // The campaign picture's address for this platform.
    static std::string imageAddress(const std::string& image);
    // A link the game hands to the system: http or https only.
    static bool isWebLink(std::string_view url);

private:
    explicit PlaylistInterstitialScreen(std::shared_ptr<PlaylistInterstitial> interstitial);
    // Builds the page on every stay, as it always has: the flow never shows it twice.
    void onArrive() override;
    void displayTheCloseButton();
    void onLike();
    void onFollow();
    void onBuyPlaylist();
    void onImageClick();
    void onClose();
    void listenForClick(
        const std::shared_ptr<rt::DisplayObject>& target, void (PlaylistInterstitialScreen::*handler)());
    rt::Value refProperties() const;

    std::shared_ptr<PlaylistInterstitial> _interstitial;
    std::shared_ptr<rt::MovieClip> _content;
    InterstitialHandBack _handBack;
};

} // namespace brimble
