#pragma once

// The signed-in player's session against both servers: the start chain (platform client init, the
// game record, the payload's fan-out, the after-start steps), the throttled refresh, the
// authentication attributes of the session's game server calls, the social-network account and
// permissions, the special events of the challenge list, the logout entry points, the platform
// records of other players and the friends lists.

#include "async/Future.h"
#include "async/Signal.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brim {
class BrimMe;
class BrimUser;
} // namespace brim

namespace brimble {

class ServerCallManager;

class SessionController : public AbstractController, public SingleInstance<SessionController> {
public:
    using Callback = std::function<void()>;
    using FriendsCallback = std::function<void(const rt::Value&)>;

    static constexpr int SESSION_REFRESH_TIME_INTERVAL = 60000;
    static constexpr const char* NEW_TRIAL_ACCOUNT_FLAG = "NewTrialAccount";
    static constexpr const char* WEEKLY_RESET_SHOULD_SHOW_FLAG = "weeklyResetShouldShow";
    // The start or refresh failed because the payload had no player record or no challenge list;
    // its report and popup are already shown, so the generic error mapping ignores the code.
    static constexpr const char* PAYLOAD_INCOMPLETE_ERROR = "PAYLOAD_INCOMPLETE";

    SessionController();
    ~SessionController() override;

    // Full session start; the future holds the game server's payload.
    FuturePtr<rt::Value> startSession();
    // Refreshes the session at most every SESSION_REFRESH_TIME_INTERVAL ms, unless forced. Forced
    // before any start has succeeded, it starts the session again (startAgain).
    FuturePtr<rt::Value> refreshSession(bool force = false);
    void updateSessionLastRefresh();
    void onMeUpdated(const std::shared_ptr<brim::BrimMe>& me);
    void refreshPlaylistDataForTryForFreeBadge();
    FuturePtr<rt::Value> fetchOrCreateBrimbleUserData();
    FuturePtr<rt::Value> fetchBrimbleUserData();
    // Hands each member of the payload to its owner; returns the payload itself.
    rt::Value processBrimbleUserData(const rt::Value& data);
    int getFlickoryPendingGames() const;
    void fetchFlickoryPendingGames();
    // Shows what is due on the challenge list: weekly summary, daily spin or in-game message.
    void displaySpecialEventIfNecessary();
    bool isCurrentUserDummy() const;
    // The game server token of the current player record; none when no record is loaded.
    std::optional<std::string> getServerToken() const;
    rt::Value addsGenericAttributesForAuthentication(rt::Value postData);
    void addGrandwellVIPForServerCall(rt::Value& data);
    void doDailyTracking();

    // Social-network account and permissions.
    FuturePtr<rt::Value> signupWithFacebook();
    FuturePtr<rt::Value> loginWithFacebook(const std::optional<std::string>& emailToPair = std::nullopt);
    bool handleSignupWithFacebookError(const std::string& error);
    FuturePtr<rt::Value> fetchFacebookUserInfo();
    // The permission checks the screenshot upload makes; a test of the upload puts its own behind them.
    virtual bool hasFacebookPublishPermissions();
    virtual bool hasFacebookPhotoPermissions();
    virtual FuturePtr<rt::Value> askFacebookPublishPermissionsIfNecessary(const std::string& trackingRef = "unknown");
    virtual FuturePtr<rt::Value> askFacebookPhotoPermissionsIfNecessary(const std::string& trackingRef = "unknown");

    // Platform records of other players.
    void refreshBrimInfo(const std::vector<std::string>& grandoIds, Callback callback = nullptr);
    // The same with the ids as a list value (texts).
    void refreshBrimInfo(const rt::Value& grandoIds, Callback callback);
    void onMissingBrimInfoCollected(const std::vector<std::shared_ptr<brim::BrimUser>>& users);
    void storeBrimData(const std::shared_ptr<brim::BrimUser>& value);
    std::shared_ptr<brim::BrimUser> getStoredData(const std::string& userId) const;
    std::vector<std::string> getMissingStoredData(const std::vector<std::string>& grandoIds) const;
    // The platform picture address of a player the session knows (empty: none known yet; the
    // record is then fetched for a later call).
    std::string getGrandoPictureUrl(const std::string& grandoId);
    const std::vector<std::string>& grandwellCallQueue() const { return _grandwellCallQueue; }

    // Friends lists.
    bool isLoggedInWithFacebook() const;
    void fetchDisplayedFriends(bool forceRefresh = false);
    // Reply handler of "user/friends/select/" (the reply's text) and its failure handler.
    void onDisplayedFriendsFetched(const rt::Value& body);
    void onDisplayedFriendsFetchError();
    void refreshFriendArray();
    void fillInFriendsArrayNoError(const rt::Value& response);
    // Rebuilds the friends array from a social-network friends reply; throws on a bad reply.
    void fillInFriendsArray(const rt::Value& response);
    void refreshFacebookFriendInfo();
    bool checkIfOpponentIdIsAFriend(const std::string& opponentFuid) const;
    void showFriendList();
    void showSocialFeaturesFriendList(FriendsCallback callback, Callback closeCallback);
    void fetchDataForSelectMultipleFacebookFriends(FriendsCallback callback, Callback closeCallback);
    void onFriendsDataReceived(
        const rt::Value& response, FriendsCallback selectionCallback = nullptr, Callback closeCallback = nullptr);
    rt::Value getFriends() const;

    void askConfirmationForLogout();
    // Set when the player's data on the game server may have changed (an e-mail paired).
    bool backendProbablyUpdated {false};
    // The game's logout.
    void logout();

    // Dispatched after each successful start and refresh.
    const std::shared_ptr<Signal<>>& sessionStarted() const { return _sessionStarted; }
    int sessionStarts() const { return _sessionStarts; }
    int specialEventChecks() const { return _specialEventChecks; }
    // The force flags refreshSession was asked with, oldest first.
    std::vector<bool> refreshes;
    std::vector<bool> displayedFriendsFetches;
    // Picture addresses a test or the live mode puts in front of the stored records.
    std::map<std::string, std::string> grandoPictureUrls;

    int lastGetUserDataCallTimestamp {0};
    bool analyticsFirstTimeLoaded {true};
    bool needRefetchDisplayedFriends {false};

    // Where the session's game server calls go when no game is running (tests); the game's own
    // client otherwise.
    void setServerCallManager(std::shared_ptr<ServerCallManager> calls) { _calls = std::move(calls); }

protected:
    bool handleGenericError(const std::string& error) override;

private:
    ServerCallManager* serverCallManager() const;
    // The payload handed on, or a failure when it lacked the player's record or challenge list.
    FuturePtr<rt::Value> payloadOutcome(const rt::Value& data);
    // The start in flight, else a new one; while the version is unknown, once a check asked again
    // answers (failing with "IO_ERROR" when that check fails).
    FuturePtr<rt::Value> startAgain();
    // Listens to the platform library's account and login signals once it is configured.
    void subscribe();
    // Back to the state of a new process for the next player (the login service's loggingOut).
    void onLoggingOut();
    FuturePtr<rt::Value> askFacebookPermissionsIfNecessary(
        const std::vector<std::string>& permissions, const std::string& kind, const std::string& trackingRef);
    // Logs out after a payload without its player record or challenge list; true when it did.
    bool reportMissing(const rt::Value& data, const char* member, int id);
    void processChallengeList(const rt::Value& pvpList);
    void processStartChallenge(const rt::Value& startChallenge);

    std::vector<std::string> _grandwellCallQueue;
    std::shared_ptr<Signal<>> _sessionStarted {std::make_shared<Signal<>>()};
    double _sessionLastRefresh {0}; // 0: no successful start yet
    bool _weeklyScoreShown {false};
    bool _dailySpinShown {false};
    bool _subscribed {false};
    bool _appStartedLogged {false};
    int _sessionStarts {0};
    int _specialEventChecks {0};
    std::shared_ptr<ServerCallManager> _calls;
    FuturePtr<rt::Value> _startInFlight;
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
