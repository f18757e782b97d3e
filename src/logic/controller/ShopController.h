#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "async/TriggerFuture.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace brimble {

class FeaturedPlaylist;
class Genre;
struct PowerUpPack;

// The shop behind its screens: opens the three tabs, keeps the power-up offers fresh (at most
// every 15 minutes), buys power-ups and playlists with coins on the game server, switches owned
// playlists on and off, adds free playlists, keeps the playlist to try and loads a playlist's
// information page.
class ShopController : public AbstractController, public SingleInstance<ShopController> {
public:
    static constexpr int OFFERS_REFRESH_PERIOD = 900000;

    ShopController();
    ~ShopController() override = default;

    // Dispatched each time the playlist list of the screens is rebuilt.
    Signal<> playlistsUpdated;

    // The tabs; each also brings the power-up offers up to date.
    virtual void openPlaylistShop(const std::string& from = {}, bool doTrack = true);
    virtual void openCashShop(const std::string& from = {}, bool doTrack = true);
    virtual void openPowerupShop(const std::string& from = {}, bool doTrack = true);
    void refreshOffersListsIfNecessary(bool forceRefresh = false);
    void onPowerUpsListReceived(const rt::Value& body);

    // {"status": true when sent, false when the coins are short; "future": the purchase's outcome}.
    // A pack still on its way is not bought twice: a repeat gets the first purchase's future.
    struct PowerUpPurchase {
        bool status {false};
        FuturePtr<> future;
    };
    PowerUpPurchase makePowerUpPurchase(const PowerUpPack& powerup);
    void onPurchasedPowerUp(const rt::Value& reply);

    // Locale codes by their country names; unknown codes by the code itself.
    static int sortWithCountryNames(const std::string& a, const std::string& b);

    // Playlists bought with coins.
    void makePlaylistPurchase(const std::shared_ptr<Genre>& genre, const std::string& refScreen);
    void checkEnoughCash(
        const std::shared_ptr<Genre>& genre, std::function<void()> onSuccess, std::function<void()> onFail);
    void askConfirmationForPlaylistPurchase(
        const std::string& genreName, std::function<void()> onSuccess, std::function<void()> onFail);
    // `onFailure` runs when the purchase was not made, or the server could not say, after the popup
    // telling the player so. A purchase of the same playlist still on its way is not sent again.
    void purchasePlaylistOnServer(const std::shared_ptr<Genre>& genre, const std::string& refScreen,
        std::function<void(const rt::Value&)> onComplete, std::function<void()> onFailure = nullptr);
    // The decoded reply, or null when nothing could be decoded.
    rt::Value parsePurchasedPlaylistInfo(const rt::Value& body);
    void updateUserWithPlaylistInfo(const rt::Value& reply);
    void askToStartChallengeWithPurchasedPlaylist(const std::string& genreId);

    // Owned playlists switched on and off; the future fails with the server's error code.
    FuturePtr<> setPlaylistActivation(const std::shared_ptr<Genre>& genre, bool activate);
    void refreshGenreList();

    // The playlist to try for free, shared by the shop, the quiz controller and the interstitials.
    static std::shared_ptr<FeaturedPlaylist> getPlaylistToTry() { return playlistToTry; }
    static void setPlaylistToTry(std::shared_ptr<FeaturedPlaylist> value) { playlistToTry = std::move(value); }
    // False when there is none; otherwise clears it.
    static bool deletePlaylistToTry();
    static inline std::shared_ptr<FeaturedPlaylist> playlistToTry;
    void showFreeTrialPopup(const std::string& genreName);

    // `added`, when given, hears once whether the server gave the playlist: a screen that waits
    // for the answer can end itself when it did not. Asked again while the first is on its way,
    // the first answer is heard.
    virtual void addFreePlaylistAvailable(std::function<void(bool)> added = {});
    // Whether the reply gave the free playlist.
    bool onFreePlaylistAdded(const rt::Value& body);
    // `tracking` is the calling screen's reference (a text) or a tracking object, completed in place.
    virtual void showPlaylistInfo(const std::string& genreId, const rt::Value& tracking, bool showLoadingScreen = true,
        bool showOnOffButton = true);
    void onPlaylistInfoReceived(const rt::Value& body);
    void fetchSongsForPlaylistInfo(const std::string& genreId, int pageNumber);
    void onSongsForPlaylistInfoFetched(const rt::Value& body);

protected:
    // The run-time clock in ms.
    virtual double now() const;

private:
    void showPurchaseError(const std::string& bodyKey);
    void showDetailsError();

    // The failure of a purchase whose reply was lost and that the player's record shows not made.
    static constexpr const char* PURCHASE_NOT_MADE = "PURCHASE_NOT_MADE";
    // From the player's record as the game server holds it, the reply a purchase would have had
    // when the record shows it made; none when it does not.
    using GrantedReply = std::function<std::optional<rt::Value>(const rt::Value& record)>;
    // Sends one purchase and settles it once, with the loading screen up in between. `onReply`
    // gets the reply's text. A reply that is lost (a failed or timed-out transfer, a body that is
    // no object) may still have been charged: the player's record is asked for first, the coin and
    // power-up counters take its values, and `onReply` gets the text of `granted`'s reply when the
    // purchase was made; `onLost` hears PURCHASE_NOT_MADE when it was not, or the transport's code
    // when not even the record came; the next purchase of the same `key` then asks for the record
    // first, and is not sent when it shows the earlier one made. `outcome`, when given, is what a
    // repeat of the same purchase is handed while this one is out: the repeat is not sent.
    void sendPurchase(const std::string& key, const std::string& path, rt::Value parameters,
        std::shared_ptr<TriggerFuture<rt::Value>> outcome, GrantedReply granted,
        std::function<void(const rt::Value& body)> onReply, std::function<void(const std::string& code)> onLost);
    // The player's record ("user" of "user/data/"), or null when it could not be had.
    void askForPlayerRecord(std::function<void(const rt::Value& record)> done);
    bool isPurchaseOut(const std::string& key) const { return _purchasesOut.count(key) > 0; }
    // What the player is told of a lost purchase: not charged, or that the server could not say.
    // Either way the player stays where the purchase was made.
    void showLostPurchaseError(const std::string& code);

    double _lastOffersListsRefreshTime {-std::numeric_limits<double>::infinity()};
    std::map<std::string, std::shared_ptr<TriggerFuture<rt::Value>>> _purchasesOut;
    // Purchases whose reply was lost and whose record could not be had, with what tells them made.
    std::map<std::string, GrantedReply> _purchasesInDoubt;
    // Replies and checks still on their way test it, so that none reaches a controller that is gone.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
