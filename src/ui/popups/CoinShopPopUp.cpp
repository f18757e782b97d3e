/*
 * Fills the coin page in one of three layouts, chosen by what the purchase holds: a playlist, a
 * pack or neither. create() unpacks the purchase, and init() builds the art, settles name, picture
 * and price, and then writes the price line they share. A playlist's cover comes through
 * PictureManager and is put into its holder by onPlaylistLoaded(). The art stays hidden until it
 * is filled, and the sheet is told of the new content last.
 */
#include "ui/popups/CoinShopPopUp.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/ShopController.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/GenericPopUp.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/tab/OfferWall.h"

#include <limits>

namespace brimble {

std::shared_ptr<CoinShopPopUp> CoinShopPopUp::create(
    const std::shared_ptr<GenericPopUp>& sheet, const rt::Value& purchase)
{
    return std::shared_ptr<CoinShopPopUp>(
        new CoinShopPopUp(sheet, CoinPurchase::heldIn(purchase).value_or(CoinPurchase {})));
}

const rt::ClassInfo& CoinShopPopUp::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().CoinShopPopUp.qualifiedName, &baseClassInfo());
    return info;
}

void CoinShopPopUp::registerScreen(ScreenRegistry& registry)
{
    // Declares the class with the same name and base as classInfo() does, so both must change
    // together. The factory registered next lets the sheet build the page from a purchase value.
    declareScreenClass(registry.CoinShopPopUp.qualifiedName, &baseClassInfo());
    GenericPopUp::registerPage(registry.CoinShopPopUp.qualifiedName,
        [](const std::shared_ptr<GenericPopUp>& sheet, const rt::Value& purchase) { return create(sheet, purchase); });
}

std::shared_ptr<rt::MovieClip> CoinShopPopUp::coinShop() const
{
    return part<rt::MovieClip>(_popup, "coinShop", "there is none before the page is built");
}

std::string CoinShopPopUp::pictureUrl(const std::string& picUrl)
{
    if (picUrl.starts_with("http://") || picUrl.starts_with("https://"))
        return picUrl;
    // Nothing is put between the two parts, so "a/b.png" is appended to the prefix exactly as it
    // stands.
    return Playlist::PIC_URL_PREFIX() + picUrl;
}

void CoinShopPopUp::init()
{
    _popup = SymbolLibrary::instance().createAs<rt::MovieClip>("CoinPopUpLongContent");
    addChild(_popup);
    auto shop = requirePart<rt::MovieClip>(_popup, "coinShop");
    // Hidden while texts and positions change, and shown again near the end of init().
    shop->setVisible(false);
    if (ShopController* controller = ShopController::instance())
        controller->refreshOffersListsIfNecessary(false);
    auto sheet = genericPopup();
    // The page starts 5 below the sheet's top bar; with no sheet the constant height stands in for
    // the real one.
    setY((sheet ? sheet->topBarHeight() : GenericPopUp::TOP_BAR_HEIGHT) + 5);

    auto coins = requirePart(shop, "coins");
    // The page builds its art during its stay, which withdraws the field from the counter as it ends.
    _subscriptions.enrol(requirePart<rt::TextField>(coins, "txt"), &CashAmountUIManager::addInstance,
        &CashAmountUIManager::removeInstance);
    auto freeCoins = requirePart(shop, "freeCoins");
    TranslationManager::setText(requirePart<rt::TextField>(freeCoins, "itemText"), "FREE_COINS");

    auto icon = requirePart(shop, "powerupIcon");
    auto title = requirePart<rt::TextField>(shop, "titleText");
    auto need = requirePart<rt::TextField>(shop, "needText");
    // The picture's place shows a playlist's cover only: a pack of power-ups has its icon there.
    auto holder = requirePart(shop, "picHolder");
    holder->setVisible(_purchase.playlist.has_value());
    // The price shown; none for the compact page, whose line is hidden.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (_purchase.playlist) {
        // A playlist: its name and picture, from the purchase or from the catalogue.
        icon->setVisible(false);
        std::string name = _purchase.playlist->name;
        std::string picUrl = _purchase.playlist->picUrl;
        std::optional<double> price = _purchase.playlist->price;
        // The purchase's own values win and the catalogue fills the gaps. A purchase named "Hits"
        // with no price, whose catalogue entry costs 300, shows "Hits" and 300. Without a
        // catalogue or a matching entry, the purchase's values stay as they are.
        if (MusicShopController* catalogue = MusicShopController::instance()) {
            if (auto playlist = catalogue->getPlaylistById(_purchase.playlist->genreId)) {
                if (name.empty())
                    name = playlist->name().value_or("");
                if (picUrl.empty())
                    picUrl = playlist->picUrl().value_or("");
                if (!price)
                    price = static_cast<double>(playlist->price());
            }
        }
        value = price.value_or(value);
        // The holder travels with the request and the callback is static, so the callback needs no
        // pointer to this page.
        if (!picUrl.empty())
            PictureManager::loadImage(pictureUrl(picUrl), &CoinShopPopUp::onPlaylistLoaded, holder);
        title->setText(name);
    } else if (const auto& pack = _purchase.pack) {
        icon->setVisible(true);
        value = pack->price;
        // Compares the first seven UTF-16 units, the length of "powerup". An id such as "powerupX"
        // gets the translated line with the pack's amount, while "starter" is shown as it is.
        if (rt::utf16Substring(pack->productId, 0, 7) == "powerup")
            TranslationManager::setText(title, "COIN_POPUP_POWERUP_TEXT", rt::Value::object({{"value", pack->amount}}));
        else
            title->setText(pack->productId);
    } else {
        // The compact page: the coins and the way to free coins only.
        icon->setVisible(false);
        title->setVisible(false);
        need->setVisible(false);
        // The coin counter moves to the left and up and shrinks to four fifths. The whole page
        // then rises by 20 as well, in addition to the counter's own shift.
        coins->setX(20);
        coins->setY(coins->y() - 20);
        coins->setScaleX(0.8);
        coins->setScaleY(0.8);
        _popup->setY(_popup->y() - 20);
    }
    // Runs after the branches because they settle the price. The font and line break tags go in as
    // values for the translation's placeholders, so the result must be set as HTML. On the compact
    // page the field is already hidden, so its NaN is not seen.
    need->setHtmlText(TranslationManager::getText("COIN_POPUP_NEED_TEXT",
        rt::Value::object({{"value", UIUtils::getFormattedNumber(value)},
            {"openFontTag", "<font color=\"#FD334A\" face=\"Futura-Bold\">"}, {"closeFontTag", "</font>"},
            {"lineBreak", "<br>"}})));
    // The page owns the art and the art holds this listener, so a strong pointer in it would form
    // a cycle and keep the page alive.
    std::weak_ptr<CoinShopPopUp> weak = weakSelf(this);
    freeCoins->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onClickFreeCoins();
    });
    freeCoins->setCacheAsBitmap(true);
    title->setCacheAsBitmap(true);
    need->setCacheAsBitmap(true);
    shop->setCacheAsBitmap(true);
    shop->setVisible(true);
    // Told last, when the page is visible and its layout is set.
    if (sheet)
        sheet->onContentRefreshed();
}

void CoinShopPopUp::onPlaylistLoaded(
    const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container)
{
    // The cover needs a container to be added to; a holder of another type, or no picture data,
    // leaves the place as it was.
    auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(container);
    if (!holder || !bitmapData)
        return;
    auto bitmap = rt::Bitmap::create(bitmapData, "auto", true);
    // Both sides are set, so each cover fills a 115 by 115 square, and one that is not square is
    // stretched.
    bitmap->setWidth(115);
    bitmap->setHeight(115);
    holder->addChild(bitmap);
}

void CoinShopPopUp::refreshTitle(const std::shared_ptr<rt::TextField>& title)
{
    TranslationManager::setText(title, "CASH_HEADER");
}

void CoinShopPopUp::onClickFreeCoins()
{
    ScreenArt::playClick();
    // The click sounds either way, but the event is logged after the wall has opened, so failed
    // attempts are not counted.
    if (!OfferWall::open())
        return;
    if (IGame* game = IGame::instance())
        game->logEvent("Open Offerwall Tapjoy", rt::Value::object({{"type", "Soft Cash Popup"}}));
}

} // namespace brimble
