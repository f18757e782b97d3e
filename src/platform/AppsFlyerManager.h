#pragma once

#include <memory>
#include <string>

namespace brimble {

class AppsFlyerInterface;
class SingletonLock;
class User;

// Reports installs and sessions to the install-attribution service, with the player's id, so that
// installs and returning players are attributed to their campaigns. Made on first use; from then
// on it works through its two subscriptions: each started session sends one tracking, each change
// of the signed-in player tells the service the player's id.
class AppsFlyerManager {
public:
    // The manager, made on first use (which configures the attribution service once).
    static AppsFlyerManager& instance();
    // Whether the manager was made.
    static bool created() { return s_instance != nullptr; }

    // Only instance() can make one: the lock is known to this class's own source alone.
    explicit AppsFlyerManager(const SingletonLock& lock);
    ~AppsFlyerManager();

    void onSessionStarted();
    void onUpdateUser(const std::shared_ptr<User>& user);

    // The developer key in force ("attribution-dev-key") and the store application number.
    static const std::string& APPS_FLYER_DEV_KEY();
    static const std::string& APPLE_ID();

    const AppsFlyerInterface& attribution() const { return *_afInterface; }

    static void resetForTesting() { s_instance.reset(); }

private:
    std::unique_ptr<AppsFlyerInterface> _afInterface;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};

    static inline std::unique_ptr<AppsFlyerManager> s_instance;
};

} // namespace brimble
