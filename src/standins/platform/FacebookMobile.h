// Stand-in of the game's social-network adapter, kept to the operations the start-up calls.
#pragma once

#include "platform/IBBFacebook.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class URLLoader;
class URLVariables;
} // namespace rt

namespace brimble {

// The social-network session is the extension's: logged in exactly while the social-network
// extension holds an access token (never, until a sign-in flow or a test gives it one). No dialog
// or graph request can run here, so every request is recorded by name and nothing answers it.
class FacebookMobile : public IBBFacebook {
public:
    // The marker of "no login flow in progress".
    static constexpr int NO_FLOW = -1;

    FacebookMobile() = default;

    void initFacebook(const std::string& facebookId) override;
    void activateApp() override;
    void registerSuffix(const std::string& suffix) override;
    bool isLogIn() override;
    bool isLogOut() override { return !isLogIn(); }
    double getExpirationTimestamp() override { return 0; }
    bool isFacebookSupported() override { return true; }
    void loginWithFacebook(Done successCallback, Done cancelledCallback, Failed errorCallback) override;
    void pairWithFacebook(Done successCallback, Done cancelledCallback, Failed errorCallback) override;
    // Ends the social-network session: the extension's token is dropped.
    void logout() override;
    std::optional<std::string> getAccessToken() override;
    void storePermissions(const rt::Value& permissions) override;
    bool hasPermissions(const rt::Value&) override { return false; }
    void askPublishPermissions(
        const rt::Value& permissions, Done successCallback, Done cancelledCallback, Failed errorCallback) override;
    void getMyUserInfo(Callback callback, const rt::Value& fields) override;
    void getUserInfo(const std::string& facebookUserId, Callback callback, const rt::Value& fields) override;
    void getFriends(Callback callback) override;
    void inviteFriends(
        const std::string& message, const rt::Value& friendsArray, Callback callback, const rt::Value& data) override;
    void inviteFriendsWithFilters(
        const std::string& message, const rt::Value& filters, Callback callback, const rt::Value& data) override;
    void deleteInvites() override;
    void post(const std::string& name, const std::string& picture, const std::string& link, const std::string& caption,
        const std::string& description, const std::optional<std::string>& to, Callback callback,
        const std::string& message, const rt::Value& source) override;
    void postWithGraphApi(const std::string& name, const std::string& picture, const std::string& link,
        const std::string& caption, const std::string& description, const std::optional<std::string>& to,
        Callback callback, const std::string& message, const rt::Value& actions) override;
    std::string openGraphNameSpace() override { return {}; }
    void postOGAction(const std::string& nameSpace, const std::string& action, const rt::Value& params,
        const std::string& method) override;
    void queryOpenGraph(const std::string& actionURL, const rt::Value& params, Callback callback) override;
    void likeOnFacebookAction(const std::string& action, const rt::Value& params, Callback callback) override;
    void unlikeOnFacebookAction(const std::string& likeActionId) override;
    void fetchLikePageOnFacebook(const std::string& pageId) override;
    bool isLikingPageOnFacebook(const std::string&) override { return false; }

    // Reports the install to the social network for the given application id.
    void publishInstall(const std::string& appId);
    // Asks the social-network SDK for a deferred app link.
    void openDeferredAppLink();
    // Drops the callbacks of the pending login flow, which is then no longer in progress.
    void clearOpenOrReauthorizeSessionCallbacks();
    // The marker of the login flow in progress, NO_FLOW when none.
    int openOrReauthorizeSessionFlowInProgress() const { return _flowInProgress; }

    // The requests by name, oldest first.
    const std::vector<std::string>& calls() const { return _calls; }
    // The application ids given to publishInstall, oldest first.
    const std::vector<std::string>& publishedInstalls() const { return _publishedInstalls; }
    // Tests: a login flow the user left.
    void setOpenOrReauthorizeSessionFlowInProgressForTesting(int marker) { _flowInProgress = marker; }
    // Tests: what the social network answers to the friends request and to the request dialog
    // (given the ids it was opened with); unscripted, nothing answers.
    std::optional<rt::Value> scriptedFriendsReply;
    std::function<rt::Value(const rt::Value& ids)> scriptedRequestResult;

private:
    void record(const char* name) { _calls.emplace_back(name); }
    // A graph API request of the session to the graph-url setting; `callback` gets the reply object
    // (an {"error"} object when the request fails or no session is open).
    void sendGraphRequest(const std::string& path, std::string_view method,
        std::shared_ptr<rt::URLVariables> variables, Callback callback);

    struct GraphRequest {
        std::shared_ptr<rt::URLLoader> loader;
        std::shared_ptr<bool> answered;
    };
    std::vector<GraphRequest> _graphLoaders;
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};

    std::vector<std::string> _calls;
    std::vector<std::string> _publishedInstalls;
    int _flowInProgress {NO_FLOW};
};

} // namespace brimble
