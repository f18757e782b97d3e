#pragma once

// The one client of the game server: every call's envelope (common parameters, the session
// token, form encoding), calls held until the version handshake gives the root URL, one send
// per call, the keep-alive ping, failures as popups or failed futures, and one method per
// server operation.

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "logic/ServerCallTable.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Timer;
class URLLoader;
class URLRequest;
} // namespace rt

namespace brimble {

class ProfileId;

class ServerCallManager {
public:
    // A success handler gets the reply body (text); a failure handler gets the transport failure
    // as {"errorID", "text", "data"}. Handlers made by jsonCallback get the decoded body instead.
    using Handler = std::function<void(const rt::Value&)>;
    using Callback = Handler;
    using LoaderFactory = std::function<std::shared_ptr<rt::URLLoader>()>;

    static constexpr int PING_TIME_INTERVAL = 30000;

    ServerCallManager();
    ~ServerCallManager();
    ServerCallManager(const ServerCallManager&) = delete;
    ServerCallManager& operator=(const ServerCallManager&) = delete;

    // The game server's root URL from the last accepted answer; none before.
    static const std::optional<std::string>& serverUrl();
    static std::string serverURL() { return serverUrl().value_or(std::string()); }
    // The root URL followed by `path`, unchecked: meaningful only after the handshake.
    static std::string getUrlForPath(const std::string& path) { return serverURL() + path; }
    // What makes the HTTP loader of each send; null: the runtime's URL loader.
    static const LoaderFactory& loaderClass();
    static void setLoaderClass(LoaderFactory factory);
    // Whether a request to `url` may carry the session and platform tokens: its host is the
    // root URL's, or one of the game-server hosts setting.
    static bool isTrustedUrl(const std::string& url);

    // Sends one call (see the class comment). `onIOError` defaults to onServerError.
    void call(std::string url, std::string method, rt::Value data, Handler callback, Handler onIOError = nullptr);
    // The request of one call once the handshake is done: the URL under the root, the session token,
    // "v" and "version" (all three set in `data`), the form body without tokens for other hosts.
    static std::shared_ptr<rt::URLRequest> buildRequest(std::string url, const std::string& method, rt::Value data);
    // The form fields of a data object: texts as they are, null left out, the rest as JSON.
    static std::vector<std::pair<std::string, std::string>> objectToURLVariables(const rt::Value& object);

    // A success handler that settles `future` from the reply: the parsed object, or a failure with
    // its "error" member or "Couldn't parse JSON data.". A call that fails in transport fails it
    // with "IO_ERROR" after its failure handler.
    static Handler futureToCallback(const std::shared_ptr<TriggerFuture<rt::Value>>& future);
    // A success handler that hands `callback` the decoded body, or null.
    Handler jsonCallback(Callback callback);
    static void defaultCallback(const rt::Value&) { }
    void discardServerError(const rt::Value& failure);
    void onServerError(const rt::Value& failure = rt::Value());
    bool hasInternetConnection();
    // The keep-alive tick.
    void onTick();

    // Version handshake: `callback` gets the answer object, "isRightVersion" set, once the next
    // answer arrives; callers that ask while a check runs wait for its answer. A check that fails
    // in transport keeps the callbacks for the next check; `onCheckFailed`, when given, hears of
    // that failure, once (its callback still waits).
    void checkVersion(Callback callback, std::function<void()> onCheckFailed = nullptr);
    // The same as a future: it completes on a right answer, at once when the root URL is known, and
    // fails with "WRONG_VERSION" on another answer or "IO_ERROR" when the check fails in transport.
    FuturePtr<rt::Value> versionAnswer();
    void doCheckVersion();
    void onCheckVersion(rt::Value data);
    bool checkingVersion() const { return _checkingVersion; }

    // The game server's operations: those that forward to one path are the rows of
    // ServerCallTable.h, the others are below.
#define BRIMBLE_DECLARE_SERVER_CALL(method, parameters, ...) void method parameters;
    BRIMBLE_SERVER_CALLS(BRIMBLE_DECLARE_SERVER_CALL)
#undef BRIMBLE_DECLARE_SERVER_CALL
    void getQuiz(const rt::Value& data, Handler callback);
    void sendQuizResult(const rt::Value& postData, Handler callback, Handler onFail);
    FuturePtr<rt::Value> getOrCreateGrando(const rt::Value& data);
    // The same; `afterFailure` runs when the call fails in transport, after the usual popup.
    void purchaseGenre(const rt::Value& data, Handler callback, std::function<void()> afterFailure);
    // `onFailure`, when given, hears of a transport failure after the usual popup.
    void setAdvancedSettings(const rt::Value& data, Handler callback, Handler onFailure = nullptr);
    // `onFailure`, when given, hears of a failed transfer (logged only); else the e-mail check logs
    // it and the login check shows the usual popup.
    void checkEmailExistence(const std::string& email, Handler callback, Handler onFailure = nullptr);
    void checkLoginExistence(const std::string& login, Handler callback, Handler onFailure = nullptr);
    void getUserFlags(const std::string& userId, Handler callback = nullptr, Handler errorCallback = nullptr);
    // `onFailure` hears of a failed transfer after the usual popup.
    void shuffleBestMatch(
        const std::string& userId, const std::string& opponentId, Handler callback, Handler onFailure = nullptr);
    void getProfileDetails(const std::string& userId, const ProfileId& profileId, Handler callback);
    void reportProfile(const std::string& userId, const std::string& facebookId, Handler callback = nullptr);
    // `onFail` hears of a failed transport after the client's own error popup.
    void reportSong(const rt::Value& data, Handler callback, Handler onFail = nullptr);

    static void resetForTesting();

private:
    enum class OnFail { Popup, Log };
    Handler failureHandler(OnFail choice);
    void restartPing();
    // Ends a check that failed in transport, or whose answer cannot be used: the popup, whose
    // dismissal asks again for what still waits; the callbacks are kept for that next check.
    void failCheck(const rt::Value& failure);
    // The server-error popup, or the no-network popup while the device is offline; `retryCheck`:
    // the server-error popup's button also asks for the version again.
    void showFailure(bool retryCheck);
    // A check again for the callbacks a failed one left waiting, unless one is running.
    void retryCheck();

    bool _checkingVersion {false};
    std::shared_ptr<rt::Timer> _pingTimer;
    std::vector<Callback> _checkVersionCallbacks;
    std::vector<std::function<void()>> _checkFailedCallbacks;
    // Handlers of requests in flight check it, so that none runs after this object is gone.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
