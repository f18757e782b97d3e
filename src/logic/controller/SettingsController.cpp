/*
 * Opens the settings screens and carries the player's choices to where they are kept. Most setters
 * write straight to the player record. The advanced settings are applied to the record first, then
 * posted to the game server, and put back if the post fails; the location choice also goes to the
 * platform account on a path of its own. Work that needs the controller after an asynchronous
 * answer checks its life token first, while restoring the record does not depend on the
 * controller.
 */
#include "logic/controller/SettingsController.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/server/ServerRequest.h"
#include "brimsdk/services/AccountService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "core/translations/LanguageSetting.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/AdvancedSettingsData.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"

#include <array>
#include <exception>

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::SettingsController", &SettingsController::resetForTesting};

namespace {

// The four server-kept settings, each with the player-record setter it drives.
struct ServerSetting {
    // The key names the member in the incoming data. A true result from the setter is taken to
    // mean that the record changed, which decides whether anything is posted. With `negated`, the
    // record holds the opposite of the key: "shouldRemainOffline" true is stored as online status
    // shown false.
    std::string_view key;
    bool (User::*setter)(bool);
    bool (User::*getter)() const;
    bool negated;
};

const std::array<ServerSetting, 4>& serverSettings()
{
    // The table is static because pending replies keep pointers to its entries long after the call
    // that made them.
    static const std::array<ServerSetting, 4> settings {{
        {SettingsController::SHOULD_PUSH, &User::setIsPushNotifEnabled, &User::getIsPushNotifEnabled, false},
        {SettingsController::SHOULD_FILTER_CHAT, &User::setIsChatFiltered, &User::getIsChatFiltered, false},
        {SettingsController::SHOULD_SHOW_LOCATION, &User::setIsUserLocationShown, &User::getIsUserLocationShown, false},
        {SettingsController::SHOULD_REMAIN_OFFLINE, &User::setIsOnlineStatusShown, &User::getIsOnlineStatusShown, true},
    }};
    return settings;
}

// The error code of a game-server reply, or none for a reply that reports success.
std::optional<std::string> replyError(const rt::Value& reply)
{
    // The server's answer may come as JSON text or already decoded; both end up in the same
    // checks. Text that parses to something other than an object, such as "null", is reported like
    // text that does not parse.
    rt::Value decoded = reply;
    if (reply.isString()) {
        try {
            decoded = rt::JSON::parse(reply.asString());
        } catch (const std::exception&) {
            return std::string("Couldn't parse JSON data.");
        }
    }
    if (!decoded.isObject())
        return std::string("Couldn't parse JSON data.");
    rt::Value error = decoded.get("error");
    // The value decides, not the presence of the member: {"error": "X"} gives "X", while {} and
    // {"error": null} count as success.
    if (error.toBoolean())
        return error.toString();
    return std::nullopt;
}

std::string text(std::string_view key)
{
    IGame* game = IGame::instance();
    // Without a game the key itself stands in for the translation.
    return game ? game->getText(std::string(key)) : std::string(key);
}

} // namespace

SettingsController::SettingsController()
{
    s_instance = this;
}

SettingsController::~SettingsController()
{
    // An older controller destroyed after a newer one was built must not clear the newer one's
    // registration.
    if (s_instance == this)
        s_instance = nullptr;
}

// Common path for opening screens. The event is logged even if there is no screen manager to open
// anything, and an empty name logs nothing. The callable runs before this returns, so callers may
// capture their locals by reference.
void SettingsController::show(std::string_view event, const std::function<void(IScreenManager&)>& call)
{
    IGame* game = IGame::instance();
    if (!game)
        return;
    if (!event.empty())
        game->logEvent(std::string(event), rt::Value::null());
    if (const auto& screens = game->screenManager())
        call(*screens);
}

void SettingsController::showSettingsScreen()
{
    show("Open Settings", [](IScreenManager& screens) { screens.showSettingsScreen(); });
}

void SettingsController::showLegalTermsScreen()
{
    show("Open Legal", [](IScreenManager& screens) { screens.showLegalTermsScreen(); });
}

void SettingsController::showSelectLocaleScreen()
{
    // The empty event name opens the screen without logging.
    show({}, [](IScreenManager& screens) { screens.showSelectLocaleScreen(); });
}

void SettingsController::showSelectPlaylistRegionScreen()
{
    show({}, [](IScreenManager& screens) { screens.showPlaylistRegionScreen(); });
}

void SettingsController::showEmailUsernameInputScreen()
{
    show({}, [](IScreenManager& screens) { screens.showEmailUsernameInputScreen(); });
}

void SettingsController::showInterstitials()
{
    show({}, [](IScreenManager& screens) { screens.showInterstitials(); });
}

// Picks between two account screens, and opens neither without a platform user and profile.
void SettingsController::showAccountSettingsScreen()
{
    auto platformUser = me();
    if (!platformUser || !platformUser->profile()) {
        Logger::error("Couldn't open account settings screen because Brim.me or Brim.me.profile is null");
        return;
    }
    auto player = user();
    std::optional<std::string> facebookId = platformUser->profile()->facebookID();
    brim::BrimANEManager* anes = brim::BrimSdkContext::anesOrNull();
    bool facebookSession = anes && anes->facebook() && anes->facebook()->isLogIn();
    // The Facebook version needs both a Facebook id in the profile and an open Facebook session;
    // an id left from an earlier log-in is not enough.
    bool social = facebookId && !facebookId->empty() && facebookSession;
    show("Open Profile", [&](IScreenManager& screens) {
        if (social)
            screens.showAccountSettingsFBScreen(player);
        else
            screens.showAccountSettingsScreen(player);
    });
}

void SettingsController::showAdvancedSettings()
{
    auto player = user();
    IGame* game = IGame::instance();
    if (!player || !game)
        return;
    auto data = std::make_shared<AdvancedSettingsData>(*player);
    // These three switches depend on the log-in state and the game's constants rather than on the
    // player's choices, so they are set after the data is built from the record.
    data->activateFacebookSettings(game->isFacebookLoggedIn());
    data->activateChatSettings(GameConstants::isChatActivated);
    data->activateUserLocationSettings(GameConstants::showLocationDuringLoading);
    if (const auto& screens = game->screenManager())
        screens->showAdvancedSettings(data);
    game->logEvent("Open Advance Settings", rt::Value::null());
}

void SettingsController::saveSoundsFX(bool value)
{
    auto player = user();
    if (!player)
        return;
    // The record is changed before it is stored locally and handed to the session, so both steps
    // work with the new value.
    player->setSoundsFX(value);
    player->storeLocally();
    IGame* game = IGame::instance();
    if (game && game->session())
        game->session()->setUser(player);
}

bool SettingsController::getShouldShowOpponentAnswer()
{
    auto player = user();
    return player ? player->getIsOpponentAnswerShown() : true;
}

void SettingsController::setShouldShowOpponentAnswer(bool value)
{
    if (auto player = user())
        player->setIsOpponentAnswerShown(value);
}

void SettingsController::setShouldPostOGAction(bool value)
{
    if (auto player = user())
        player->setShouldPostOGAction(value);
}

void SettingsController::saveDontShowChatConfirmationPowerUpAgain(bool value)
{
    // Remembered outside the player record, so the choice holds even when there is no player. The
    // record's flag has the opposite sense: "don't show again" true becomes "show" false.
    s_dontShowPowerUpConfirmation = value;
    if (auto player = user())
        player->setShowChatConfirmationPowerUp(!value);
}

void SettingsController::setShouldEnableLocalDiscovery(bool value)
{
    auto player = user();
    if (!player)
        return;
    // The choice is recorded first and stays recorded even when discovery cannot be started or
    // stopped now.
    player->setIsLocalDiscoveryEnabled(value);
    IGame* game = IGame::instance();
    ILocalDiscovery* discovery = game ? game->localDiscoveryManager().get() : nullptr;
    if (!discovery)
        return;
    // Stopping needs nothing more, while starting also requires device support and a platform
    // user, whose id is passed along.
    if (!value) {
        discovery->stopAssistant();
        return;
    }
    auto platformUser = me();
    if (discovery->isSupported() && platformUser)
        discovery->startAssistant("brimdiscovery", platformUser->id());
}

// Applies the settings to the record at once, without waiting for the server, so the record shows
// the new values while the post is pending. The callback may run before this method returns, when
// nothing is posted or no server manager exists.
void SettingsController::setShouldSaveAdvanceSettingsOnServer(rt::Value data, SettingsSaved onSettingsSaved)
{
    auto player = user();
    IGame* game = IGame::instance();
    // Nothing is applied in this case, yet the callback reports true, since no post has failed.
    if (!player || !game || !data.isObject()) {
        if (onSettingsSaved)
            onSettingsSaved(rt::Value::null(), true);
        return;
    }

    // What each present key held before, to put back should the server not take the change.
    std::vector<std::pair<const ServerSetting*, bool>> previous;
    bool changed = false;
    for (const ServerSetting& setting : serverSettings()) {
        if (!data.hasOwn(setting.key))
            continue;
        bool value = data.get(setting.key).toBoolean();
        bool recordValue = setting.negated ? !value : value;
        // The old value must be read before the setter overwrites it. With online status shown,
        // {"shouldRemainOffline": true} saves true here, then calls the setter with false; a
        // failed post calls it again with true.
        previous.emplace_back(&setting, (player.get()->*setting.getter)());
        if ((player.get()->*setting.setter)(recordValue))
            changed = true;
    }

    if (changed) {
        data.set("userId", player->getUserId());
        game->showLoadingScreen();
        // A weak pointer keeps a pending post from prolonging the record's life. If the record is
        // gone when the answer comes, there is nothing to restore.
        std::weak_ptr<User> weakPlayer = player;
        auto restore = [weakPlayer, previous] {
            if (auto record = weakPlayer.lock()) {
                for (const auto& [setting, before] : previous)
                    (record.get()->*setting->setter)(before);
            }
        };
        std::weak_ptr<int> alive = _alive;
        // A delivered answer can still carry an error, so the body is examined before the change
        // counts as saved. The restore and the callback run even after the controller is gone;
        // only the error handling, a member call, needs it alive.
        auto onReply = [this, alive, restore, onSettingsSaved](const rt::Value& reply) {
            std::optional<std::string> error = replyError(reply);
            if (error) {
                restore();
                if (!alive.expired())
                    handleGenericError(*error);
            }
            if (onSettingsSaved)
                onSettingsSaved(reply, !error);
        };
        auto onFailure = [restore, onSettingsSaved](const rt::Value& failure) {
            restore();
            if (onSettingsSaved)
                onSettingsSaved(failure, false);
        };
        // A missing server manager is treated as a failed post: the record goes back and the
        // callback receives null and false.
        if (const auto& server = game->serverCallManager())
            server->setAdvancedSettings(data, onReply, onFailure);
        else
            onFailure(rt::Value::null());
    } else if (onSettingsSaved) {
        onSettingsSaved(rt::Value::null(), true);
    }

    // This step compares with the platform account, not the player record, so it can send an
    // update even when nothing changed above. It does not wait for the game server's answer, and
    // restoring the record does not undo it.
    if (data.hasOwn(SHOULD_SHOW_LOCATION)) {
        bool showLocation = data.get(SHOULD_SHOW_LOCATION).toBoolean();
        auto platformUser = me();
        if (!platformUser || !platformUser->account())
            Logger::error("Couldn't compare the location setting", "no platform account");
        else if (showLocation != platformUser->account()->showLocation())
            saveGrandwellAccountSetting(
                rt::Value::object({{"privacySettings", rt::Value::object({{"showLocation", showLocation}})}}));
    }
}

void SettingsController::saveGrandwellAccountSetting(rt::Value settingObj)
{
    // Once the platform has accepted the change, the same settings go to the account service with
    // the user's id added. The user is looked up again at that point because the sign-in may have
    // ended while the request was under way.
    brim::ServerRequest::sdkCall("/user/account/update", settingObj, "POST")->onSuccess([settingObj] {
        auto platformUser = me();
        if (!platformUser)
            return;
        settingObj.set("userId", platformUser->id());
        brim::Brim::accountService().processAccountData(settingObj, false);
    });
}

// Shows the loading screen until the platform answers, then reports the outcome in a popup.
void SettingsController::updatePassword(const std::string& password, std::function<void()> onSuccess)
{
    IGame* game = IGame::instance();
    if (!game)
        return;
    game->showLoadingScreen();
    FuturePtr<rt::Value> update;
    // An exception thrown by the call itself becomes a failed future, so the handler below also
    // covers that case and removes the loading screen.
    try {
        update = brim::Brim::accountService().updatePassword(password);
    } catch (const std::exception& error) {
        update = Future<rt::Value>::failed(Failure(rt::Value(std::string(error.what()))));
    }
    std::weak_ptr<int> alive = _alive;
    update->onResult([this, alive, onSuccess](const Either<Failure, rt::Value>& result) {
        // The game is looked up afresh because the answer comes later. Without it or the
        // controller, the result is dropped and `onSuccess` does not run.
        IGame* game = IGame::instance();
        if (!game || alive.expired())
            return;
        game->removeLoadingScreen();
        const auto& screens = game->screenManager();
        // `onSuccess` is tied to the confirmation popup's callback, not to the arrival of the
        // answer, so without a screen manager it is not called.
        if (result.isRight()) {
            if (screens)
                screens->showOneButtonPopup(
                    text("PWD_UPDATED_POPUP_TITLE"), text("PWD_UPDATED_POPUP_BODY"),
                    [onSuccess] {
                        if (onSuccess)
                            onSuccess();
                    },
                    // The box draws no label of its own: an empty one would leave the button blank.
                    text("OK_BTN"), false, false);
            return;
        }
        std::string code = result.left().toString();
        // The generic handler has first say; a true result means it dealt with the code, and a
        // second popup would be one too many. The codes left over get the verified-email message
        // or a general one.
        if (handleGenericError(code) || !screens)
            return;
        if (code == "REQUIRE_VERIFIED_EMAIL")
            screens->showErrorPopup(text("VERIFY_EMAIL_TO_CHANGE_PWD_ERROR_POPUP_TITLE"),
                text("VERIFY_EMAIL_TO_CHANGE_PWD_ERROR_POPUP_BODY"));
        else
            screens->showErrorPopup(text("UPDATE_ERROR_POPUP_TITLE"), text("TRY_AGAIN_LATER_ERROR_POPUP_BODY"));
    });
}

std::shared_ptr<User> SettingsController::user()
{
    IGame* game = IGame::instance();
    return game ? game->getUser() : nullptr;
}

std::shared_ptr<brim::BrimMe> SettingsController::me()
{
    // Fetching the platform user can throw, and turning that into null gives callers a single case
    // to test.
    try {
        return brim::Brim::me();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void SettingsController::resetForTesting()
{
    // Clears the static state that outlives a controller: the language setting and the remembered
    // power-up choice, which returns to "never given" rather than to false.
    LanguageSetting::resetForTesting();
    s_dontShowPowerUpConfirmation.reset();
}

} // namespace brimble
