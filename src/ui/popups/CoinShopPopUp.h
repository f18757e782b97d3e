#pragma once

#include "logic/vo/PowerUpPack.h"
#include "ui/popups/PopUpContent.h"

#include <optional>
#include <string>

namespace rt {
class BitmapData;
class DisplayObject;
} // namespace rt

namespace brimble {

struct ScreenRegistry;

// The coin page of the shop sheet: what the player wanted (a playlist, a power-up pack, or
// nothing for the compact page), what it costs, the player's coins and the way to free coins.
class CoinShopPopUp : public PopUpContent {
public:
    static std::shared_ptr<CoinShopPopUp> create(const std::shared_ptr<GenericPopUp>& sheet, const rt::Value& purchase);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    void init() override;
    void refreshTitle(const std::shared_ptr<rt::TextField>& title) override;

    void onClickFreeCoins();
    // The playlist picture's address: an absolute one as it is, else under the cover-art host.
    static std::string pictureUrl(const std::string& picUrl);

    // The purchase comes held in the sheet's value (CoinPurchase::asValue); any other value opens
    // the compact page.
    const CoinPurchase& purchase() const { return _purchase; }
    const std::optional<PowerUpPack>& purchasedPack() const { return _purchase.pack; }
    std::shared_ptr<rt::MovieClip> coinShop() const;

private:
    CoinShopPopUp(const std::shared_ptr<GenericPopUp>& sheet, CoinPurchase purchase)
        : PopUpContent(sheet)
        , _purchase(std::move(purchase))
    {
    }
    static void onPlaylistLoaded(
        const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container);

    CoinPurchase _purchase;
};

} // namespace brimble
