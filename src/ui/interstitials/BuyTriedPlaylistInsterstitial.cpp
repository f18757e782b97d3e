/*
 * Offers a playlist the player has tried, at its own price or at the lower discounted one. The
 * controller's reply passes through displayPlaylist, which validates it, fills _genre and
 * _playlist, and builds the panel; an unusable reply closes the screen instead. _normalPrice, set
 * while the panel is built, decides through discounted() both what is displayed and which price
 * onKeepIt puts into _genre. The screen then stays open until the purchase manager calls back, and
 * onPurchaseComplete closes it.
 */
#include "ui/interstitials/BuyTriedPlaylistInsterstitial.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/InterstitialController.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "logic/vo/Genre.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& BuyTriedPlaylistInsterstitial::classRecord()
{
    static const rt::ClassInfo& info = declareScreen("BuyTriedPlaylistInsterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<BuyTriedPlaylistInsterstitial>(entry); });
    return info;
}
const rt::ClassInfo& BuyTriedPlaylistInsterstitial::classInfo() const
{
    return classRecord();
}

// The genre object exists from construction and is only refilled, so genre() never returns null.
BuyTriedPlaylistInsterstitial::BuyTriedPlaylistInsterstitial(std::shared_ptr<Interstitial> interstitial)
    : PlaylistOfferInterstitial(std::move(interstitial))
    , _genre(std::make_shared<Genre>())
{
}

void BuyTriedPlaylistInsterstitial::requestData()
{
    InterstitialController* controller = InterstitialController::instance();
    if (!controller)
        return;
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    // The reply is dropped if the screen was destroyed in the meantime; otherwise the lock holds
    // it for the length of the call.
    controller->consumeTryForFreePlaylist([this, weak](const rt::Value& reply) {
        if (auto alive = weak.lock())
            displayPlaylist(reply);
    });
}

void BuyTriedPlaylistInsterstitial::displayPlaylist(const rt::Value& answer)
{
    removeTimer();
    if (!stage())
        return;
    // A working copy, because text is replaced by its decoded form and every unusable reply is
    // turned into null, which leads to the single closing branch below.
    rt::Value reply = answer;
    try {
        if (reply.isString())
            reply = rt::JSON::parse(reply.asString());
    } catch (const std::exception&) {
        Logger::error("Playlist Details", "Wrong data sent");
        reply = rt::Value::null();
    }
    // Details that are no object, or lack the playlist's id or name, cannot make an offer.
    const rt::Value details = reply.isObject() ? reply.get("details") : rt::Value();
    // A reply that is already null skips this test, so a parse failure is logged once and not
    // twice. The isObject test comes first so that the fields are read only from an object.
    if (!reply.isNullish()
        && (!details.isObject() || details.get("genreId").isNullish() || details.get("genreName").isNullish())) {
        Logger::warn(LOG_TAG, "the playlist details have no playlist");
        reply = rt::Value::null();
    }
    if (reply.isNullish() || !reply.isObject()) {
        logEvent("Display Interstitial " + id());
        closeInterstitial();
        return;
    }
    // Filling the genre may throw on bad details; the screen then logs its display and closes, as
    // it does for an empty reply.
    try {
        _genre->createFromObject(details);
    } catch (const std::exception& e) {
        Logger::error("Playlist Details", e.what());
        logEvent("Display Interstitial " + id());
        closeInterstitial();
        return;
    }
    // The offer is put together from two levels of the reply: id, name and pictures come from the
    // details, while the price sits beside them on the reply itself.
    _playlist.set("id", details.get("genreId"));
    _playlist.set("name", details.get("genreName"));
    _playlist.set("description", "");
    _playlist.set("picUrl", details.get("picUrl"));
    _playlist.set("tracker", "tried for free");
    _playlist.set("price", reply.get("price"));
    // Album pictures are optional: a value that is not a list is dropped with a warning, and the
    // offer is still shown without it.
    rt::Value albums = details.hasOwn("albumPics") ? details.get("albumPics") : rt::Value::null();
    if (!albums.isNullish() && !albums.isArray()) {
        Logger::warn(LOG_TAG, "albumPics is not a list");
        albums = rt::Value::null();
    }
    _playlist.set("albumPics", albums);
    try {
        _content = FeaturePopUp::createSymbol("InterstitialPlaylistTried");
    } catch (const std::exception& e) {
        Logger::error(LOG_TAG, e.what());
        closeInterstitial();
        return;
    }
    _content->setX(UIUtils::stageWidth * 0.5);
    _content->setY(UIUtils::stageHeight * 0.5);
    _content->setScaleX(UIUtils::scaleRatio);
    _content->setScaleY(UIUtils::scaleRatio);
    TranslationManager::setText(requirePart<rt::TextField>(_content, "title"), "IF_YOU_ENJOYED_PLAYING");
    auto playlistName = requirePart<rt::TextField>(_content, "playlistName");
    FontManager::setFormatedText(playlistName, _playlist.get("name").toString());
    TranslationManager::adjustLocalizedTextfield(playlistName, true);
    TranslationManager::setText(requirePart<rt::TextField>(_content, "keepItText.textfield"), "KEEP_IT_FOR");
    const rt::Value price = _playlist.get("price");
    // The number is kept for the discount test and the purchase, the text for the label. A price
    // of 250 gives 250 in both, while a missing price falls back to 399 in both.
    _normalPrice = price.toBoolean() ? price.toInt32() : 399;
    requirePart<rt::TextField>(_content, "keepItText.normalPrice")
        ->setText(price.toBoolean() ? price.toString() : "399");
    onClick(requirePart(_content, "keepItText"), [this] { onKeepIt(); });
    displayAlbums(_content, albums);
    // This must come after _normalPrice is set, since discounted() compares that field.
    if (discounted())
        updateViewForDiscount();
    if (checkPicUrl(_playlist, LOG_TAG))
        loadBigPicture(bigPictureUrl(_playlist.get("picUrl").toString()), requirePart(_content, "bigImage"), true);
    addChild(_content);
    logEvent("Display Interstitial " + id(), rt::Value::object({{"tracker", "tried for free"}}));
    revealCloseButton();
}

bool BuyTriedPlaylistInsterstitial::discounted() const
{
    // The comparison is strict, so equal prices are no discount. If the discounted price were 200,
    // a normal price of 201 would qualify and 200 would not.
    return _normalPrice > GameConstants::discountedPlaylistPrice;
}

void BuyTriedPlaylistInsterstitial::updateViewForDiscount()
{
    requirePart<rt::TextField>(_content, "keepItText.oneTimeOffer")
        ->setText(std::to_string(GameConstants::discountedPlaylistPrice));
    for (const char* path : {"oneTimeOfferText", "keepItText.oneTimeOffer", "keepItText.redLine"})
        requirePart(_content, path)->setVisible(true);
    // The coin, the normal price and the red line move by the same 60 to the left, so the line
    // stays over the price it strikes through, while the offer moves 20 to the right. The shifts
    // are relative: a second run on the same content would move a part from 100 to 40 and then to
    // -20.
    for (const char* path : {"keepItText.coin", "keepItText.normalPrice", "keepItText.redLine"}) {
        auto part = requirePart(_content, path);
        part->setX(part->x() - 60);
    }
    auto offer = requirePart(_content, "keepItText.oneTimeOffer");
    offer->setX(offer->x() + 20);
}

void BuyTriedPlaylistInsterstitial::onKeepIt()
{
    playClick();
    // The price is written into the genre before the genre is handed to the purchase manager,
    // using the same test as the panel. With a normal price of 399 and a discounted one of 200 it
    // is 200; with a normal price of 150 it stays 150.
    _genre->createFromObject(
        rt::Value::object({{"price", discounted() ? GameConstants::discountedPlaylistPrice : _normalPrice}}));
    IGame* game = IGame::instance();
    if (!game || !game->playlistPurchaseManager())
        return;
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    // The purchase may finish after the screen is gone, in which case the callback does nothing
    // here.
    game->playlistPurchaseManager()->makePlaylistPurchase(_genre, "Try For Free Interstitial",
        std::string(PlaylistPurchaseManager::DEFAULT_PURCHASE_SCENARIO), [this, weak] {
            if (auto alive = weak.lock())
                onPurchaseComplete();
        });
}

// Closing and tracking wait for this callback, so a click alone does not count as the tracked
// action.
void BuyTriedPlaylistInsterstitial::onPurchaseComplete()
{
    removeTimer();
    closeInterstitial();
    trackAction();
}

} // namespace brimble
