/*
 * Reads the packs on offer from a server reply and carries a purchase through a single script
 * value. A pack has no holder of its own: it is wrapped in a CoinPurchase, which HeldCoinPurchase
 * holds, and both heldIn methods unwrap that same holder.
 */
#include "logic/vo/PowerUpPack.h"

#include "core/log/Logger.h"
#include "logic/vo/ReplyList.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/ScriptObject.h"

#include <memory>

namespace brimble {

namespace {

// A pack travels as the purchase of it.
class HeldCoinPurchase : public rt::ScriptObject {
    RT_CLASS(HeldCoinPurchase)
public:
    explicit HeldCoinPurchase(CoinPurchase held)
        : purchase(std::move(held))
    {
    }
    // A copy, so later changes to the pack or purchase it was made from do not reach the page that
    // holds the value.
    CoinPurchase purchase;
};

RT_REFLECT(HeldCoinPurchase, "logic.vo::HeldCoinPurchase", rt::ScriptObject)
{
}

} // namespace

std::optional<PowerUpPack> PowerUpPack::fromJson(const rt::Value& entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const rt::Value productId = entry.get("productId");
    const rt::Value price = entry.get("price");
    const rt::Value amount = entry.get("amount");
    // Nothing is converted here: a price sent as the text "5" makes the entry unreadable, just as
    // a missing one does.
    if (!productId.isString() || !price.isNumber() || !amount.isNumber())
        return std::nullopt;
    return PowerUpPack {productId.asString(), price.asNumber(), amount.asNumber(), entry.hasOwn("hideInPopUp")};
}

std::optional<PowerUpPacks> PowerUpPack::listFromJson(const rt::Value& reply, std::string_view logTitle)
{
    // A reply without the member is taken as normal and not logged, unlike one whose member has
    // the wrong type.
    if (!reply.hasOwn("powerupList"))
        return std::nullopt;
    const rt::Value list = reply.get("powerupList");
    if (!list.isArray()) {
        Logger::error(logTitle, "\"powerupList\" is not a list; the offers are kept");
        return std::nullopt;
    }
    return readReplyList<PowerUpPack>(*list.asArray(), logTitle);
}

rt::Value PowerUpPack::asValue() const
{
    return CoinPurchase::ofPack(*this).asValue();
}

std::optional<PowerUpPack> PowerUpPack::heldIn(const rt::Value& value)
{
    auto purchase = CoinPurchase::heldIn(value);
    // A value that holds a playlist purchase gives none here, although CoinPurchase::heldIn reads
    // it.
    return purchase ? purchase->pack : std::nullopt;
}

CoinPurchase CoinPurchase::ofPlaylist(std::string genreId, std::optional<double> price)
{
    CoinPurchase purchase;
    // Name and picture stay empty, which leaves them to the catalogue.
    purchase.playlist = Playlist {std::move(genreId), price, {}, {}};
    return purchase;
}

CoinPurchase CoinPurchase::ofPack(const PowerUpPack& pack)
{
    CoinPurchase purchase;
    purchase.pack = pack;
    return purchase;
}

rt::Value CoinPurchase::asValue() const
{
    return rt::Value(std::static_pointer_cast<rt::ScriptObject>(std::make_shared<HeldCoinPurchase>(*this)));
}

std::optional<CoinPurchase> CoinPurchase::heldIn(const rt::Value& value)
{
    if (auto held = value.as<HeldCoinPurchase>())
        return held->purchase;
    return std::nullopt;
}

} // namespace brimble
