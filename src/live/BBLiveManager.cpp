/*
 * Runs the live event mode: decides from the user's flags whether it is enabled, opens its screens
 * with their controllers and shows its popups. A login leads through checkEnabled and
 * onFlagsReturned to setEnabled, which notifies listeners on a change; a logout disables the mode
 * and clears both services. Screens opened here are paired with a controller in _screenControllers
 * until the screen is destroyed. Callbacks of pending futures that need the manager hold it
 * weakly, so they neither keep it alive nor run on a destroyed one.
 */
#include "live/BBLiveManager.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/services/LoginService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConfig.h"
#include "live/controller/ChoosePowerupsScreenController.h"
#include "live/controller/EventDetailsScreenController.h"
#include "live/controller/EventListScreenController.h"
#include "live/controller/ILiveEventScreenController.h"
#include "live/controller/LeaderboardScreenController.h"
#include "live/controller/LiveEventViewController.h"
#include "live/controller/TournamentFinalScreenController.h"
#include "live/display/IChoosePowerupsScreen.h"
#include "live/display/IEventDetailsScreen.h"
#include "live/display/IEventListScreen.h"
#include "live/display/ILiveEventLeaderboardScreen.h"
#include "live/display/ITournamentFinalScreen.h"
#include "live/logic/model/LevelRewardData.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "live/logic/service/LiveEventService.h"
#include "live/logic/service/TicketService.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/UserFlagsController.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/values/Number.h"
#include "ui/PictureManager.h"
#include "ui/generic/Subscriptions.h"

namespace brimble {

namespace {

// Null while there is no game or no screen manager, so callers test the result. The pointer is
// borrowed and is fetched anew for each use.
IScreenManager* screens()
{
    auto* game = IGame::instance();
    return game && game->screenManager() ? game->screenManager().get() : nullptr;
}

std::shared_ptr<User> currentUser()
{
    auto* game = IGame::instance();
    return game ? game->getUser() : nullptr;
}

// The player's opt-in answer: true, false, or none before the player answered.
std::optional<bool> optInAnswer()
{
    auto user = currentUser();
    // A missing flag means "not answered yet", which callers must keep apart from a stored false.
    if (!user || !user->hasFlag(std::string(BBLiveManager::OPTED_IN_FLAG)))
        return std::nullopt;
    rt::Value value = user->getFlags().get(BBLiveManager::OPTED_IN_FLAG);
    // A flag of another type still counts as an answer and is converted by toBoolean.
    return value.isBoolean() ? std::optional<bool>(value.asBoolean()) : std::optional<bool>(value.toBoolean());
}

// Not an owner: init sets it and the destructor clears it.
BBLiveManager* s_current = nullptr;

} // namespace

BBLiveManager* BBLiveManager::current()
{
    return s_current;
}

BBLiveManager::BBLiveManager()
    : _liveEventService(std::make_shared<LiveEventService>())
    , _ticketService(std::make_shared<TicketService>())
{
}

BBLiveManager::~BBLiveManager()
{
    // Destroying an older manager after a newer one has run init must leave the newer one current.
    if (s_current == this)
        s_current = nullptr;
}

// Needs the manager to be owned by a shared_ptr already, because shared_from_this has no owner to
// share during construction; that is why this is not done in the constructor.
void BBLiveManager::init()
{
    s_current = this;
    auto& login = brim::LoginService::instance();
    login.loggedIn->add(Listener<brim::LoginService::MePtr>::bind(shared_from_this(), &BBLiveManager::checkEnabled));
    login.loggedOut->add(Listener<>::bind(shared_from_this(), &BBLiveManager::onLoggedOut));
    _liveEventService->init(this);
    _ticketService->init(this);
    if (auto* manager = screens())
        manager->onCurrentScreenWillChange().add(
            Listener<std::shared_ptr<rt::DisplayObject>, std::shared_ptr<rt::DisplayObject>>::bind(
                shared_from_this(), &BBLiveManager::onScreenWillChange));
}

FuturePtr<rt::Value> BBLiveManager::checkEnabled()
{
    auto* game = IGame::instance();
    auto flags = game && game->userFlagsController() ? game->userFlagsController()->getFlags()
                                                     : Future<rt::Value>::failed(Failure(rt::Value("NO_USER_FLAGS")));
    auto weak = weakSelf(this);
    // The flags pass through unchanged, but only after onFlagsReturned has updated _enabled.
    // showLiveEventsList relies on this order when it reads the field in its result handler.
    return flags->map([weak](const rt::Value& value) {
        if (auto self = weak.lock())
            self->onFlagsReturned();
        return value;
    });
}

void BBLiveManager::onFlagsReturned()
{
    auto user = currentUser();
    if (!user) {
        setEnabled(false);
        return;
    }
    // A refusal outweighs the enabling flag, but a missing answer does not: the mode is then
    // enabled, and shouldShowOptInPopup can ask the player.
    if (optInAnswer() == std::optional<bool>(false)) {
        setEnabled(false);
        return;
    }
    // The presence of the key enables the mode, whatever its value.
    setEnabled(user->hasFlag(std::string(ENABLED_FLAG)));
}

// Also false before the player has answered, so this is not the opposite of didUserOptIn.
bool BBLiveManager::didUserOptOut() const
{
    return optInAnswer() == std::optional<bool>(false);
}

bool BBLiveManager::didUserOptIn() const
{
    return optInAnswer() == std::optional<bool>(true);
}

bool BBLiveManager::shouldShowOptInPopup() const
{
    // An optional holding false still counts as present here, so a player who refused is not asked
    // again.
    return _enabled && !optInAnswer();
}

void BBLiveManager::setUserOptInChoice(bool optedIn)
{
    // Repeating the stored answer causes no write. A first answer of false does get written, since
    // an empty optional differs from one holding false.
    if (optInAnswer() == std::optional<bool>(optedIn))
        return;
    auto* game = IGame::instance();
    if (game && game->userFlagsController()) {
        auto weak = weakSelf(this);
        game->userFlagsController()
            ->setFlags(rt::Value::object({{std::string(OPTED_IN_FLAG), rt::Value(optedIn)}}))
            ->onResult([weak] {
                if (auto self = weak.lock())
                    self->onFlagsReturned();
            });
    }
    // Evaluated right away as well as after the write. The second pass notifies listeners only if
    // the outcome changed, because setEnabled ignores an equal value.
    onFlagsReturned();
}

FuturePtr<rt::Value> BBLiveManager::showOptInPopup()
{
    auto answer = showLiveEventDisclaimer();
    auto weak = weakSelf(this);
    // Agree completes the disclaimer's future and Disagree fails it, so success and error stand
    // for the player's two answers.
    answer->onSuccess([weak] {
        if (auto self = weak.lock())
            self->userOptedIn();
    });
    answer->onError([weak] {
        if (auto self = weak.lock())
            self->userOptedOut();
    });
    return answer;
}

void BBLiveManager::setEnabled(bool value)
{
    if (value == _enabled)
        return;
    // Stored before the dispatch, so a listener that asks the manager already sees the new state.
    _enabled = value;
    onEnabledChanged.dispatch();
}

void BBLiveManager::onLoggedOut()
{
    // Comes first, so listeners hear of the change while the services still hold their data.
    setEnabled(false);
    _leaderboardVisited = false;
    _ticketService->clear();
    _liveEventService->clear();
}

// Resets the profile images once the player leaves live events after seeing a leaderboard. Going
// from leaderboard to event details keeps _leaderboardVisited set, and going from there to an
// ordinary screen resets the images and clears it. A null screen fails the casts and so counts as
// an ordinary one.
void BBLiveManager::onScreenWillChange(
    const std::shared_ptr<rt::DisplayObject>& newScreen, const std::shared_ptr<rt::DisplayObject>& oldScreen)
{
    if (std::dynamic_pointer_cast<ILiveEventScreen>(newScreen)) {
        if (std::dynamic_pointer_cast<ILiveEventLeaderboardScreen>(newScreen))
            _leaderboardVisited = true;
    } else if (_leaderboardVisited && std::dynamic_pointer_cast<ILiveEventScreen>(oldScreen)) {
        PictureManager::resetProfileImages();
        _leaderboardVisited = false;
    }
}

// Pairs a screen with its controller and arranges for the pair to be dropped when the screen is
// destroyed. If the screen already had a different controller, that one is disposed of; adding the
// same pair again must not dispose of the controller still in use.
void BBLiveManager::addScreenController(
    const std::shared_ptr<ILiveEventScreen>& screen, const std::shared_ptr<ILiveEventScreenController>& controller)
{
    screen->onDestroy().addOnce(
        Listener<std::shared_ptr<ILiveEventScreen>>::bind(shared_from_this(), &BBLiveManager::removeScreenController));
    auto found = _screenControllers.find(screen);
    if (found != _screenControllers.end() && found->second != controller)
        found->second->dispose();
    _screenControllers[screen] = controller;
}

void BBLiveManager::removeScreenController(const std::shared_ptr<ILiveEventScreen>& screen)
{
    // A screen without an entry is ignored, so a repeated removal does no harm.
    auto found = _screenControllers.find(screen);
    if (found == _screenControllers.end())
        return;
    // This copy keeps the controller alive once its entry is gone. Erasing before dispose means
    // that a nested call for the same screen finds nothing and cannot dispose twice.
    auto controller = found->second;
    _screenControllers.erase(found);
    controller->dispose();
}

// Opens the list at once when the mode is enabled; otherwise it loads the flags again and decides
// by the fresh result, so a stale state does not shut the player out.
void BBLiveManager::showLiveEventsList()
{
    if (_enabled) {
        goToEventList();
        return;
    }
    auto weak = weakSelf(this);
    // onResult also runs when loading failed; _enabled is then still false unless something else
    // set it, and the attempt ends in the log.
    checkEnabled()->onResult([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->_enabled)
            self->goToEventList();
        else
            Logger::error("[LiveEvents] Tried to go to live events but user doesn't have isLiveUser flag");
    });
}

void BBLiveManager::goToEventList()
{
    // Without a manager, or when it returns no screen, no controller is made. The details,
    // powerups and leaderboard methods below follow the same pattern.
    auto* manager = screens();
    if (auto screen = manager ? manager->setupEventListScreen() : nullptr)
        addScreenController(screen, std::make_shared<EventListScreenController>(screen));
}

void BBLiveManager::showLiveEventDetails(const std::shared_ptr<LiveEvent>& event)
{
    auto* manager = screens();
    if (auto screen = manager ? manager->setupEventDetailsScreen() : nullptr)
        addScreenController(screen, std::make_shared<EventDetailsScreenController>(screen, event));
}

void BBLiveManager::showChoosePowerupsScreen(const std::shared_ptr<LiveEvent>& evt)
{
    auto* manager = screens();
    if (auto screen = manager ? manager->setupChoosePowerupsScreen() : nullptr)
        addScreenController(screen, std::make_shared<ChoosePowerupsScreenController>(screen, evt));
}

void BBLiveManager::showLeaderboardScreen(const std::shared_ptr<LiveEvent>& evt)
{
    auto* manager = screens();
    if (auto screen = manager ? manager->setupLeaderboardScreen() : nullptr)
        addScreenController(screen, std::make_shared<LeaderboardScreenController>(screen, evt));
}

// Collects the reward behind a loading screen and opens the final screen afterwards. Both outcomes
// end in collectSuccess, which also takes the loading screen away; a failure is logged and passed
// on as a null result.
void BBLiveManager::showTournamentFinalScreen(const std::shared_ptr<LiveEvent>& evt)
{
    if (auto* manager = screens())
        manager->showLoadingScreen();
    auto weak = weakSelf(this);
    _liveEventService->collectReward(evt)->onResult(
        [weak, evt](const Either<Failure, std::shared_ptr<LiveEventRewardResult>>& r) {
            auto self = weak.lock();
            if (!self)
                return;
            if (r.isLeft()) {
                Logger::error("Collect event reward failed:" + r.left().toString());
                self->collectSuccess(evt, nullptr);
            } else {
                self->collectSuccess(evt, r.right());
            }
        });
}

// rslt is null when collecting failed, and the controller receives it as it is.
void BBLiveManager::collectSuccess(
    const std::shared_ptr<LiveEvent>& evt, const std::shared_ptr<LiveEventRewardResult>& rslt)
{
    auto* manager = screens();
    if (!manager)
        return;
    manager->removeLoadingScreen();
    if (auto screen = manager->setupTournamentFinalScreen())
        addScreenController(screen, std::make_shared<TournamentFinalScreenController>(screen, evt, rslt));
}

void BBLiveManager::showBuyTicketsPopup()
{
    auto* manager = screens();
    if (!manager)
        return;
    // With a maximum of 5, a player holding 5 or more tickets gets the "full" notice and one
    // holding 4 is offered the refill. The >= matters for counts above the maximum.
    if (_ticketService->numTickets() >= _ticketService->maxRegenTickets()) {
        manager->showOneButtonPopup("Tickets full", "You already have the maximum number of tickets.", nullptr, "OK");
        return;
    }
    auto weak = weakSelf(this);
    manager
        ->showTwoButtonPopupWithFuture("Refill tickets",
            "Refill your tickets for " + rt::numberToString(_ticketService->ticketRefillCost()) + " coins?", "Yes",
            "No")
        ->onSuccess([weak] {
            if (auto self = weak.lock())
                self->onYesBuyTickets();
        });
}

void BBLiveManager::onYesBuyTickets()
{
    auto* game = IGame::instance();
    if (game)
        game->showLoadingScreen();
    // onResult takes the loading screen away after a failed refill too. The game is looked up
    // again because the one found above may be gone by then.
    _ticketService->refillTickets()->onResult([] {
        if (auto* g = IGame::instance())
            g->removeLoadingScreen();
    });
}

// Lists only amounts other than zero, and drops the heading when all four are zero. Level 5 with
// 100 coins and 2 VIP days gives "You are now level 5!", a blank line, "You've earned:", "100
// Coins" and "2 Days VIP".
std::string BBLiveManager::levelRewardText(const LevelRewardData& rwd)
{
    std::string text = "You are now level " + rt::numberToString(rwd.level) + "!\n";
    if (rwd.coins != 0 || rwd.powerUps != 0 || rwd.vipDays != 0 || rwd.tickets != 0) {
        text += "\nYou've earned:\n";
        const std::pair<std::int32_t, const char*> parts[] = {
            {rwd.coins, " Coins"}, {rwd.powerUps, " Powerups"}, {rwd.vipDays, " Days VIP"}, {rwd.tickets, " Tickets"}};
        for (const auto& [amount, unit] : parts) {
            if (amount != 0)
                text += rt::numberToString(amount) + unit + "\n";
        }
    }
    return text;
}

// The returned future completes when the button is pressed and carries no information beyond that.
// The button's callback holds its own pointer to the future, so it can complete it long after this
// method has returned.
FuturePtr<rt::Value> BBLiveManager::showLevelRewardPopup(const LevelRewardData& rwd)
{
    auto pressed = TriggerFuture<rt::Value>::create();
    if (auto* manager = screens())
        manager->showBigOneButtonPopup(
            "Level Up!", levelRewardText(rwd), [pressed] { pressed->complete(rt::Value()); }, "Awesome!");
    return pressed;
}

FuturePtr<rt::Value> BBLiveManager::showLiveEventRewardPopup(const std::shared_ptr<LiveEventRewardResult>& result)
{
    auto pressed = TriggerFuture<rt::Value>::create();
    if (auto* manager = screens())
        manager->showBigOneButtonPopup(
            "Reward", LiveEventViewController::getRewardPopupText(result.get()),
            [pressed] { pressed->complete(rt::Value()); }, "OK");
    return pressed;
}

std::string BBLiveManager::disclaimerText()
{
    return "Welcome to Brimble Tournament! In order to participate in this temporary, experimental feature, you must "
           "agree to the following disclaimer:\n\n"
           "Disclaimer: This is a temporary Brimble feature, which could be terminated at any time without notice. Any "
           "in-game data earned through or created by this feature, such as coins, may not be saved. Participants "
           "agree to not share any information about or screenshots of the feature publicly. One exception is the "
           "secret Facebook group created by Corvane. ("
        + GameConfig::LIVE_GROUP_URL
        + ")\n\n"
          "By clicking the \u2018Agree' button, you acknowledge and agree to the terms of the disclaimer above. If you "
          "click "
          "\u2018Disagree', you will be unable to access this temporary feature and will be excluded.";
}

// Agreeing completes the future; disagreeing fails it with an empty Failure. Without a screen
// manager it fails at once with NO_SCREEN_MANAGER, which lets a caller tell the cases apart.
FuturePtr<rt::Value> BBLiveManager::showLiveEventDisclaimer()
{
    auto answer = TriggerFuture<rt::Value>::create();
    auto* manager = screens();
    if (!manager) {
        answer->fail(Failure(rt::Value("NO_SCREEN_MANAGER")));
        return answer;
    }
    manager->showBigTwoButtonPopup(
        "Welcome to Tournament", disclaimerText(), [answer] { answer->complete(rt::Value()); },
        [answer] { answer->fail(Failure()); }, std::string("Agree"), std::string("Disagree"), true);
    return answer;
}

FuturePtr<rt::Value> BBLiveManager::showLiveEventRulesAndRewards()
{
    auto pressed = TriggerFuture<rt::Value>::create();
    if (auto* manager = screens())
        manager->showBigOneButtonPopup(
            "Tournament Rules",
            "Brimble Tournament Rules:Players can enter as many times as they want while the tournament is live. Ranks "
            "are based on cumulative scores during the tournament period.\n\nRewards are given when a tournament ends.",
            [pressed] { pressed->complete(rt::Value()); }, "OK");
    return pressed;
}

void BBLiveManager::showSongLoadingErrorPopup()
{
    auto* manager = screens();
    if (!manager)
        return;
    auto weak = weakSelf(this);
    // Once the popup is done, the player goes straight to the event list; goToEventList does not
    // check the flags again as showLiveEventsList may.
    manager->showErrorPopupWithFuture("Server error", "There was a problem loading the songs.", true)->onResult([weak] {
        if (auto self = weak.lock())
            self->goToEventList();
    });
}

// Does nothing when no quiz controller exists.
void BBLiveManager::usePowerup()
{
    auto* game = IGame::instance();
    if (game && game->quizController())
        game->quizController()->usePowerUp();
}

} // namespace brimble
