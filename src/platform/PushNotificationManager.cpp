/*
 * Connects the push extension to the game: permission flags and token go to the storage manager,
 * and opened notifications become deep links. The constructor subscribes to the extension's
 * events, which lead to onPushNotificationToken or onNotificationReceived. Registration, badges
 * and local notifications go the other way, from the game to the extension. Storage, analytics and
 * deep links are reached through the current game at each use, and without a game those steps are
 * skipped.
 */
#include "platform/PushNotificationManager.h"

#include "brimsdk/anes/IStorageManager.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConfig.h"
#include "logic/controller/DeepLinkingController.h"
#include "platform/native/PushNotification.h"
#include "platform/native/PushNotificationEvent.h"
#include "platform/native/halves/MacAddressUID.h"
#include "runtime/json/JSON.h"

namespace brimble {

namespace {

// Looked up at each use and not kept, because the game may not exist yet; callers must handle
// null.
brim::IStorageManager* storage()
{
    IGame* game = IGame::instance();
    return game ? game->storageManager().get() : nullptr;
}

// The key's presence is the flag; the stored text is not read. Without storage the answer is
// false.
bool flagSet(std::string_view key)
{
    brim::IStorageManager* s = storage();
    return s && s->exists(key);
}

void setFlag(std::string_view key, bool value)
{
    // The flags are only ever set.
    if (brim::IStorageManager* s = storage(); s && value)
        s->storeText(key, std::string("OK"));
}

void logEvent(const std::string& name)
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, rt::Value::null());
}

// Does nothing when there is no game or it has no deep-linking controller; the link is not kept
// for later.
void openDeepLink(std::string path)
{
    IGame* game = IGame::instance();
    if (game && game->deepLinkingController())
        game->deepLinkingController()->setPath(std::move(path));
}

} // namespace

PushNotificationManager::PushNotificationManager()
{
    PushNotification& extension = PushNotification::getInstance();
    // Each listener holds this weak pointer beside `this` and locks it first, so that an event
    // arriving after the manager is gone is ignored.
    std::weak_ptr<bool> alive = _alive;
    extension.addEventListener(
        PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT, [this, alive](PushNotificationEvent& event) {
            if (alive.lock())
                onPushNotificationToken(event);
        });
    extension.addEventListener(PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT,
        [this, alive](PushNotificationEvent& event) {
            if (alive.lock())
                onNotificationReceived(true, event);
        });
    extension.addEventListener(PushNotificationEvent::APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION_EVENT,
        [this, alive](PushNotificationEvent& event) {
            if (alive.lock())
                onNotificationReceived(false, event);
        });
    // A notification that started the application is treated like one that brought it to the
    // front: as background, so it may open a deep link.
    extension.addListenerForStarterNotifications([this, alive](PushNotificationEvent& event) {
        if (alive.lock())
            onNotificationReceived(false, event);
    });
}

PushNotificationManager::~PushNotificationManager() = default;

bool PushNotificationManager::hasAskedPushNotificationPermission()
{
    return flagSet(HAS_ASKED_PUSH_NOTIFICATION_PERMISSION_STORAGE_KEY);
}

void PushNotificationManager::setHasAskedPushNotificationPermission(bool value)
{
    setFlag(HAS_ASKED_PUSH_NOTIFICATION_PERMISSION_STORAGE_KEY, value);
}

bool PushNotificationManager::hasAcceptedPushNotificationPermission()
{
    return flagSet(HAS_ACCEPTED_PUSH_NOTIFICATION_PERMISSION_STORAGE_KEY);
}

void PushNotificationManager::setHasAcceptedPushNotificationPermission(bool value)
{
    setFlag(HAS_ACCEPTED_PUSH_NOTIFICATION_PERMISSION_STORAGE_KEY, value);
}

// Gives nullopt when there is no storage or no token has been stored yet.
std::optional<std::string> PushNotificationManager::token()
{
    brim::IStorageManager* s = storage();
    if (!s || !s->exists(PUSH_NOTIFICATION_TOKEN_STORAGE_KEY))
        return std::nullopt;
    return s->loadText(PUSH_NOTIFICATION_TOKEN_STORAGE_KEY);
}

void PushNotificationManager::registerForPushNotifications()
{
    // The stored flag limits the analytics event to the first request; the registration below
    // still runs at each call.
    if (!hasAskedPushNotificationPermission()) {
        logEvent("Push notifications requested");
        setHasAskedPushNotificationPermission(true);
    }
    PushNotification::getInstance().registerForPushNotification(GameConfig::PUSH_SENDER_ID);
}

void PushNotificationManager::setBadgeNumberValue(int value)
{
    PushNotification::getInstance().setBadgeNumberValue(value);
}

void PushNotificationManager::sendLocalNotification(
    const std::string& message, std::int64_t timestamp, int recurrenceType, int notificationId)
{
    Logger::info("PushNotificationManager",
        "Schedule local notification " + std::to_string(notificationId) + " at timestamp " + std::to_string(timestamp)
            + " with recurrence type " + std::to_string(recurrenceType) + " and message: " + message);
    // TITLE is the same for each local notification; the id is what cancelLocalNotification later
    // uses to take this one back.
    PushNotification::getInstance().sendLocalNotification(
        message, timestamp, std::string(TITLE), recurrenceType, notificationId);
}

void PushNotificationManager::cancelLocalNotification(int notificationId)
{
    Logger::info("Cancel local notification " + std::to_string(notificationId));
    PushNotification::getInstance().cancelLocalNotification(notificationId);
}

void PushNotificationManager::onPushNotificationToken(PushNotificationEvent& event)
{
    // A token arrives only with permission given, so its first arrival marks the acceptance. Later
    // tokens skip the event but still replace the stored one.
    if (!hasAcceptedPushNotificationPermission()) {
        logEvent("Push notifications accepted");
        setHasAcceptedPushNotificationPermission(true);
    }
    // An event without a token continues as the empty text, which is stored like any other.
    const std::string token = event.token.value_or("");
    // The token addresses this device: the log names it by fingerprint only.
    Logger::info("PushNotificationManager", "Received push token: " + native::MacAddressUID::fingerprint(token));
    if (brim::IStorageManager* s = storage())
        s->storeText(PUSH_NOTIFICATION_TOKEN_STORAGE_KEY, token);
}

void PushNotificationManager::onNotificationReceived(bool inForeground, PushNotificationEvent& event)
{
    const rt::Value& parameters = event.parameters;
    Logger::info("PushNotificationManager",
        std::string("Received push notification in ") + (inForeground ? "foreground" : "background")
            + " with params: " + (parameters.isNull() ? std::string("null") : rt::JSON::stringify(parameters)));
    // In the foreground the notification is only logged, so a player in the middle of something is
    // not moved to another screen.
    if (parameters.isNullish() || inForeground)
        return;
    // An explicit path wins: the challenge fields below are not looked at when it is present.
    if (parameters.hasOwn("path")) {
        openDeepLink(parameters.get("path").toString());
        return;
    }
    // rfind with position 0 tests for a prefix: "app.challenge.new" matches, "my.app.challenge"
    // does not. With sender 42 the link becomes "/challenge/42"; without a sender nothing opens.
    if (parameters.hasOwn("type") && parameters.get("type").toString().rfind("app.challenge", 0) == 0
        && parameters.hasOwn("sender"))
        openDeepLink("/challenge/" + parameters.get("sender").toString());
}

} // namespace brimble
