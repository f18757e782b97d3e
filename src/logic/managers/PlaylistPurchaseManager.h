#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brimble {

class Genre;

// Buys one playlist with coins at a time: checks the coins (the coin sheet opens when they are
// short), asks for confirmation, has the shop controller buy on the game server, applies the reply
// and, in the challenge scenario, offers to start the challenge with the new playlist.
class PlaylistPurchaseManager {
public:
    static constexpr std::string_view DEFAULT_PURCHASE_SCENARIO = "DefaultPurchaseScenario";
    static constexpr std::string_view PURCHASE_AND_START_CHALLENGE_SCENARIO = "PurchaseAndStartChallengeScenario";

    PlaylistPurchaseManager() = default;
    virtual ~PlaylistPurchaseManager() = default;

    // Dropped while another purchase runs. `purchaseCallback` runs once a purchase reply was applied.
    virtual void makePlaylistPurchase(const std::shared_ptr<Genre>& genre, const std::string& refScreen,
        const std::string& purchaseScenario, std::function<void()> purchaseCallback = nullptr);

    void onEnoughCash();
    void onNotEnoughCash();
    void onPurchaseConfirmedByUser();
    void onPurchaseCanceledByUser();
    void onPurchaseCompleted(const rt::Value& body);
    // The request never reached the server (its popup has been shown): the purchase ends.
    void onPurchaseFailed();

    bool purchaseInProgress() const { return isInPurchaseProcess; }

private:
    std::string currentScenario;
    std::shared_ptr<Genre> currentGenre;
    std::string currentRefScreen;
    bool isInPurchaseProcess {false};
    std::function<void()> playlistPurchaseCallback;
};

} // namespace brimble
