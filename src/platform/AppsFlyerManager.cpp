/*
 * Connects the game's session and player events to the attribution interface. The first instance()
 * call builds the manager, which subscribes to both sources and then hands over the developer key
 * and application id. After that, events drive it: a player update stores the id and a session
 * start sends a tracking. The key is read once, during construction, so configuration has to be in
 * place before the first call.
 */
#include "platform/AppsFlyerManager.h"

#include "core/settings/GameConfig.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "platform/native/AppsFlyerInterface.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

// An empty pass for the constructor, which has to be public because std::make_unique calls it.
class SingletonLock { };

AppsFlyerManager& AppsFlyerManager::instance()
{
    if (!s_instance)
        s_instance = std::make_unique<AppsFlyerManager>(SingletonLock {});
    // A function-local static, so registration happens once even if the manager is reset and made
    // again.
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::AppsFlyerManager", &AppsFlyerManager::resetForTesting};
    return *s_instance;
}

AppsFlyerManager::AppsFlyerManager(const SingletonLock&)
    : _afInterface(std::make_unique<AppsFlyerInterface>())
{
    // The subscriptions are not removed when the manager goes. They hold this weak token, which
    // expires with _alive, so a late event doesn't touch a destroyed manager.
    std::weak_ptr<bool> alive = _alive;
    // A source that doesn't exist yet is skipped and not tried again, so both should be created
    // before the first instance() call.
    if (SessionController* session = SessionController::instance())
        session->sessionStarted()->add([this, alive] {
            if (alive.lock())
                onSessionStarted();
        });
    if (SessionProxy* proxy = SessionProxy::instance())
        proxy->addListener(SessionProxy::onUpdateUser, [this, alive](const std::shared_ptr<User>& user) {
            if (alive.lock())
                onUpdateUser(user);
        });
    _afInterface->setDeveloperKey(APPS_FLYER_DEV_KEY(), APPLE_ID());
}

// Defined here, where AppsFlyerInterface is a complete type; the header just declares it, and
// unique_ptr needs the full type to delete it.
AppsFlyerManager::~AppsFlyerManager() = default;

const std::string& AppsFlyerManager::APPS_FLYER_DEV_KEY()
{
    return GameConfig::serviceKeys().APPS_FLYER_DEV_KEY;
}

const std::string& AppsFlyerManager::APPLE_ID()
{
    return GameConfig::APPS_FLYER_APPLE_ID;
}

void AppsFlyerManager::onSessionStarted()
{
    _afInterface->sendTracking();
}

void AppsFlyerManager::onUpdateUser(const std::shared_ptr<User>& user)
{
    // A null user is passed over without a call to the interface.
    if (user)
        _afInterface->setAppUserId(user->getUserId());
}

} // namespace brimble
