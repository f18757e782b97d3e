/*
 * Lets the player pick paid extras for a live round and then requests the round with them. Picks
 * are only reserved here: the balances on the view go down while the user's own balances stay
 * untouched, and the picked ids travel with the quiz request. Pressing play checks that the event
 * is open, shows the loading screen and asks the live service for a quiz on a random playlist. The
 * reply either starts the round or brings an error popup leading back to the event list.
 */
#include "live/controller/ChoosePowerupsScreenController.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "live/BBLiveManager.h"
#include "live/controller/LiveServices.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventPlaylist.h"
#include "live/logic/service/LiveEventService.h"
#include "logic/User.h"
#include "logic/controller/ShopController.h"

namespace brimble {

namespace {
// Null when there is no game or the game has no user; callers check for both through this one
// result.
std::shared_ptr<User> player()
{
    auto* game = IGame::instance();
    return game ? game->getUser() : nullptr;
}
} // namespace

ChoosePowerupsScreenController::ChoosePowerupsScreenController(
    std::shared_ptr<IChoosePowerupsScreen> vu, const std::shared_ptr<LiveEvent>& evt)
    : _view(std::move(vu))
    , _event(evt)
{
    // Without a view nothing is subscribed, so the click handlers never run and may use _view
    // unchecked.
    if (!_view)
        return;
    if (auto* service = LiveServices::liveEvents())
        _view->setShopItems(service->getPregamePowerups());
    _subscriptions.connect(_view->buyPowerupClicked(), [this](const std::string& id) { onPowerupClicked(id); });
    _subscriptions.connect(_view->playClicked(), [this] { onPlayButtonClicked(); });
    // Working copies for display, lowered with each pick.
    if (auto user = player()) {
        _tempCoinBalance = user->cash();
        _tempPowerupBalance = user->powerups();
    }
    _view->setCoinBalance(_tempCoinBalance);
    _view->setPowerupBalance(_tempPowerupBalance);
    _subscriptions.connect(_view->morePowerupsClicked(), [] {
        if (auto* shop = ShopController::instance())
            shop->openPowerupShop();
    });
    _subscriptions.connect(_view->moreCoinsClicked(), [] {
        if (auto* shop = ShopController::instance())
            shop->openCashShop();
    });
}

ChoosePowerupsScreenController::~ChoosePowerupsScreenController()
{
    dispose();
}

void ChoosePowerupsScreenController::onPowerupClicked(const std::string& pupid)
{
    auto* service = LiveServices::liveEvents();
    auto mod = service ? service->getPregamePowerup(pupid) : std::nullopt;
    // A missing service also ends up here, because mod is then empty. Past this point service is
    // known to be non-null, which the loop over earlier picks relies on.
    if (!mod) {
        Logger::warn("no powerup with id of " + pupid);
        return;
    }
    const bool powerups = mod->resource() == LiveQuizMod::RESOURCE_POWERUPS;
    if (!powerups && mod->resource() != LiveQuizMod::RESOURCE_COINS)
        return;
    // A second click on a picked item does nothing: it is neither charged twice nor unpicked.
    if (_selectedPowerups.count(pupid))
        return;
    auto user = player();
    // A pick is paid from what the picks before it in the same resource leave of the balance, so
    // that the balance shown never goes below zero.
    std::int32_t picked = 0;
    // With 3 powerups and earlier picks costing 1 and 1, picked is 2 and 1 is left, so a further
    // item costing 2 is refused. Picks paid in coins do not count against powerups, nor the other
    // way round.
    for (const auto& id : _selectedPowerups) {
        auto other = service->getPregamePowerup(id);
        if (other && other->resource() == mod->resource())
            picked += other->cost();
    }
    // Read from the user at each click, not from the working copies. Without a user it is 0, so
    // anything with a cost above zero is refused.
    const std::int32_t balance = user ? (powerups ? user->powerups() : user->cash()) : 0;
    if (balance - picked >= mod->cost()) {
        _selectedPowerups.insert(pupid);
        if (powerups) {
            _tempPowerupBalance -= mod->cost();
            _view->setPowerupBalance(_tempPowerupBalance);
        } else {
            _tempCoinBalance -= mod->cost();
            _view->setCoinBalance(_tempCoinBalance);
        }
        _view->setItemBought(pupid);
    } else if (auto* popups = LiveServices::screens()) {
        if (powerups)
            popups->showOneButtonPopup(
                "Not enough powerups", "You don't have enough powerups to use this item", nullptr, "OK", false);
        else
            popups->showOneButtonPopup(
                "Not enough coins", "You don't have enough coins to use this item", nullptr, "OK", false);
    }
}

void ChoosePowerupsScreenController::onPlayButtonClicked()
{
    if (!_event)
        return;
    auto* popups = LiveServices::screens();
    // The event's state is read again at the press, since it may have ended while the player was
    // choosing. In both refusals the OK button leads to the event list.
    if (_event->isEnded()) {
        if (popups)
            popups->showOneButtonPopup(
                "Event closed", "This event is closed.", LiveServices::showLiveEventsList, "OK", true);
        return;
    }
    if (_event->getState() == LiveEvent::STATE_FUTURE) {
        if (popups)
            popups->showOneButtonPopup(
                "Not open yet", "This event is not open yet.", LiveServices::showLiveEventsList, "OK", true);
        return;
    }
    auto playlist = _event->getRandomPlaylist();
    auto* service = LiveServices::liveEvents();
    if (!playlist || !service) {
        Logger::warn("Couldn't get random playlist");
        return;
    }
    if (popups)
        popups->showLoadingScreen();
    // The reply can arrive after this controller is gone. The callback holds this token and
    // touches this only while the token has not expired.
    auto alive = _subscriptions.lifetime();
    service->getQuiz(_event, playlist->id(), getSelectedPowerups())
        ->onResult([this, alive](const Either<Failure, std::shared_ptr<LiveEventQuiz>>& r) {
            if (!alive.expired()) {
                if (r.isLeft())
                    getQuizFailed(r.left());
                else
                    getQuizSucceeded(r.right());
            }
            // Runs for success, failure and a vanished controller alike, and uses no member;
            // inside the check above, leaving the screen early would keep the loading screen up.
            if (auto* manager = LiveServices::screens())
                manager->removeLoadingScreen();
        });
}

// Reached only while the controller is alive, so _event is still valid. The loading screen taken
// down here is the game's; the screen manager's is removed by the callback afterwards.
void ChoosePowerupsScreenController::getQuizSucceeded(const std::shared_ptr<LiveEventQuiz>& q)
{
    if (auto* game = IGame::instance())
        game->removeLoadingScreen();
    if (auto* popups = LiveServices::screens())
        popups->startLiveEventQuiz(_event, q);
}

void ChoosePowerupsScreenController::getQuizFailed(const Failure& e)
{
    if (auto* game = IGame::instance())
        game->removeLoadingScreen();
    if (auto* popups = LiveServices::screens())
        popups->showOneButtonPopup(
            "Error", "Couldn't get quiz from server: " + e.toString(), LiveServices::showLiveEventsList, "OK", false);
}

// Ends the view subscriptions, whose handlers hold a raw this. The destructor calls it too, for a
// controller dropped without an explicit dispose().
void ChoosePowerupsScreenController::dispose()
{
    _subscriptions.release();
}

} // namespace brimble
