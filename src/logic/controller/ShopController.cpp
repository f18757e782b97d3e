/*
 * Runs the shop: it opens the tabs, keeps the power-up list fresh, buys power-ups and playlists
 * with coins, claims free playlists, switches playlists on and off and fills the playlist
 * information page. Purchases go through sendPurchase, which shows the loading screen, posts the
 * request and, when no readable reply comes, asks the server for the player's record to find out
 * whether the purchase was made. Two maps keyed by purchase carry the state between calls: one for
 * purchases on their way, one for those whose outcome is still unknown. Reply handlers then update
 * the user, the stored offers and the screens, in that order.
 */
#include "logic/controller/ShopController.h"

#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConfig.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/QuizController.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "logic/vo/PlaylistSongPage.h"
#include "logic/vo/PowerUpPack.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace brimble {
namespace {

std::string text(std::string_view key)
{
    return TranslationManager::getText(key);
}

// A reply decoded inside a guard: undecodable text counts as empty (null).
rt::Value decode(const rt::Value& body, const char* errorTitle, const char* errorInfo)
{
    // A body that is no string is treated like an empty one: null comes back without a log line
    // here, and the callers report the missing reply themselves.
    std::string raw = body.isString() ? body.asString() : std::string();
    if (raw.empty())
        return rt::Value::null();
    try {
        return rt::JSON::parse(raw);
    } catch (const std::exception&) {
        Logger::error(errorTitle, errorInfo);
        return rt::Value::null();
    }
}

// True for null, undefined and bare values such as a number or a string. An object without members
// and an array both pass as not empty, which is why callers that need an object also test
// isObject().
bool isEmpty(const rt::Value& reply)
{
    return reply.isNull() || reply.isUndefined() || (!reply.isObject() && !reply.isArray());
}

// An integer member of a reply, or none (logged) when it is missing or no number.
std::optional<std::int32_t> integer(const rt::Value& reply, const char* member, const char* operation)
{
    // A missing member gives none before the type check, so the caller leaves the stored count as
    // it is.
    if (!reply.isObject() || !reply.hasOwn(member))
        return std::nullopt;
    rt::Value value = reply.get(member);
    if (!value.isNumber() || !std::isfinite(value.asNumber())) {
        Logger::error(operation, std::string("\"") + member + "\" is not a number; the count is kept");
        return std::nullopt;
    }
    return value.toInt32();
}

// The purchases, and the player's record that settles one whose reply was lost. They are sent
// with the shop's own failure handling: a lost purchase reply is no failure until the record says
// so, and the player stays in the shop.
constexpr const char* POWER_UP_PURCHASE_PATH = "user/powerup/add";
constexpr const char* PLAYLIST_PURCHASE_PATH = "user/genre/add";
constexpr const char* FREE_PLAYLIST_PATH = "user/freePlaylist/add";
constexpr const char* USER_DATA_PATH = "user/data/";

// A whole number member of the player's record, none when it is missing or no finite number.
std::optional<std::int32_t> recordInteger(const rt::Value& record, const char* member)
{
    // A record that is no object is read as an undefined value and fails the number test below.
    // Nothing is logged, as the callers treat an absent member as "no news" and skip it.
    rt::Value value = record.isObject() ? record.get(member) : rt::Value();
    if (!value.isNumber() || !std::isfinite(value.asNumber()))
        return std::nullopt;
    return value.toInt32();
}

} // namespace

ShopController::ShopController() = default;

// Sends one purchase and reports it through onReply, with the body as text, or through onLost,
// with a code. Neither runs once the controller is gone. `key` names the purchase in both maps,
// and `granted` looks at a player record and returns a made-up reply if the purchase shows in it,
// or none. With no server client, onLost runs before this method returns, so callers must have
// their outcome ready beforehand.
void ShopController::sendPurchase(const std::string& key, const std::string& path, rt::Value parameters,
    std::shared_ptr<TriggerFuture<rt::Value>> outcome, GrantedReply granted,
    std::function<void(const rt::Value& body)> onReply, std::function<void(const std::string& code)> onLost)
{
    auto calls = _game ? _game->serverCallManager() : nullptr;
    if (!calls) {
        onLost("NOT_CONNECTED_ERROR");
        return;
    }
    // Entered before anything is sent, so a second tap finds the purchase. The outcome may be
    // null, as it is for playlists: the key alone then marks the purchase as on its way.
    _purchasesOut[key] = std::move(outcome);
    if (auto screens = _game->screenManager())
        screens->showLoadingScreen();
    // The callbacks below hold a plain `this` and may run after the controller is destroyed. Each
    // reply handler therefore tests this weak pointer before it touches a member; settle and
    // settleByRecord leave that test to their callers.
    std::weak_ptr<int> alive = _alive;
    // Runs before onReply or onLost on each path, so that a handler which starts the same purchase
    // again does not find the old entry still in the map.
    auto settle = [this, key] {
        _purchasesOut.erase(key);
        // Before the outcome's own popups, which the loading screen's removal would uncover.
        if (auto s = _game ? _game->screenManager() : nullptr)
            s->removeLoadingScreen();
    };
    // The record came: the counters take its values, and it tells whether `made` holds. True when
    // the purchase is settled by it.
    auto settleByRecord
        = [this, settle, onReply, onLost](const rt::Value& record, const GrantedReply& made, bool settleWhenNotMade) {
              // The balance and the power-up count are taken from the record even if the purchase
              // turns out not to be made, since the record is the server's current state.
              if (auto user = _game ? _game->getUser() : nullptr) {
                  if (auto cash = recordInteger(record, "cash"))
                      user->setCash(*cash);
                  if (auto powerups = recordInteger(record, "powerups"))
                      user->setPowerups(*powerups);
              }
              // An empty check counts as not made; calling an empty std::function would throw.
              std::optional<rt::Value> reply = made ? made(record) : std::nullopt;
              if (reply) {
                  Logger::info("Purchase", "made, as the player's record shows");
                  settle();
                  // Turned back into text because onReply expects a body as the server sends it
                  // and decodes it itself.
                  onReply(rt::Value(rt::JSON::stringify(*reply)));
                  return true;
              }
              // The flag tells the two uses apart. After a lost reply a purchase that is not in
              // the record is over and gets reported; for an earlier doubtful try, false lets the
              // caller send the new request instead.
              if (!settleWhenNotMade)
                  return false;
              settle();
              onLost(PURCHASE_NOT_MADE);
              return true;
          };
    // Handles a failed call and an unreadable reply alike, because in both cases the server may
    // already have taken the coins. The loading screen stays up while the record is fetched.
    auto lost = [this, alive, key, path, settle, settleByRecord, granted, onLost] {
        if (alive.expired())
            return;
        Logger::warn("Purchase", "no readable reply to " + path + "; asking the game server what the player owns");
        askForPlayerRecord([this, alive, key, settle, settleByRecord, granted, onLost](const rt::Value& record) {
            if (alive.expired())
                return;
            // A record decides the matter either way: onReply if the purchase shows in it,
            // otherwise onLost with PURCHASE_NOT_MADE.
            if (!record.isNull()) {
                settleByRecord(record, granted, true);
                return;
            }
            // Made or not, nobody can say yet: the next try of it asks first.
            _purchasesInDoubt[key] = granted;
            // The doubt is stored before this point, so a retry started from onLost already finds
            // it and asks for the record first.
            settle();
            onLost("IO_ERROR");
        });
    };
    // Kept as a closure because it runs either at once or after an earlier doubt has been cleared.
    // The server client is fetched again inside, as time may have passed since the first check.
    auto send = [this, alive, path, parameters = std::move(parameters), settle, lost, onReply] {
        auto calls = _game ? _game->serverCallManager() : nullptr;
        if (!calls) {
            lost();
            return;
        }
        calls->call(
            path, "POST", parameters,
            [alive, settle, lost, onReply](const rt::Value& body) {
                if (alive.expired())
                    return;
                // Decoded here just to see whether the reply is an object. One that carries an
                // "error" member is readable too and goes on to onReply, so a refusal by the
                // server is not mistaken for a lost reply.
                rt::Value reply = decode(body, "Purchase", "wrong data sent");
                if (!reply.isObject()) {
                    lost();
                    return;
                }
                settle();
                onReply(body);
            },
            [lost](const rt::Value&) { lost(); });
    };
    // No doubt about this key means that the request can go out directly.
    auto doubt = _purchasesInDoubt.find(key);
    if (doubt == _purchasesInDoubt.end()) {
        send();
        return;
    }
    // An earlier try whose outcome nobody could tell may have been made: sent again it would be
    // bought twice.
    GrantedReply earlier = doubt->second;
    // The check of the earlier try is used, not that of the new one, because it remembers the
    // counts from before the first request. If that try began at 5 power-ups and bought 3, a
    // record showing 8 settles it as made and nothing is sent; a record showing 5 lets the new
    // request go.
    askForPlayerRecord([this, alive, key, earlier, settleByRecord, send, settle, onLost](const rt::Value& record) {
        if (alive.expired())
            return;
        // The entry in _purchasesInDoubt stays, so the following try asks for the record again
        // rather than sending blindly.
        if (record.isNull()) {
            settle();
            onLost("IO_ERROR");
            return;
        }
        // The record has answered the earlier try, whichever way. If the request sent now is lost
        // as well, and no record can be had, a new entry with the newer check takes its place.
        _purchasesInDoubt.erase(key);
        if (!settleByRecord(record, earlier, false))
            send();
    });
}

// Fetches the player's record and passes it to `done`, or null when there is no client, no user, a
// failed call or a reply without a "user" object. It may call `done` before returning. It does not
// watch the controller's lifetime, so `done` has to do that.
void ShopController::askForPlayerRecord(std::function<void(const rt::Value& record)> done)
{
    auto calls = _game ? _game->serverCallManager() : nullptr;
    auto user = _game ? _game->getUser() : nullptr;
    if (!calls || !user) {
        done(rt::Value::null());
        return;
    }
    calls->call(
        USER_DATA_PATH, "POST", rt::Value::object({{"userId", rt::Value(user->getUserId())}}),
        [done](const rt::Value& body) {
            rt::Value reply = decode(body, "Purchase", "wrong data sent for the player's record");
            rt::Value record = reply.isObject() ? reply.get("user") : rt::Value();
            if (!record.isObject()) {
                Logger::error("Purchase", "no player record in the reply");
                record = rt::Value::null();
            }
            done(record);
        },
        [done](const rt::Value&) { done(rt::Value::null()); });
}

// Picks the popup for a purchase that brought no reply. A purchase known not to be made gets the
// purchase error; for other codes the present connection state decides between the no-internet
// popup and the general server error.
void ShopController::showLostPurchaseError(const std::string& code)
{
    if (!_game)
        return;
    if (code == PURCHASE_NOT_MADE) {
        showPurchaseError("PURCHASE_ERROR_POPUP_BODY");
    } else if (!_game->hasInternetConnection()) {
        _game->showNoInternetConnectionPopup();
    } else {
        _game->showErrorPopup(text("SERVER_ERROR_POPUP_TITLE"), text("SERVER_ERROR_POPUP_BODY"), nullptr, false);
    }
}

// The clock that refreshOffersListsIfNecessary compares against; the stored refresh time must come
// from the same one.
double ShopController::now() const
{
    return rt::getTimer();
}

// --- tabs and power-ups ------------------------------------------------------------------------------

void ShopController::openPlaylistShop(const std::string& from, bool doTrack)
{
    if (doTrack && _game)
        _game->logEvent("Open Playlist Shop", rt::Value::object({{"from", rt::Value(from)}}));
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showShopScreen(from);
    // Comes after the screen is shown, because with a recent list the refresh hands the power-ups
    // to the screens at once.
    refreshOffersListsIfNecessary(false);
}

void ShopController::openCashShop(const std::string& from, bool doTrack)
{
    if (doTrack && _game)
        _game->logEvent("Open Soft Cash Shop", rt::Value::object({{"from", rt::Value(from)}}));
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showCashScreen();
    refreshOffersListsIfNecessary(false);
}

void ShopController::openPowerupShop(const std::string& from, bool doTrack)
{
    if (doTrack && _game)
        _game->logEvent("Open Power Up Shop", rt::Value::object({{"from", rt::Value(from)}}));
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showPowerUpsScreen();
    refreshOffersListsIfNecessary(false);
}

// Updates the power-up list from the server, or shows the stored one while it is recent enough. A
// gap exactly equal to the period still counts as recent, and forceRefresh skips the test.
void ShopController::refreshOffersListsIfNecessary(bool forceRefresh)
{
    double time = now();
    auto offers = _game ? _game->offers() : nullptr;
    if (!forceRefresh && time - _lastOffersListsRefreshTime <= OFFERS_REFRESH_PERIOD) {
        if (auto screens = _game ? _game->screenManager() : nullptr)
            screens->updatePowerUpList(offers ? offers->getPowerupsList() : std::nullopt);
        return;
    }
    // Set when the request leaves, not when its reply arrives, so opening several tabs in a row
    // sends one request. A failed request also counts until the period has passed, unless a
    // refresh is forced.
    _lastOffersListsRefreshTime = time;
    if (auto calls = _game ? _game->serverCallManager() : nullptr)
        calls->getPowerUpsList([this](const rt::Value& body) { onPowerUpsListReceived(body); });
}

void ShopController::onPowerUpsListReceived(const rt::Value& body)
{
    rt::Value reply = decode(body, "Powerup error", "Wrong data sent");
    auto listError = [this] {
        if (_game)
            _game->showErrorPopup(text("LIST_ERROR_POPUP_TITLE"), text("LIST_ERROR_POPUP_BODY"), nullptr, false);
    };
    // Arrays are let through here, since the pack parser below gets the reply whole.
    if (isEmpty(reply)) {
        Logger::error("Powerup error", "No body");
        listError();
        return;
    }
    if (reply.hasOwn("error")) {
        Logger::error("Powerup error", reply.get("error").toString());
        listError();
        return;
    }
    // The title is passed along for the parser to use. If it yields no list, the method ends and
    // the previously stored packs stay in place.
    auto packs = PowerUpPack::listFromJson(reply, "Powerup error");
    if (!packs)
        return;
    auto offers = _game ? _game->offers() : nullptr;
    if (!offers)
        return;
    // Stored first: the screen is then given the list as the offers proxy holds it, the same
    // source that the cached path of the refresh uses.
    offers->setPowerupsList(std::move(*packs));
    if (auto screens = _game->screenManager())
        screens->updatePowerUpList(offers->getPowerupsList());
}

// Starts buying a pack, or explains why not. Status true comes with the future of the purchase,
// possibly one that an earlier tap began; status false comes with a future already completed with
// null, so a caller has a future to listen to in both cases.
ShopController::PowerUpPurchase ShopController::makePowerUpPurchase(const PowerUpPack& powerup)
{
    PowerUpPurchase result;
    auto user = _game ? _game->getUser() : nullptr;
    const std::string key = "powerup:" + powerup.productId;
    // This is tested before the price, so a repeated tap joins the running purchase even if the
    // balance would no longer cover another pack.
    if (auto out = _purchasesOut.find(key); user && out != _purchasesOut.end() && out->second) {
        // A second tap of a pack on its way is the same purchase.
        Logger::info("Buy Power Up", powerup.productId + " is on its way already");
        result.status = true;
        result.future = out->second;
        return result;
    }
    if (user && user->cash() >= powerup.price) {
        result.status = true;
        rt::Value parameters = rt::Value::object(
            {{"userId", rt::Value(user->getUserId())}, {"productId", rt::Value(powerup.productId)}});
        auto future = TriggerFuture<rt::Value>::create();
        result.future = future;
        // The counts are read before sending, as the baseline against which the player's record is
        // compared if the reply gets lost.
        const std::int32_t powerupsBefore = user->powerups();
        // At least one, so that a pack with amount 0 must still show a gain. With 4 power-ups
        // before, the record has to reach 5; without the floor an unchanged 4 would pass as a
        // purchase made.
        const double amount = std::max(1.0, powerup.amount);
        sendPurchase(
            key, POWER_UP_PURCHASE_PATH, parameters, future,
            [powerupsBefore, amount](const rt::Value& record) -> std::optional<rt::Value> {
                auto powerups = recordInteger(record, "powerups");
                if (!powerups || *powerups < powerupsBefore + amount)
                    return std::nullopt;
                // The record calls the count "powerups" while the purchase reply calls it
                // "powerup". The reply built here uses the second name, which onPurchasedPowerUp
                // reads.
                rt::Value reply = rt::Value::object({{"powerup", *powerups}});
                if (auto cash = recordInteger(record, "cash"))
                    reply.set("cash", *cash);
                return reply;
            },
            [future](const rt::Value& body) { ServerCallManager::futureToCallback(future)(body); },
            [this, future](const std::string& code) {
                // The player sees the popup before the future fails and its listeners react.
                showLostPurchaseError(code);
                future->fail(rt::Value(code));
            });
        future->map([this](const rt::Value& reply) { onPurchasedPowerUp(reply); });
        // Logged when the purchase is started, whatever becomes of it.
        _game->logEvent("Buy Power Up",
            rt::Value::object({{"pack", rt::Value(powerup.productId)}, {"coins", rt::Value(powerup.price)}}));
        return result;
    }
    result.status = false;
    // No request is made on this path; the player is offered coins for this pack instead.
    result.future = Future<>::completed(rt::Value::null());
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showBuyCoinsForPackPopUp(powerup);
    Logger::info("not enough cash");
    return result;
}

// Takes the new balance and power-up count from the reply. "cash" marks a reply as good; without
// it the counts stay untouched and the purchase error is shown. Both values replace the old ones,
// they are not added.
void ShopController::onPurchasedPowerUp(const rt::Value& reply)
{
    if (reply.isObject() && reply.hasOwn("cash")) {
        auto user = _game ? _game->getUser() : nullptr;
        if (!user) {
            Logger::error("Purchase Error", "cannot decrease cash");
            return;
        }
        if (auto cash = integer(reply, "cash", "Purchase Error"))
            user->setCash(*cash);
        if (auto powerups = integer(reply, "powerup", "Purchase Error"))
            user->setPowerups(*powerups);
        return;
    }
    Logger::error("Purchase Error", "wrong data");
    if (_game)
        _game->showErrorPopup(text("PURCHASE_ERROR_POPUP_TITLE"), text("PURCHASE_ERROR_POPUP_BODY"), nullptr, false);
}

// Orders two country codes by their translated names and returns -1, 0 or 1. If DE is named
// Germany and XX has no name, "Germany" is compared with "XX" and the result is -1.
int ShopController::sortWithCountryNames(const std::string& a, const std::string& b)
{
    // An unknown code sorts by itself, so the order stays a strict weak order.
    auto key = [](const std::string& code) {
        const rt::Value& names = TranslationManager::COUNTRY_NAMES();
        const rt::Value* name = names.isObject() ? names.asObject()->find(code) : nullptr;
        return name && name->isString() ? name->asString() : code;
    };
    int order = rt::compareUtf16(key(a), key(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// --- playlists bought with coins ------------------------------------------------------------------------

void ShopController::makePlaylistPurchase(const std::shared_ptr<Genre>& genre, const std::string& refScreen)
{
    // Without a quiz controller, or outside a player-versus-player game, the default scenario
    // applies. The scenario is passed on to the purchase manager, which carries out the purchase.
    auto quiz = _game ? _game->quizController() : nullptr;
    std::string scenario = quiz && quiz->pvpActive
        ? std::string(PlaylistPurchaseManager::PURCHASE_AND_START_CHALLENGE_SCENARIO)
        : std::string(PlaylistPurchaseManager::DEFAULT_PURCHASE_SCENARIO);
    if (auto purchases = _game ? _game->playlistPurchaseManager() : nullptr)
        purchases->makePlaylistPurchase(genre, refScreen, scenario, nullptr);
}

// Runs onSuccess if the player can pay with coins or has a free playlist left. Otherwise it runs
// onFail and then offers coins. It takes nothing from the player.
void ShopController::checkEnoughCash(
    const std::shared_ptr<Genre>& genre, std::function<void()> onSuccess, std::function<void()> onFail)
{
    auto user = _game ? _game->getUser() : nullptr;
    std::int32_t price = genre ? genre->getPrice() : 0;
    // A price of 0, which a null genre also gets, is not payable with coins and needs a free
    // playlist. With 80 coins and a price of 100, one free playlist is enough to succeed; with
    // none left the check fails.
    bool payable = user && price > 0 && user->cash() >= price;
    if (payable || (user && user->getNumberOfFreePlaylistsAvailable() > 0)) {
        if (onSuccess)
            onSuccess();
        return;
    }
    if (onFail)
        onFail();
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showBuyCoinsPopUp(CoinPurchase::ofPlaylist(genre ? genre->getId().value_or("") : "", price));
}

void ShopController::askConfirmationForPlaylistPurchase(
    const std::string& genreName, std::function<void()> onSuccess, std::function<void()> onFail)
{
    auto screens = _game ? _game->screenManager() : nullptr;
    if (!screens)
        return;
    // Fills in the first "{playlist}" of the translated text; a second one would stay as it is.
    std::string body = rt::replaceFirst(text("PURCHASE_CONFIRM_POPUP_BODY"), "{playlist}", genreName);
    screens->showTwoButtonPopup(text("PURCHASE_CONFIRM_POPUP_TITLE"), body, std::move(onSuccess), std::move(onFail));
}

// Posts the purchase of a playlist. The raw reply goes to onComplete, which is where a server
// refusal arrives too; onFailure covers missing prerequisites and purchases that brought no reply,
// the latter after a popup.
void ShopController::purchasePlaylistOnServer(const std::shared_ptr<Genre>& genre, const std::string& refScreen,
    std::function<void(const rt::Value&)> onComplete, std::function<void()> onFailure)
{
    auto user = _game ? _game->getUser() : nullptr;
    auto calls = _game ? _game->serverCallManager() : nullptr;
    if (!user || !calls || !genre) {
        Logger::error("Purchase Playlist Error", "no player or no game server client");
        if (onFailure)
            onFailure();
        return;
    }
    std::string id = genre->getId().value_or("");
    rt::Value parameters = rt::Value::object({{"userId", rt::Value(user->getUserId())}, {"genreId", rt::Value(id)}});
    // A free playlist is used before coins whenever one is left, whatever the price.
    if (user->getNumberOfFreePlaylistsAvailable() >= 1)
        parameters.set("purchasedWithFreeOffer", true);
    // This value is the text "true", whereas the free offer above is sent as a boolean.
    if (refScreen == "Try For Free Interstitial")
        parameters.set("purchaseWithTrialPrice", "true");
    const std::string key = "playlist:" + id;
    // The first call keeps its callbacks and will report the outcome. This second call ends here
    // and runs neither of its own.
    if (isPurchaseOut(key)) {
        Logger::info("Purchase Playlist", id + " is on its way already");
        return;
    }
    // No future is handed over, since the callbacks alone carry the result. The check for a lost
    // reply looks for the playlist among those the player owns.
    sendPurchase(
        key, PLAYLIST_PURCHASE_PATH, parameters, nullptr,
        [id](const rt::Value& record) -> std::optional<rt::Value> {
            rt::Value genres = record.get("genres");
            if (!genres.isArray())
                return std::nullopt;
            for (const auto& owned : genres.asArray()->items) {
                if (!owned.isObject())
                    continue;
                // An owned playlist may carry its id as "genreId" or as "id". Text and numbers are
                // compared as text, so a numeric 42 matches "42"; other types are skipped.
                rt::Value ownedId = owned.hasOwn("genreId") ? owned.get("genreId") : owned.get("id");
                if ((!ownedId.isString() && !ownedId.isNumber()) || ownedId.toString() != id)
                    continue;
                // The reply of the purchase: the playlist's record, the balance and the free count
                // (set on the record itself, which is this check's own).
                rt::Value reply = owned;
                // Set even if the record used "id", because updateUserWithPlaylistInfo looks for
                // "genreId".
                reply.set("genreId", rt::Value(id));
                if (auto cash = recordInteger(record, "cash"))
                    reply.set("cash", *cash);
                if (auto free = recordInteger(record, "numberOfFreePlaylistsAvailable"))
                    reply.set("freePlaylists", *free);
                return reply;
            }
            return std::nullopt;
        },
        std::move(onComplete),
        [this, onFailure = std::move(onFailure)](const std::string& code) {
            showLostPurchaseError(code);
            if (onFailure)
                onFailure();
        });

    rt::Value tracking = rt::Value::object({{"pack", rt::Value(id)},
        {"coins", rt::Value(std::to_string(genre->getPrice()))}, {"ref", rt::Value(refScreen)}});
    // The search starts at the second character, so a leading dash does not split. "shop-banner"
    // becomes ref "shop" and tracker "banner", "-shop" stays whole, and of "a-b-c" the "c" is
    // dropped.
    if (refScreen.find('-', 1) != std::string::npos) {
        auto pieces = rt::split(refScreen, "-");
        tracking.set("ref", rt::Value(pieces[0]));
        if (pieces.size() >= 2)
            tracking.set("tracker", rt::Value(pieces[1]));
    }
    // Comes last so that a playlist without a price is tracked under this ref, whichever screen it
    // was opened from.
    if (genre->getPrice() == 0)
        tracking.set("ref", "freePlaylistFromFacebookOffer");
    _game->logEvent("Buy Playlist", tracking);
}

void ShopController::showPurchaseError(const std::string& bodyKey)
{
    if (_game)
        _game->showErrorPopup(text("PURCHASE_ERROR_POPUP_TITLE"), text(bodyKey), nullptr, false);
}

// Decodes a playlist purchase reply, applies a good one and shows a popup for a bad one. Null
// means that the reply was unreadable; in the other cases the reply is returned, errors included,
// so callers must look for "error" themselves.
rt::Value ShopController::parsePurchasedPlaylistInfo(const rt::Value& body)
{
    rt::Value reply = decode(body, "Purchase Playlist Error", "wrong data sent");
    if (isEmpty(reply) || !reply.isObject()) {
        Logger::error("Purchase Playlist Error", "No body");
        showPurchaseError("PURCHASE_ERROR_POPUP_BODY");
        return rt::Value::null();
    }
    if (reply.hasOwn("error")) {
        std::string code = reply.get("error").toString();
        // The codes are compared letter by letter, so this spelling must stay as it is. A code not
        // listed here is logged and gets the general purchase text.
        if (code == "NotEnoughtCash") {
            showPurchaseError("PURCHASE_PLAYLIST_TOO_EXPENSIVE_POPUP_BODY");
        } else if (code == "GenreAlreadyOwned") {
            showPurchaseError("PURCHASE_PLAYLIST_ALREADY_OWNED_POPUP_BODY");
        } else {
            Logger::error("Purchase Playlist Error", code);
            showPurchaseError("PURCHASE_ERROR_POPUP_BODY");
        }
        return reply;
    }
    // A new balance is the sign of a completed purchase. Without a user it cannot be applied, but
    // the reply still goes back to the caller.
    if (reply.hasOwn("cash")) {
        if (_game && _game->getUser())
            updateUserWithPlaylistInfo(reply);
        else
            Logger::warn("cannot increase cash", "no user found");
        return reply;
    }
    Logger::error("Purchase Playlist Error", "Wrong data");
    showPurchaseError("PURCHASE_ERROR_POPUP_BODY");
    return reply;
}

// Brings the client in line with a purchase: balance, stored offers, the user's playlists, the
// cached profile and the screens. The genre list is refreshed on the failing paths as well, once a
// user is there.
void ShopController::updateUserWithPlaylistInfo(const rt::Value& reply)
{
    auto user = _game ? _game->getUser() : nullptr;
    if (!user)
        return;
    // Done before the id is examined, so the balance is right even if the playlist cannot be
    // identified.
    if (auto cash = integer(reply, "cash", "Purchase Playlist Error"))
        user->setCash(*cash);
    rt::Value idValue = reply.get("genreId");
    if (!idValue.isString() && !idValue.isNumber()) {
        Logger::error("cannot find purchased genre");
        refreshGenreList();
        return;
    }
    std::string id = idValue.toString();
    auto offers = _game->offers();
    std::shared_ptr<Genre> genre;
    if (offers) {
        // A copy of the map, which must be handed back with setAllGenreList for a new entry to
        // take effect. A playlist already listed keeps its existing object, and the reply is not
        // read into it.
        auto list = offers->getAllGenreList();
        if (!list.count(id)) {
            auto made = std::make_shared<Genre>();
            made->createFromObject(reply);
            list[id] = made;
            offers->setAllGenreList(list);
        }
        // Looked up again in the stored list, so that the user, the profile and the screens share
        // the object which the offers hold.
        auto found = offers->getAllGenreList().find(id);
        if (found != offers->getAllGenreList().end())
            genre = found->second;
    }
    if (genre) {
        user->addGenre(genre);
        // The own profile, when cached, lists the playlist from now on: else it would show what it
        // held at its last fetch until its cache entry grows stale.
        if (ProfileProxy* profiles = ProfileProxy::instance()) {
            auto details = profiles->getProfileDetails(_game->getUserId());
            // The lookup keeps a playlist that the profile already lists from appearing twice.
            if (details && !details->getPlaylistById(id))
                details->playlists().push_back(genre);
        }
        if (auto screens = _game->screenManager())
            screens->hasBoughtPlaylist(genre);
        // The unlock is posted just for players who are logged in to Facebook.
        if (auto facebook = _game->facebookInterface(); facebook && facebook->isLogIn())
            facebook->postOGAction(GameConfig::FB_APP_NAMESPACE, "unlock",
                rt::Value::object({{"playlist", rt::Value(genre->getOpenGraphUrl().value_or(""))}}));
    } else {
        Logger::error("cannot find purchased genre");
    }
    refreshGenreList();
}

void ShopController::askToStartChallengeWithPurchasedPlaylist(const std::string& genreId)
{
    auto screens = _game ? _game->screenManager() : nullptr;
    if (!screens)
        return;
    // Held weakly so that the popup's callback, which the screen manager may store, does not keep
    // that manager alive.
    std::weak_ptr<IScreenManager> weakScreens = screens;
    screens->showTwoButtonPopup(
        text("PURCHASE_ITEM_POPUP_TITLE"), text("PURCHASE_PLAYLIST_POPUP_BODY"),
        [weakScreens, genreId] {
            if (auto s = weakScreens.lock())
                s->removeLowPopup();
            // Sent even if the screen manager has gone; removing the popup is the one step that
            // depends on it.
            QuizController::userHasPickedAPlaylist().dispatch(genreId, std::nullopt, nullptr);
        },
        [this] { refreshGenreList(); });
}

// --- activation and the playlist list ----------------------------------------------------------------------

FuturePtr<> ShopController::setPlaylistActivation(const std::shared_ptr<Genre>& genre, bool activate)
{
    auto future = TriggerFuture<rt::Value>::create();
    auto user = _game ? _game->getUser() : nullptr;
    auto calls = _game ? _game->serverCallManager() : nullptr;
    rt::Value parameters = rt::Value::object({{"userId", rt::Value(user ? user->getUserId() : std::string())},
        {"genreId", rt::Value(genre ? genre->getId().value_or("") : std::string())}});
    // Both handlers are attached before the request goes out, so they are in place for an early
    // reply.
    future->onError([this, genre, activate](const Failure& failure) {
        auto screens = _game ? _game->screenManager() : nullptr;
        // Puts the switch back to where it was: a failed activation shows it off, a failed
        // deactivation shows it on.
        if (screens)
            screens->setPlaylistActivationState(!activate);
        std::string code = failure.toString();
        std::string body = "PURCHASE_ERROR_POPUP_BODY";
        if (code == "TooFewGenresForUser") {
            body = "ERROR_TOO_FEW_GENRES_FOR_USER";
        } else if (code == "NotEnoughtCash") {
            // Too few coins leads to the coin offer, and the return keeps the error popup from
            // appearing on top of it.
            if (screens)
                screens->showBuyCoinsPopUp(CoinPurchase::ofPlaylist(genre ? genre->getId().value_or("") : ""));
            return;
        } else if (code == "GenreAlreadyInAskedState") {
            // One server code covers both directions, so the requested state picks the text.
            body = activate ? "ERROR_GENRE_ALREADY_ACTIVATED" : "ERROR_GENRE_ALREADY_DEACTIVATED";
        } else if (code == "GenreNotAvailable") {
            body = "ERROR_GENRE_NOT_AVAILABLE";
        }
        if (screens)
            screens->showErrorPopup(text("PURCHASE_ERROR_POPUP_TITLE"), text(body));
    });
    future->onSuccess([this, genre, activate](const rt::Value& reply) {
        // The user is looked up when the reply arrives, not taken from the time of the request.
        auto user = _game ? _game->getUser() : nullptr;
        if (user) {
            if (auto cash = integer(reply, "cash", "Playlist activation"))
                user->setCash(*cash);
        }
        if (genre) {
            // The offers, the player's profile page and the user are each told of the change.
            // Leaving one out would let its view of the playlist differ from the others.
            if (auto offers = _game->offers())
                offers->updatePlaylistActivation(*genre);
            // The player's own profile page shows the switch too.
            if (auto profiles = ProfileController::instance())
                profiles->updateUserPlaylistActivation(genre);
            if (user)
                user->updatePlaylistActivation(*genre);
        }
        if (auto screens = _game->screenManager())
            screens->setPlaylistActivationState(activate);
        refreshGenreList();
        // The log reports mastery as a level worked out from the playlist's experience points;
        // without a genre these count as 0.
        std::int32_t xp = genre ? genre->getXp() : 0;
        _game->logEvent(activate ? "Playlist Enable" : "Playlist Disable",
            rt::Value::object({{"PlaylistName", rt::Value(genre ? genre->getName().value_or("") : "")},
                {"PlaylistID", rt::Value(genre ? genre->getId().value_or("") : "")},
                {"UserStarsinPlaylist", rt::Value(MasteryManager::getMasteryFromXp(xp).getLevel())}}));
    });
    if (calls) {
        if (activate)
            calls->activateGenre(parameters, ServerCallManager::futureToCallback(future));
        else
            calls->deactivateGenre(parameters, ServerCallManager::futureToCallback(future));
    }
    return future;
}

// Builds the display order of the playlists: dated ones first, newest on top, then undated ones by
// name. Creation times 0 (Rock), 300, 0 (Jazz) and 500 come out as 500, 300, Jazz, Rock. Null
// entries are left out, and without offers the screens get an empty list.
void ShopController::refreshGenreList()
{
    auto offers = _game ? _game->offers() : nullptr;
    std::vector<std::shared_ptr<Genre>> dated, undated;
    if (offers) {
        for (const auto& [id, genre] : offers->getAllGenreList()) {
            if (genre)
                (genre->createdAt >= 1 ? dated : undated).push_back(genre);
        }
    }
    // The stable sort keeps playlists of the same date in the order of the stored map, so the list
    // does not jump between refreshes.
    std::stable_sort(
        dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a->createdAt > b->createdAt; });
    std::stable_sort(undated.begin(), undated.end(), [](const auto& a, const auto& b) {
        return rt::compareUtf16(a->getName().value_or(""), b->getName().value_or("")) < 0;
    });
    dated.insert(dated.end(), undated.begin(), undated.end());
    // Listeners are told before the screens receive the new order, and the signal goes out even
    // when there is no screen manager.
    playlistsUpdated.dispatch();
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->updateGenreList(dated);
}

// --- the playlist to try, free playlists, the information page ----------------------------------------------

bool ShopController::deletePlaylistToTry()
{
    // The result tells the caller whether there was a playlist to drop, so a second call in a row
    // returns false.
    if (!playlistToTry)
        return false;
    playlistToTry = nullptr;
    return true;
}

void ShopController::showFreeTrialPopup(const std::string& genreName)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showOneButtonPopup(text("TESTING_FOR_FREE_TITLE"),
            TranslationManager::getText(
                "TESTING_FOR_FREE", rt::Value::object({{"playlistName", rt::Value(genreName)}})),
            nullptr, "");
}

// Asks the server to grant one free playlist and reports true or false through `added`, which may
// be empty. Calls made while a request is out join it and hear the same answer.
void ShopController::addFreePlaylistAvailable(std::function<void(bool)> added)
{
    const std::string key = "freePlaylist";
    // Listens for success alone. The shared future is therefore completed with false on failure,
    // too, or `added` would not be called.
    auto hear = [added](const std::shared_ptr<TriggerFuture<rt::Value>>& given) {
        if (added)
            given->onSuccess([added](const rt::Value& value) { added(value.toBoolean()); });
    };
    if (auto out = _purchasesOut.find(key); out != _purchasesOut.end() && out->second) {
        Logger::info("Free playlist", "asked for already");
        hear(out->second);
        return;
    }
    auto user = _game ? _game->getUser() : nullptr;
    auto given = TriggerFuture<rt::Value>::create();
    // Attached before sending, because sendPurchase can report a missing connection before it
    // returns.
    hear(given);
    // The baseline for a lost reply: if the player had 2, a record with 3 shows that the grant was
    // made, while 2 shows that it was not.
    const std::int32_t freeBefore = user ? user->getNumberOfFreePlaylistsAvailable() : 0;
    // A caller that waits for the answer tells the player itself when there is no playlist.
    const bool callerTells = static_cast<bool>(added);
    sendPurchase(
        key, FREE_PLAYLIST_PATH, rt::Value::object({{"userId", rt::Value(user ? user->getUserId() : std::string())}}),
        given,
        [freeBefore](const rt::Value& record) -> std::optional<rt::Value> {
            auto free = recordInteger(record, "numberOfFreePlaylistsAvailable");
            if (!free || *free <= freeBefore)
                return std::nullopt;
            return rt::Value::object({{"freePlaylists", *free}});
        },
        [this, given](const rt::Value& body) { given->complete(rt::Value(onFreePlaylistAdded(body))); },
        [this, given, callerTells](const std::string& code) {
            // A grant that was not made is shown as a connection or server error, since the
            // purchase text would speak of something the player did not buy.
            if (!callerTells)
                showLostPurchaseError(code == PURCHASE_NOT_MADE ? "IO_ERROR" : code);
            given->complete(rt::Value(false));
        });
}

// Applies the reply to a free playlist request and returns true once the count is stored and the
// shop is open. Each reply that cannot be used is logged and gives false, with no popup from here.
bool ShopController::onFreePlaylistAdded(const rt::Value& body)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->removeLoadingScreen();
    rt::Value reply = decode(body, "Error", "Wrong data sent");
    if (isEmpty(reply) || !reply.isObject()) {
        Logger::error("Purchase Error", "no body");
        return false;
    }
    if (reply.hasOwn("error")) {
        Logger::error("Error", reply.get("error").toString());
        return false;
    }
    if (!reply.hasOwn("freePlaylists")) {
        Logger::error("Error", "wrong data");
        return false;
    }
    auto user = _game->getUser();
    if (!user) {
        Logger::error("Error", "cannot get user");
        return false;
    }
    auto count = integer(reply, "freePlaylists", "Error");
    if (!count)
        return false;
    // The reply carries the new total, so it replaces the old count and is not added to it.
    user->setNumberOfFreePlaylistsAvailable(*count);
    Logger::info("Added 1 free playlist to the user");
    // The shop is opened first so that the thanks popup appears over it.
    openPlaylistShop("", true);
    if (auto screens = _game->screenManager())
        screens->showShopFreePlaylistThanksPopUp();
    return true;
}

// Opens the information page at once and asks for its content, which onPlaylistInfoReceived fills
// in later. `tracking` is either an object with details for the log or plain text naming where the
// player came from; other values give an empty ref.
void ShopController::showPlaylistInfo(
    const std::string& genreId, const rt::Value& tracking, bool showLoadingScreen, bool showOnOffButton)
{
    rt::Value info;
    if (tracking.isObject()) {
        info = tracking;
        // Read before the object is changed. A missing or empty ref becomes an empty string,
        // because the page below is given it as text.
        rt::Value ref = info.get("ref");
        info.set("playlistId", rt::Value(genreId));
        info.set("ref", ref.toBoolean() ? ref : rt::Value(std::string()));
    } else {
        info = rt::Value::object({{"ref", rt::Value(tracking.isString() ? tracking.asString() : std::string())},
            {"playlistId", rt::Value(genreId)}});
    }
    if (_game)
        _game->logEvent("Open Playlist Info", info);
    auto screens = _game ? _game->screenManager() : nullptr;
    if (screens)
        screens->showPlaylistInfo(genreId, info.get("ref").toString(), showOnOffButton);
    auto user = _game ? _game->getUser() : nullptr;
    if (auto calls = _game ? _game->serverCallManager() : nullptr)
        calls->getPlaylistInfo(user ? user->getUserId() : std::string(), genreId,
            [this](const rt::Value& body) { onPlaylistInfoReceived(body); });
    // Put up after the page, so that it covers it until the reply handler takes it away.
    if (showLoadingScreen && screens)
        screens->showLoadingScreen();
}

void ShopController::showDetailsError()
{
    if (_game)
        _game->showErrorPopup(text("OPPONENT_DETAILS_ERROR_POPUP_TITLE"), std::nullopt, nullptr, false);
}

// Completes the information page with the details from the server. An empty reply is logged
// without a popup, while an error or a missing "details" object shows the details error.
void ShopController::onPlaylistInfoReceived(const rt::Value& body)
{
    rt::Value reply = decode(body, "Playlist Details", "Wrong data sent");
    auto screens = _game ? _game->screenManager() : nullptr;
    // Taken down before the reply is judged, so that no early return leaves it up and no error
    // popup lies beneath it.
    if (screens)
        screens->removeLoadingScreen();
    if (isEmpty(reply) || !reply.isObject()) {
        Logger::error("Playlist Details", "no body");
        return;
    }
    if (reply.hasOwn("error")) {
        Logger::error("Opponent Details", reply.get("error").toString());
        showDetailsError();
        return;
    }
    if (!reply.get("details").isObject()) {
        showDetailsError();
        return;
    }
    auto genre = std::make_shared<Genre>();
    genre->createFromObject(reply.get("details"));
    auto user = _game->getUser();
    // Ownership is decided from the user's own playlists, not from the reply, and without a user
    // the playlist counts as not owned.
    genre->setIsOwned(user && user->isOwningGenreId(genre->getId().value_or("")));
    if (screens)
        screens->updatePlaylistInfoWithDetails(genre);
}

// Asks for one further page of a playlist's songs and logs the page turn. Without a user the
// request goes out with an empty user id.
void ShopController::fetchSongsForPlaylistInfo(const std::string& genreId, int pageNumber)
{
    if (!_game)
        return;
    _game->logEvent("Go to Page Playlist Info",
        rt::Value::object({{"playlistId", rt::Value(genreId)}, {"page", rt::Value(pageNumber)}}));
    auto user = _game->getUser();
    if (auto calls = _game->serverCallManager())
        calls->getNextSongsInfo(user ? user->getUserId() : std::string(), genreId, pageNumber,
            [this](const rt::Value& body) { onSongsForPlaylistInfoFetched(body); });
}

void ShopController::onSongsForPlaylistInfoFetched(const rt::Value& body)
{
    rt::Value reply = decode(body, "Playlist Details", "Wrong data sent");
    if (isEmpty(reply) || !reply.isObject()) {
        Logger::error("Playlist Details", "no body");
        return;
    }
    if (reply.hasOwn("error")) {
        Logger::error("Playlist Details", reply.get("error").toString());
        showDetailsError();
        return;
    }
    // A page that cannot be read gives none, and the error is shown while the songs already on the
    // page stay untouched.
    auto page = PlaylistSongPage::fromJson(reply, "Playlist Details");
    if (!page) {
        showDetailsError();
        return;
    }
    if (auto screens = _game->screenManager())
        screens->updatePlaylistInfoWithSongs(page->songs, page->hasReachedEnd, page->looping);
}

} // namespace brimble
