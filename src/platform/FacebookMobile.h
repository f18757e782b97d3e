#pragma once

#include "core/seams/IBBFacebook.h"
#include "platform/native/common/TestSeams.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

// The game's social-network service over the social-network extension: login and account
// pairing, publish permissions confirmed by a query of the granted ones, the player's and
// friends' profiles, app requests, wall posts, Open Graph actions and likes, clearing received
// requests, and the session's token. Each interactive flow reports through exactly one of its
// three callbacks; a flow that never reports is ended by the application root's watchdog through
// openOrReauthorizeSessionFlowInProgress and clearOpenOrReauthorizeSessionCallbacks.
class FacebookMobile : public IBBFacebook {
public:
    // The marker of "no login flow in progress".
    static constexpr int NO_FLOW = -1;
    // The most received app requests one deleteInvites deletes.
    static constexpr std::size_t BATCH_MAX_SIZE = 20;

    FacebookMobile() = default;

    void initFacebook(const std::string& facebookId) override;
    std::string openGraphNameSpace() override;
    void activateApp() override;
    void openDeferredAppLink() override;
    bool isFacebookSupported() override;
    void registerSuffix(const std::string& suffix) override;
    bool isLogIn() override;
    bool isLogOut() override { return !isLogIn(); }
    // The start of the pending login, pairing or permission request (ms of the runtime's timer),
    // NO_FLOW when none.
    int openOrReauthorizeSessionFlowInProgress() const { return _openOrReauthorizeFlowStartTime; }
    // Drops the callbacks of every pending flow without calling them.
    void clearOpenOrReauthorizeSessionCallbacks();
    void loginWithFacebook(Done successCallback, Done cancelledCallback, Failed errorCallback) override;
    void pairWithFacebook(Done successCallback, Done cancelledCallback, Failed errorCallback) override;
    // Ends the social-network session and clears its token.
    void logout() override;
    std::optional<std::string> getAccessToken() override;
    double getExpirationTimestamp() override;
    void storePermissions(const rt::Value& permissions) override;
    bool hasPermissions(const rt::Value& permissions) override;
    void askPublishPermissions(
        const rt::Value& permissions, Done successCallback, Done cancelledCallback, Failed errorCallback) override;
    void getMyUserInfo(Callback callback, const rt::Value& fields) override;
    void getUserInfo(const std::string& facebookUserId, Callback callback, const rt::Value& fields) override;
    void getFriends(Callback callback) override;
    void sendFrictionlessRequest(const std::string& message, const std::optional<std::string>& actionType,
        const std::optional<std::string>& objectId, const rt::Value& friendsArray, Callback callback) override;
    void inviteFriends(
        const std::string& message, const rt::Value& friendsArray, Callback callback, const rt::Value& data) override;
    // Accepted and ignored: no filtered invitation dialog here.
    void inviteFriendsWithFilters(
        const std::string& message, const rt::Value& filters, Callback callback, const rt::Value& data) override;
    void deleteInvites() override;
    void post(const std::string& name, const std::string& picture, const std::string& link, const std::string& caption,
        const std::string& description, const std::optional<std::string>& to, Callback callback,
        const std::string& message, const rt::Value& source) override;
    void postOGAction(const std::string& nameSpace, const std::string& action, const rt::Value& params,
        const std::string& method) override;
    // Accepted and ignored.
    void queryOpenGraph(const std::string& actionURL, const rt::Value& params, Callback callback) override;
    void postWithGraphApi(const std::string& name, const std::string& picture, const std::string& link,
        const std::string& caption, const std::string& description, const std::optional<std::string>& to,
        Callback callback, const std::string& message, const rt::Value& actions) override;
    void likeOnFacebookAction(const std::string& action, const rt::Value& params, Callback callback) override;
    void unlikeOnFacebookAction(const std::string& likeActionId) override;
    void fetchLikePageOnFacebook(const std::string& pageId) override;
    bool isLikingPageOnFacebook(const std::string& pageId) override;
    // Reports the install to the social network (the application id is not used).
    void publishInstall(const std::string& appId);

    // Where a test's recorder of the operations called goes, by name ("publishInstall:<app id>"
    // for an install report). Class-wide, so that a test sees the calls of the one the game makes.
    static native::RecorderSeam<std::string>& recorderSeam();
    // Tests: a login flow the user left.
    void setOpenOrReauthorizeSessionFlowInProgressForTesting(int marker) { _openOrReauthorizeFlowStartTime = marker; }
    // What a test scripts the social network to answer to the friends request and to the request
    // dialog (given the ids it was opened with), in place of the extension.
    struct Script {
        std::optional<rt::Value> friendsReply;
        std::function<rt::Value(const rt::Value& ids)> requestResult;
    };
    native::ScriptSeam<Script>& scriptSeam() { return _script; }

private:
    native::ScriptSeam<Script> _script;
    struct Flow {
        Done success;
        Done cancelled;
        Failed error;
    };
    void startSession(Flow& flow, Done success, Done cancelled, Failed error, bool pairing);
    // Ends the flow with the extension's report; the chosen callback runs last.
    void endFlow(Flow& flow, bool success, bool userCancelled, const std::optional<std::string>& error);
    void loginWithFacebookCallback(bool success, bool userCancelled, const std::optional<std::string>& error);
    void pairWithFacebookCallback(bool success, bool userCancelled, const std::optional<std::string>& error);
    void askPermissions(const rt::Value& permissions, Done success, Done cancelled, Failed error);
    void askPermissionsCallback(bool success, bool userCancelled, const std::optional<std::string>& error);
    static void record(const char* name) { recorderSeam().record(name); }

    int _openOrReauthorizeFlowStartTime {NO_FLOW};
    std::optional<std::string> _urlSchemeSuffix;
    rt::Value _permissions {rt::Value::null()};
    std::map<std::string, bool> _pagesLiked;
    Flow _logIn;
    Flow _pairing;
    Flow _askPermissions;
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
