#pragma once

// Stand-in of the session controller, kept to the operations the start-up calls.

#include "async/Future.h"
#include "async/Signal.h"
#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

namespace brimble {

class SessionController : public AbstractController, public SingleInstance<SessionController> {
public:
    SessionController() = default;

    // Starts the player's session with the platform's client initialisation; the future completes
    // once it is done.
    FuturePtr<rt::Value> startSession();
    // Refreshes the session; nothing to refresh yet, so it completes at once.
    FuturePtr<rt::Value> refreshSession(bool force = false);
    // Shows the weekly-reset or daily-spin event when the player's data call for it.
    void displaySpecialEventIfNecessary() { ++_specialEventChecks; }
    void fetchDisplayedFriends(bool forceRefresh) { displayedFriendsFetches.push_back(forceRefresh); }
    // Logs the player out (the authentication-error popup's button).
    void logout();
    // Fetches the platform users of the ids that are not cached yet, then calls the callback
    // whatever the outcome (at once when none is missing).
    void refreshBrimInfo(const rt::Value& grandoIds, std::function<void()> callback);
    // The game server token of the current player record; none when no record is loaded.
    std::optional<std::string> getServerToken() const;

    int sessionStarts() const { return _sessionStarts; }
    // The player is on a temporary account without a validated e-mail; set by tests here.
    bool isCurrentUserDummy() const { return currentUserDummy; }
    bool currentUserDummy {false};
    // Dispatched each time the player's session has started.
    const std::shared_ptr<Signal<>>& sessionStarted() const { return _sessionStarted; }
    // The force flags refreshSession was asked with, oldest first.
    std::vector<bool> refreshes;
    std::vector<bool> displayedFriendsFetches;
    int specialEventChecks() const { return _specialEventChecks; }

    int lastGetUserDataCallTimestamp {0};

    // The platform picture address of a player the session knows (empty: none known).
    std::string getGrandoPictureUrl(const std::string& grandoId) const
    {
        auto found = grandoPictureUrls.find(grandoId);
        return found == grandoPictureUrls.end() ? std::string() : found->second;
    }
    std::map<std::string, std::string> grandoPictureUrls;

private:
    int _sessionStarts {0};
    std::shared_ptr<Signal<>> _sessionStarted {std::make_shared<Signal<>>()};
    int _specialEventChecks {0};
};

} // namespace brimble
