/*
 * Shows one advertised playlist as an offer and sends the player to the shop when the button is
 * clicked. requestData asks the controller for the playlist, and the answer comes back through
 * displayPlaylist, which either closes the screen or builds the panel. The playlist is kept in
 * _playlist, because onCheckItOut needs its id and tracker later.
 */
#include "ui/interstitials/BuyPlaylistInterstitial.h"

#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/ShopController.h"
#include "logic/interstitials/Interstitial.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& BuyPlaylistInterstitial::classRecord()
{
    // The static reference makes declareScreen run once, on the first call; classInfo returns the
    // same record.
    static const rt::ClassInfo& info = declareScreen("BuyPlaylistInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<BuyPlaylistInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& BuyPlaylistInterstitial::classInfo() const
{
    return classRecord();
}

BuyPlaylistInterstitial::BuyPlaylistInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PlaylistOfferInterstitial(std::move(interstitial))
{
}

void BuyPlaylistInterstitial::requestData()
{
    InterstitialController* controller = InterstitialController::instance();
    if (!controller)
        return;
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    // The answer may arrive after the screen is gone, so this is used only while the weak pointer
    // still locks, and the locked pointer keeps the screen alive during the call.
    controller->getAdvertisedPlaylist([this, weak](const std::optional<AdvertisedPlaylist>& playlist) {
        if (auto alive = weak.lock())
            displayPlaylist(playlist);
    });
}

void BuyPlaylistInterstitial::displayPlaylist(const std::optional<AdvertisedPlaylist>& playlist)
{
    removeTimer();
    // A live object may already have left the stage; nothing is built or logged then.
    if (!stage())
        return;
    if (!playlist) {
        logEvent("Display Interstitial " + id());
        closeInterstitial();
        return;
    }
    _playlist = playlist;
    _content = FeaturePopUp::createSymbol("InterstitialPlaylistRecommend");
    _content->setX(UIUtils::stageWidth * 0.5);
    _content->setY(UIUtils::stageHeight * 0.5);
    _content->setScaleX(UIUtils::scaleRatio);
    _content->setScaleY(UIUtils::scaleRatio);
    TranslationManager::setText(requirePart<rt::TextField>(_content, "title"), "EXPAND_MUSIC_COLLECTION_LABEL");
    auto name = requirePart<rt::TextField>(_content, "playlistName");
    FontManager::setFormatedText(name, playlist->name);
    TranslationManager::setText(requirePart<rt::TextField>(_content, "okButton.textfield"), "CHECK_IT_OUT_BTN");
    onClick(requirePart(_content, "okButton"), [this] { onCheckItOut(); });
    displayAlbums(_content, playlist->albumPics);
    // The test for a present picUrl must come first, since the check after it dereferences the
    // optional.
    if (playlist->picUrl && checkPicUrl(*playlist->picUrl, "BuyPlaylistInterstitial"))
        loadBigPicture(bigPictureUrl(*playlist->picUrl), requirePart(_content, "bigImage"), true);
    addChild(_content);
    logEvent("Display Interstitial " + id(),
        playlist->tracker ? rt::Value::object({{"tracker", *playlist->tracker}}) : rt::Value::null());
    revealCloseButton();
}

void BuyPlaylistInterstitial::onCheckItOut()
{
    removeTimer();
    playClick();
    closeInterstitial();
    // An absent tracker and an empty one both become "" and take the branch without a suffix. A
    // tracker "abc" gives the shop "Buy Playlist Interstitial-abc" and is also logged with the
    // action.
    const std::string tracker = _playlist ? _playlist->tracker.value_or("") : std::string();
    const std::string playlistId = _playlist ? _playlist->id : std::string();
    ShopController* shop = ShopController::instance();
    if (!tracker.empty()) {
        if (shop)
            shop->showPlaylistInfo(playlistId, rt::Value("Buy Playlist Interstitial-" + tracker), true, true);
        trackAction(rt::Value::object({{"tracker", tracker}}));
    } else {
        if (shop)
            shop->showPlaylistInfo(playlistId, rt::Value("Buy Playlist Interstitial"), true, true);
        trackAction();
    }
}

} // namespace brimble
