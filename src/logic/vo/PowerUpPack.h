#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// A pack of power-ups the game server sells for coins, as the shop's tab, the sheet over a quiz
// and the coin page show it and the purchase names it.
struct PowerUpPack {
    std::string productId;
    // Coins.
    double price {0};
    // Power-ups the pack gives.
    double amount {0};
    // The short-list test leaves the pack out of the sheet whenever the server marks it at all,
    // whatever the mark's value.
    bool hideInPopUp {false};

    static constexpr std::string_view DROPPED = "dropped an offer without text productId, numeric price and amount";

    // None for an entry the shop could neither show nor buy.
    static std::optional<PowerUpPack> fromJson(const rt::Value& entry);
    // The packs of the list's reply, the unreadable ones dropped. None when the reply carries no
    // list, or one that is no list (logged under `logTitle`): the packs held so far then stay.
    static std::optional<std::vector<PowerUpPack>> listFromJson(const rt::Value& reply, std::string_view logTitle);

    // The pack held by reference in a value, for a page that takes its data as one value; and the
    // pack such a value holds, none for any other value.
    rt::Value asValue() const;
    static std::optional<PowerUpPack> heldIn(const rt::Value& value);
};

using PowerUpPacks = std::vector<PowerUpPack>;

// What the shop sheet's coin page says the player lacks coins for: a playlist, a pack, or neither
// for the compact page that offers coins alone.
struct CoinPurchase {
    // A playlist by its id; the catalogue's price, name and picture stand for those not given.
    struct Playlist {
        std::string genreId;
        std::optional<double> price;
        std::string name;
        std::string picUrl;
    };
    std::optional<Playlist> playlist;
    std::optional<PowerUpPack> pack;

    static CoinPurchase ofPlaylist(std::string genreId, std::optional<double> price = std::nullopt);
    static CoinPurchase ofPack(const PowerUpPack& pack);

    // The purchase held by reference in a value, for the sheet that hands its page one value; and
    // the purchase such a value holds, none for any other value.
    rt::Value asValue() const;
    static std::optional<CoinPurchase> heldIn(const rt::Value& value);
};

} // namespace brimble
