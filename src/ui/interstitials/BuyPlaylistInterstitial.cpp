#include "ui/interstitials/BuyPlaylistInterstitial.h"

#include "core/log/Logger.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MovieClip.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "logic/interstitials/Interstitial.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& BuyPlaylistInterstitial::classRecord()
{
    static const rt::ClassInfo& info = declareScreen(
        "BuyPlaylistInterstitial", [](const std::shared_ptr<Interstitial>& entry) { return make<BuyPlaylistInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& BuyPlaylistInterstitial::classInfo() const { return classRecord(); }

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
    controller->getAdvertisedPlaylist([this, weak](const rt::Value& playlist) {
        if (auto alive = weak.lock())
            displayPlaylist(playlist);
    });
}

void BuyPlaylistInterstitial::displayPlaylist(const rt::Value& answer)
{
    removeTimer();
    if (!stage())
        return;
    rt::Value playlist = answer;
    if (!playlist.isNullish()
        && (!playlist.isObject() || playlist.get("id").isNullish() || playlist.get("name").isNullish())) {
        Logger::warn("BuyPlaylistInterstitial", "the advertised playlist has no id or name");
        playlist = rt::Value::null();
    }
    if (playlist.isNullish()) {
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
    TranslationManager::setText(FeaturePopUp::field(_content, "title"), "EXPAND_MUSIC_COLLECTION_LABEL");
    if (auto name = FeaturePopUp::field(_content, "playlistName"))
        FontManager::setFormatedText(name, playlist.get("name").toString());
    TranslationManager::setText(FeaturePopUp::field(_content, "okButton.textfield"), "CHECK_IT_OUT_BTN");
    onClick(FeaturePopUp::find(_content, "okButton"), [this] { onCheckItOut(); });
    displayAlbums(_content, playlist.get("albumPics"));
    if (playlist.hasOwn("picUrl") && checkPicUrl(playlist, "BuyPlaylistInterstitial"))
        loadBigPicture(bigPictureUrl(playlist.get("picUrl").toString()), FeaturePopUp::find(_content, "bigImage"), true);
    addChild(_content);
    logEvent("Display Interstitial " + id(),
        playlist.hasOwn("tracker") ? rt::Value::object({{"tracker", playlist.get("tracker").toString()}}) : rt::Value::null());
    revealCloseButton();
}

void BuyPlaylistInterstitial::onCheckItOut()
{
    removeTimer();
    playClick();
    closeInterstitial();
    const bool tracked = _playlist.isObject() && _playlist.hasOwn("tracker");
    const std::string tracker = tracked ? _playlist.get("tracker").toString() : std::string();
    const std::string playlistId = _playlist.isObject() ? _playlist.get("id").toString() : std::string();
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
