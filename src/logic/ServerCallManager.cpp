/*
 * Builds requests to the game server, sends them as ServerCall objects and passes on the answers,
 * once a version check has supplied the root URL. While no root is known, call() parks a request
 * as a callback of checkVersion() and runs again when onCheckVersion() has stored one. The root
 * and the loader factory are shared by the whole process; the ping timer, the callback lists and
 * the flag for a running check belong to the object. Callbacks that may come back late test a weak
 * copy of _alive before they use the object. The endpoint methods supply path, fields and failure
 * handling.
 */
#include "logic/ServerCallManager.h"

#include "brimsdk/anes/INetworkInfo.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/server/LogMask.h"
#include "core/controller/NetworkErrorPopup.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IStartupLoader.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/ProfileId.h"
#include "logic/ServerCall.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "runtime/json/FormEncoding.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/net/URLAddress.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestMethod.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <algorithm>

namespace brimble {

namespace {

// Unset until a version answer is accepted. Being static, the root outlives a manager, and one
// created later in the same process sends at once without a new check.
std::optional<std::string>& rootUrl()
{
    static std::optional<std::string> url;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::ServerCallManager", &ServerCallManager::resetForTesting};
    return url;
}

ServerCallManager::LoaderFactory& loaderFactory()
{
    static ServerCallManager::LoaderFactory factory;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::ServerCallManager", &ServerCallManager::resetForTesting};
    return factory;
}

// The success handler futureToCallback makes; a named type, so that the call can also fail its
// future when the reply never comes or the call is dropped.
struct FutureHandler {
    std::shared_ptr<TriggerFuture<rt::Value>> future;

    // Text that does not parse fails the future, and so does JSON that parses to a falsy value
    // such as null. {"error":"X"} fails it with "X"; other values complete it.
    void operator()(const rt::Value& body) const
    {
        rt::Value parsed;
        try {
            parsed = rt::JSON::parse(body.isString() ? body.asString() : std::string());
        } catch (const std::exception&) {
            parsed = rt::Value();
        }
        if (!parsed.toBoolean()) {
            future->fail(rt::Value("Couldn't parse JSON data."));
            return;
        }
        if (parsed.isReferenceType() && parsed.hasOwn("error")) {
            future->fail(parsed.get("error"));
            return;
        }
        future->complete(parsed);
    }
};

// A failure handler an endpoint chose for its caller (the popup, or the log line), as opposed to
// the caller's own.
struct BuiltInFailure {
    // The wrapper exists for its type: isOwnFailureHandler() recognises a built-in handler by it,
    // which a bare lambda would not allow.
    std::function<void(const rt::Value&)> run;
    void operator()(const rt::Value& failure) const { run(failure); }
};

const FutureHandler* futureOf(const ServerCallManager::Handler& handler)
{
    // target() matches the exact type stored. A FutureHandler wrapped in another lambda is not
    // found here, and then a transport failure would leave its future waiting, so it must be
    // passed on as futureToCallback() returned it.
    return handler ? handler.target<FutureHandler>() : nullptr;
}

// A lambda that merely calls a built-in handler counts as the caller's own. The one in
// purchaseGenre() therefore runs, popup included, when the version check turns a parked call down.
bool isOwnFailureHandler(const ServerCallManager::Handler& handler)
{
    return handler && !handler.target<BuiltInFailure>();
}

std::string appVersion()
{
    IGame* game = IGame::instance();
    return game ? game->appVersion() : std::string();
}

// Empty when there is no game or no user, which onTick() takes as nobody to ping for.
std::string currentUserId()
{
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    return user ? user->getUserId() : std::string();
}

rt::Value obj(std::initializer_list<std::pair<std::string, rt::Value>> members)
{
    return rt::Value::object(members);
}

} // namespace

ServerCallManager::ServerCallManager()
{
    _pingTimer = rt::Timer::create(PING_TIME_INTERVAL);
    std::weak_ptr<int> alive = _alive;
    _pingTimer->addEventListener("timer", [this, alive] {
        if (!alive.expired())
            onTick();
    });
    _pingTimer->start();
}

ServerCallManager::~ServerCallManager()
{
    // The token goes first, so a callback that fires during the rest of the shutdown already finds
    // the object gone.
    _alive.reset();
    if (_pingTimer)
        _pingTimer->stop();
    // No reply may reach a handler of a client that is gone.
    ServerCall::disposeAll();
}

const std::optional<std::string>& ServerCallManager::serverUrl()
{
    return rootUrl();
}

const ServerCallManager::LoaderFactory& ServerCallManager::loaderClass()
{
    return loaderFactory();
}

void ServerCallManager::setLoaderClass(LoaderFactory factory)
{
    loaderFactory() = std::move(factory);
}

// Matches the host against the current root, then against the configured hosts. If none are
// configured, the host of the version check stands in for the list. A URL that does not parse is
// refused.
bool ServerCallManager::isTrustedUrl(const std::string& url)
{
    auto address = rt::URLAddress::parse(url);
    if (!address)
        return false;
    if (rootUrl()) {
        if (auto root = rt::URLAddress::parse(*rootUrl()); root && root->host == address->host)
            return true;
    }
    const auto& hosts = GameConfig::gameServerHosts();
    if (hosts.empty()) {
        auto version = rt::URLAddress::parse(GameConfig::CHECK_VERSION_URL());
        return version && version->host == address->host;
    }
    return std::any_of(hosts.begin(), hosts.end(), [&](const std::string& host) {
        // The bare host is made into a URL so that it goes through the same parser as the address
        // it is compared with.
        auto listed = rt::URLAddress::parse("https://" + host);
        return listed && listed->host == address->host;
    });
}

std::vector<std::pair<std::string, std::string>> ServerCallManager::objectToURLVariables(const rt::Value& object)
{
    return rt::FormEncoding::fields(object);
}

std::shared_ptr<rt::URLRequest> ServerCallManager::buildRequest(
    std::string url, const std::string& method, rt::Value data)
{
    // A relative path such as "user/ping/" gets the root in front. The test looks for "http"
    // anywhere in the text, so an endpoint path must not contain it.
    if (url.find("http") == std::string::npos)
        url = serverURL() + url;
    // The session and platform tokens go to the game server's own hosts only.
    bool trusted = isTrustedUrl(url);
    // A token is added just for requests that name a user and bring no token of their own; one set
    // by the caller is kept.
    if (trusted && data.isReferenceType() && data.get("userId").toBoolean() && data.get("authToken").isNullish()) {
        auto* session = SessionController::instance();
        std::optional<std::string> token = session ? session->getServerToken() : std::nullopt;
        data.set("authToken", token ? rt::Value(*token) : rt::Value::null());
    }

    auto request = std::make_shared<rt::URLRequest>(url);
    request->setMethod(method);
    if (!data.isReferenceType())
        data = rt::Value::newObject();
    // Set after the caller's fields, so these values replace any "v" or "version" passed in.
    data.set("v", rt::now());
    data.set("version", appVersion());
    auto fields = objectToURLVariables(data);
    // The filter works on the finished field list, so it also removes tokens the caller put in,
    // such as the one getQuiz() adds.
    if (!trusted) {
        auto before = fields.size();
        std::erase_if(
            fields, [](const auto& field) { return field.first == "authToken" || field.first == "grandwellToken"; });
        if (before != fields.size())
            Logger::warn("ServerCallManager.call", "tokens left out of a call to another host: " + url);
    }
    request->setData(rt::FormEncoding::encode(fields));

    return request;
}

void ServerCallManager::call(std::string url, std::string method, rt::Value data, Handler callback, Handler onIOError)
{
    // The version check's own URL is let through, since otherwise the check would be parked
    // waiting for itself.
    if (!serverUrl().value_or(std::string()).size() && url != GameConfig::CHECK_VERSION_URL()) {
        Logger::warn("ServerCallManager called too early", "stacking " + url + " request");
        std::weak_ptr<int> alive = _alive;
        checkVersion([this, alive, url, method, data, callback, onIOError](const rt::Value& answer) {
            if (alive.expired())
                return;
            // By now onCheckVersion() has stored the root, so the repeated call() passes the test
            // above and is sent.
            if (answer.get("isRightVersion").strictEquals(rt::Value(true))) {
                call(url, method, data, callback, onIOError);
                return;
            }
            // Dropped: a waiting future or a caller's own failure handler still hears of it, once.
            rt::Value error = answer.get("error");
            // For an answer of {"error":"DeprecatedVersion"} the code is "DeprecatedVersion", and
            // both the future and the failure handler receive that text. A plain callback without
            // a failure handler of its own hears nothing.
            std::string code = error.toBoolean() ? error.toString() : std::string("WRONG_VERSION");
            if (const FutureHandler* handler = futureOf(callback))
                handler->future->fail(rt::Value(code));
            if (isOwnFailureHandler(onIOError))
                onIOError(obj({{"errorID", 0}, {"text", code}, {"data", rt::Value::null()}}));
        });
        return;
    }

    auto request = buildRequest(std::move(url), method, data);
    // Leaving the handler empty means the popup. A caller that wants silence has to pass a handler
    // that does nothing.
    if (!onIOError)
        onIOError = failureHandler(OnFail::Popup);
    Handler onFailure = onIOError;
    if (const FutureHandler* handler = futureOf(callback)) {
        auto future = handler->future;
        // The failure handler runs first, then the future fails with the fixed text "IO_ERROR";
        // the details of the failure reach just the handler.
        onFailure = [onIOError, future](const rt::Value& failure) {
            onIOError(failure);
            future->fail(rt::Value("IO_ERROR"));
        };
    }
    // A reply that is not an error ends an outage: the next failure is told of again.
    Handler onSuccess = [callback](const rt::Value& body) {
        // The same prefix test as in ServerCall::onLoaderComplete(): an error reply leaves the
        // outage as it is, yet the callback still receives it.
        if (!(body.isString() && body.asString().rfind("{\"error\"", 0) == 0))
            NetworkErrorPopup::serverAnswered();
        if (callback)
            callback(body);
    };
    // The returned pointer can be dropped because the list of current calls owns the call until it
    // is disposed.
    ServerCall::create(request, std::move(onSuccess), onFailure, loaderClass())->call();
    // The ping interval is counted from the latest request sent, so pings go out just when the
    // client has been quiet for a whole interval. A parked call returns earlier and does not
    // restart it.
    restartPing();
}

void ServerCallManager::restartPing()
{
    if (!_pingTimer)
        return;
    _pingTimer->reset();
    _pingTimer->start();
}

// Both handlers may be kept longer than the manager: once it is gone they do nothing. They must
// stay of type BuiltInFailure, or a refused version would run them as if they were the caller's
// own.
ServerCallManager::Handler ServerCallManager::failureHandler(OnFail choice)
{
    std::weak_ptr<int> alive = _alive;
    if (choice == OnFail::Popup)
        return BuiltInFailure {[this, alive](const rt::Value& failure) {
            if (!alive.expired())
                onServerError(failure);
        }};
    return BuiltInFailure {[this, alive](const rt::Value& failure) {
        if (!alive.expired())
            discardServerError(failure);
    }};
}

ServerCallManager::Handler ServerCallManager::futureToCallback(const std::shared_ptr<TriggerFuture<rt::Value>>& future)
{
    return FutureHandler {future};
}

// The callback receives null for an empty body, for text that does not parse and for the JSON text
// null, and each of these is logged. Unlike FutureHandler it passes an object with "error" on as
// an ordinary answer, so the callback has to look for it.
ServerCallManager::Handler ServerCallManager::jsonCallback(Callback callback)
{
    return [callback](const rt::Value& body) {
        std::string text = body.isString() ? body.asString() : std::string();
        rt::Value decoded = rt::Value::null();
        if (!text.empty()) {
            try {
                decoded = rt::JSON::parse(text);
            } catch (const std::exception&) {
                decoded = rt::Value::null();
            }
        }
        if (decoded.isNull())
            Logger::error("jsonCallback", brim::LogMask::mask("Can't decode JSON from: " + text));
        if (callback)
            callback(decoded);
    };
}

void ServerCallManager::discardServerError(const rt::Value& failure)
{
    rt::Value data = failure.get("data");
    Logger::warn(
        "ServerCallManager.discardServerError", brim::LogMask::mask(data.isUndefined() ? "" : data.toString()));
}

void ServerCallManager::onServerError(const rt::Value&)
{
    showFailure(false);
}

// With retry set, closing the server error popup starts the version check again before the main
// screen is shown. Failures of ordinary calls come here with retry off.
void ServerCallManager::showFailure(bool retry)
{
    IGame* game = IGame::instance();
    if (!game)
        return;
    if (!hasInternetConnection()) {
        // Its own dismissal checks the version again once the device is online.
        NetworkErrorPopup::open(
            NetworkErrorPopup::Kind::NoConnection, [game] { game->showNoInternetConnectionPopup(); });
        return;
    }
    std::weak_ptr<int> alive = _alive;
    // The outer lambda borrows the locals and is valid only while open() runs. The inner one runs
    // on dismissal, so it copies what it needs.
    NetworkErrorPopup::open(NetworkErrorPopup::Kind::ServerError, [&] {
        game->showErrorPopup(
            game->getText("SERVER_ERROR_POPUP_TITLE"), game->getText("SERVER_ERROR_POPUP_BODY"),
            [this, alive, retry] {
                if (retry && !alive.expired())
                    retryCheck();
                // Looked up again, as the game may have gone away while the popup was open.
                if (IGame* g = IGame::instance())
                    g->showMainScreen();
            },
            false);
    });
}

bool ServerCallManager::hasInternetConnection()
{
    IGame* game = IGame::instance();
    brim::INetworkInfo* network = game ? game->networkInfo() : nullptr;
    // Missing network information counts as offline, so showFailure() then chooses the connection
    // popup.
    bool connected = network && network->isConnected();
    Logger::info("hasInternetConnection :", connected ? "true" : "false");
    return connected;
}

void ServerCallManager::onTick()
{
    // Without a root, call() would park the ping and start a version check, which a timer tick
    // should not do.
    if (serverURL().empty())
        return;
    std::string userId = currentUserId();
    if (userId.empty())
        return;
    // A failed ping is only logged, so a background request does not open a popup over the game.
    call("user/ping/", "POST", obj({{"userId", userId}}), defaultCallback, failureHandler(OnFail::Log));
}

// --- Version handshake ---

void ServerCallManager::checkVersion(Callback callback, std::function<void()> onCheckFailed)
{
    // Queued before the test for a running check, so that a late caller shares its answer. If the
    // check fails, just the onCheckFailed entries are told and dropped; the answer callbacks stay
    // for the next try.
    _checkVersionCallbacks.push_back(std::move(callback));
    if (onCheckFailed)
        _checkFailedCallbacks.push_back(std::move(onCheckFailed));
    if (_checkingVersion) {
        // A second caller waits for the answer of the check in flight.
        Logger::info("ServerCallManager stacked checkVersion");
        return;
    }
    // Raised before the check begins, because a ready answer from the start-up loader can lower it
    // again before doCheckVersion() returns.
    _checkingVersion = true;
    doCheckVersion();
}

FuturePtr<rt::Value> ServerCallManager::versionAnswer()
{
    // With a root known there is nothing to ask. The future then completes with null, so a caller
    // must not expect fields in the answer.
    if (!serverURL().empty())
        return Future<rt::Value>::completed(rt::Value::null());
    auto answered = TriggerFuture<rt::Value>::create();
    // Both callbacks can run for one future. A failed check fails it with "IO_ERROR", but the
    // answer callback stays queued and runs if a retry succeeds; the isComplete() tests are there
    // for that second outcome.
    checkVersion(
        [answered](const rt::Value& answer) {
            if (answered->isComplete())
                return;
            if (answer.get("isRightVersion").strictEquals(rt::Value(true)))
                answered->complete(answer);
            else
                answered->fail(rt::Value("WRONG_VERSION"));
        },
        [answered] {
            if (!answered->isComplete())
                answered->fail(rt::Value("IO_ERROR"));
        });
    return answered;
}

void ServerCallManager::doCheckVersion()
{
    // Only the first outcome of this run counts: the start-up loader's early answer, or this
    // object's own request, whichever comes first.
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<int> alive = _alive;
    IStartupLoader& loader = IStartupLoader::current();
    // The handler may run inside this call, which is why *answered is tested straight afterwards.
    // A null answer is ignored and leaves the outcome to the request below.
    loader.onVersion([this, alive, answered](const rt::Value& answer) {
        if (alive.expired() || *answered || answer.isNullish())
            return;
        *answered = true;
        _checkingVersion = false;
        onCheckVersion(answer);
    });
    // The loader hands its answer out once: after the hand-over above it no longer reports success.
    if (*answered || loader.versionSuccess())
        return;
    rt::Value body = obj({
        {"version", appVersion()},
        {"https", "true"},
        {"isPremium", GameConstants::isPremium ? "true" : "false"},
    });
    // The request brings its own failure handler, so call() adds no popup; failCheck() shows the
    // one that can retry.
    call(
        GameConfig::CHECK_VERSION_URL(), "POST", body,
        [this, alive, answered](const rt::Value& data) {
            if (alive.expired() || *answered)
                return;
            *answered = true;
            // Lowered before the answer is passed on: a callback run from there may ask for a new
            // check, which would otherwise be queued behind one that has already ended.
            _checkingVersion = false;
            // Stays null if parsing fails, and onCheckVersion() treats null as a failed check.
            rt::Value decoded = rt::Value::null();
            try {
                decoded = rt::JSON::parse(data.isString() ? data.asString() : std::string());
            } catch (const rt::Error& e) {
                Logger::error("onCheckVersion - Wrong Formatted JSON data", e.name());
            }
            onCheckVersion(decoded);
        },
        [this, alive, answered](const rt::Value& failure) {
            if (alive.expired() || *answered)
                return;
            *answered = true;
            _checkingVersion = false;
            failCheck(failure);
        });
}

void ServerCallManager::failCheck(const rt::Value&)
{
    // Moved out first, so a callback that calls checkVersion() again adds to a fresh list and not
    // to the one being walked.
    auto failed = std::move(_checkFailedCallbacks);
    _checkFailedCallbacks.clear();
    // The calls and the session start waiting for the answer stay: nothing else would ask for the
    // version again while the player looks at the home screen, so the popup's button does.
    showFailure(true);
    for (auto& onFailed : failed)
        onFailed();
}

void ServerCallManager::retryCheck()
{
    // Nothing to do if another check began while the popup was open, or if an answer has since
    // emptied the queue. No callback is added here, so those waiting are still answered once.
    if (_checkingVersion || _checkVersionCallbacks.empty())
        return;
    _checkingVersion = true;
    doCheckVersion();
}

// Three outcomes: a usable "serverUrl" stores the root and answers the queue with isRightVersion
// true, "DeprecatedVersion" answers it with false, and the rest goes to failCheck(), which leaves
// the queue waiting.
void ServerCallManager::onCheckVersion(rt::Value data)
{
    // Only an object can carry the answer; anything else counts as an unrecognised response.
    if (!data.isObject())
        data = rt::Value::null();
    if (!data.isNull() && data.get("serverUrl").toBoolean()) {
        std::string offered = data.get("serverUrl").toString();
        auto address = rt::URLAddress::parse(offered);
        auto version = rt::URLAddress::parse(GameConfig::CHECK_VERSION_URL());
        // Every later call and token goes to this root: it must keep the version check's scheme
        // and stand on one of the game server's own hosts.
        bool allowed = address && version && address->scheme == version->scheme;
        if (allowed) {
            const auto& hosts = GameConfig::gameServerHosts();
            // With no hosts configured the offered root must be on the same host as the version
            // check itself.
            allowed = hosts.empty() ? address->host == version->host
                                    : std::any_of(hosts.begin(), hosts.end(), [&](const std::string& host) {
                                          auto listed = rt::URLAddress::parse("https://" + host);
                                          return listed && listed->host == address->host;
                                      });
        }
        if (!allowed) {
            Logger::error("onCheckVersion", "refused server URL outside the game server hosts: " + offered);
            failCheck(rt::Value::object({{"errorID", 0}, {"text", "refused server URL"}, {"data", rt::Value::null()}}));
            return;
        }
        Logger::info("onCheckVersion", "Correct version");
        // Stored before the callbacks run: a parked call repeats call(), which would park itself
        // again if it found no root.
        rootUrl() = offered;
        data.set("isRightVersion", true);
    } else if (!data.isNull() && data.get("error").looseEquals(rt::Value("DeprecatedVersion"))) {
        Logger::warn("onCheckVersion", "This build is deprecated !");
        data.set("isRightVersion", false);
    } else {
        // Only the server's own "DeprecatedVersion" asks for an update: an answer that says
        // neither (a proxy's HTML page, an empty or cut body, an error of another kind) is a
        // failed check, as a 500 or a reset is. Taking it for a wrong version would sign the
        // player out and send them to the store for nothing.
        Logger::error("onCheckVersion", "unknown response. assert that we have a wrong build version.");
        failCheck(
            rt::Value::object({{"errorID", 0}, {"text", "unreadable version answer"}, {"data", rt::Value::null()}}));
        return;
    }
    // The queue is moved out before it is walked, since a callback may queue new ones. The failure
    // callbacks are dropped unrun, because even a deprecated version is an answer.
    auto callbacks = std::move(_checkVersionCallbacks);
    _checkVersionCallbacks.clear();
    _checkFailedCallbacks.clear();
    for (auto& callback : callbacks) {
        if (callback)
            callback(data);
    }
}

// Clears what is shared by the process. A live manager keeps its own queues and its ping timer.
void ServerCallManager::resetForTesting()
{
    rootUrl().reset();
    loaderFactory() = nullptr;
    ServerCall::disposeAll();
}

// --- Endpoints ---

void ServerCallManager::getQuiz(const rt::Value& data, Handler callback)
{
    // These fields are written into the object the caller passed, so they remain there after the
    // call.
    data.set("isPremium", GameConstants::isPremium);
    auto token = brim::Brim::authToken();
    data.set("grandwellToken", token ? rt::Value(*token) : rt::Value::null());
    call("quiz/get/", "POST", data, std::move(callback));
}

void ServerCallManager::sendQuizResult(const rt::Value& postData, Handler callback, Handler onFail)
{
    if (postData.isReferenceType() && postData.hasOwn("answers")) {
        rt::Value answers = postData.get("answers");
        // An empty "answers" array is reported as an error, but the result is still sent. A result
        // without the field is not reported.
        if (answers.isArray() && answers.get("length").toNumber() == 0) {
            rt::Error error("Finish Error userId: " + postData.get("userId").toString()
                    + " opponentId: " + postData.get("opponentId").toString(),
                666);
            Logger::uncaughtError(error);
        }
    }
    call("quiz/finish/", "POST", postData, std::move(callback), std::move(onFail));
}

// Two sources can answer: the start-up loader's early request and a request sent from here. The
// first real answer settles the future, and done turns the other away.
FuturePtr<rt::Value> ServerCallManager::getOrCreateGrando(const rt::Value& data)
{
    auto future = TriggerFuture<rt::Value>::create();
    struct State {
        bool done {false};
        bool earlyOver {false}; // the early request gave no answer and will give none
        bool ownOver {true}; // no own request that can still answer
    };
    auto state = std::make_shared<State>();
    // If the early request ends with null while the own one is under way, ownOver is still false
    // and the future waits. If the own request then fails too, both are over and the caller gets
    // null.
    auto finishIfNoneLeft = [future, state] {
        // Neither request can still answer: the caller hears null rather than waiting for ever.
        if (!state->done && state->earlyOver && state->ownOver) {
            state->done = true;
            future->complete(rt::Value::null());
        }
    };
    IStartupLoader& loader = IStartupLoader::current();
    // Read before onBrimbleInit(), whose handler may run at once. A null answer arriving there
    // must find ownOver already false, or the future would complete with null before the own
    // request is sent.
    bool earlySuccess = loader.brimbleInitSuccess();
    if (!earlySuccess)
        state->ownOver = false;
    loader.onBrimbleInit([future, state, finishIfNoneLeft](const rt::Value& answer) {
        if (answer.isNullish()) {
            state->earlyOver = true;
            finishIfNoneLeft();
            return;
        }
        if (state->done)
            return;
        state->done = true;
        // A refused early answer fails the start as the call's own refusal does.
        if (answer.isReferenceType() && answer.hasOwn("error"))
            future->fail(answer.get("error"));
        else
            future->complete(answer);
    });
    if (!earlySuccess) {
        std::weak_ptr<int> alive = _alive;
        call(
            "user/get-create-grando/", "POST", data,
            [future, state](const rt::Value& body) {
                state->ownOver = true;
                if (state->done)
                    return;
                // A reply that cannot be parsed still counts as an answer and completes the future
                // with null.
                rt::Value parsed = rt::Value::null();
                try {
                    parsed = rt::JSON::parse(body.isString() ? body.asString() : std::string());
                } catch (const std::exception&) {
                    parsed = rt::Value::null();
                }
                state->done = true;
                // A refusal ("error") is a failure: the record it names does not exist.
                if (parsed.isReferenceType() && parsed.hasOwn("error"))
                    future->fail(parsed.get("error"));
                else
                    future->complete(parsed);
            },
            [this, alive, state, finishIfNoneLeft](const rt::Value& failure) {
                if (!alive.expired())
                    onServerError(failure);
                state->ownOver = true;
                finishIfNoneLeft();
            });
    }
    return future;
}

void ServerCallManager::purchaseGenre(const rt::Value& data, Handler callback, std::function<void()> afterFailure)
{
    // Fetched separately because a handler passed to call() replaces the default popup; the lambda
    // shows it first and then runs the caller's step.
    Handler popup = failureHandler(OnFail::Popup);
    call("user/genre/add", "POST", data, std::move(callback), [popup, afterFailure](const rt::Value& failure) {
        popup(failure);
        if (afterFailure)
            afterFailure();
    });
}

void ServerCallManager::setAdvancedSettings(const rt::Value& data, Handler callback, Handler onFailure)
{
    // Left empty when the caller gives no handler, and call() then fills in the popup. The popup
    // thus appears in both cases, with onFailure following it if present.
    Handler onIOError;
    if (onFailure) {
        Handler popup = failureHandler(OnFail::Popup);
        onIOError = [popup, onFailure](const rt::Value& failure) {
            popup(failure);
            onFailure(failure);
        };
    }
    call("user/updatepush-status/", "POST", data, std::move(callback), std::move(onIOError));
}

// A failure that is logged and then handed to the caller's own handler.
static ServerCallManager::Handler loggedThen(ServerCallManager::Handler log, ServerCallManager::Handler onFailure)
{
    // Both handlers must be set, since calling an empty std::function throws. The callers test
    // onFailure before they come here.
    return [log = std::move(log), onFailure = std::move(onFailure)](const rt::Value& failure) {
        log(failure);
        onFailure(failure);
    };
}

void ServerCallManager::checkEmailExistence(const std::string& email, Handler callback, Handler onFailure)
{
    // A failure here is logged without a popup, whether or not the caller has a handler.
    Handler failure = failureHandler(OnFail::Log);
    if (onFailure)
        failure = loggedThen(std::move(failure), std::move(onFailure));
    call("user/check-email/", "POST", obj({{"email", email}}), std::move(callback), std::move(failure));
}

void ServerCallManager::checkLoginExistence(const std::string& login, Handler callback, Handler onFailure)
{
    // Unlike the e-mail check, a call without onFailure passes an empty handler on and so gets the
    // popup; with one, the failure is logged and handed over.
    Handler failure;
    if (onFailure)
        failure = loggedThen(failureHandler(OnFail::Log), std::move(onFailure));
    call("user/check-login/", "POST", obj({{"login", login}}), std::move(callback), std::move(failure));
}

// A caller's own failure handler may be null: then nothing happens beyond the call's error report.
static ServerCallManager::Handler ownOrNothing(ServerCallManager::Handler handler)
{
    if (handler)
        return handler;
    // A handler that does nothing is needed, because call() would replace an empty one with the
    // popup.
    return [](const rt::Value&) {};
}

void ServerCallManager::getUserFlags(const std::string& userId, Handler callback, Handler errorCallback)
{
    call("user/flags/get/", "POST", obj({{"userId", userId}}), std::move(callback), ownOrNothing(errorCallback));
}

void ServerCallManager::shuffleBestMatch(
    const std::string& userId, const std::string& opponentId, Handler callback, Handler onFailure)
{
    // The popup comes up either way: by default from call(), or ahead of the caller's handler.
    Handler failure;
    if (onFailure)
        failure = loggedThen(failureHandler(OnFail::Popup), std::move(onFailure));
    call("best-matches/shuffle/", "POST", obj({{"userId", userId}, {"opponentId", opponentId}}), std::move(callback),
        std::move(failure));
}

void ServerCallManager::getProfileDetails(const std::string& userId, const ProfileId& profileId, Handler callback)
{
    // The profile to open keeps its own field names, so adding the asking player's "userId" does
    // not overwrite it.
    rt::Value data = profileId.toObject();
    data.set("userId", userId);
    call("user/profile/details/", "POST", data, std::move(callback));
}

void ServerCallManager::reportProfile(const std::string& userId, const std::string& facebookId, Handler callback)
{
    // A missing callback becomes defaultCallback, and a failed report is only logged.
    call("user/profile/report/", "POST", obj({{"userId", userId}, {"fbId", facebookId}}),
        callback ? std::move(callback) : Handler(defaultCallback), failureHandler(OnFail::Log));
}

void ServerCallManager::reportSong(const rt::Value& data, Handler callback, Handler onFail)
{
    Handler onIOError;
    if (onFail) {
        onIOError = [popup = failureHandler(OnFail::Popup), onFail](const rt::Value& failure) {
            popup(failure);
            onFail(failure);
        };
    }
    call("music/songs/report/", "POST", data, std::move(callback), std::move(onIOError));
}

// The operations of the table, each one call.
#define BRIMBLE_DEFINE_SERVER_CALL(method, parameters, path, data, success, failure)                                   \
    void ServerCallManager::method parameters                                                                          \
    {                                                                                                                  \
        call(path, "POST", data, success, failure);                                                                    \
    }
// Each row becomes a method that makes one POST through call(), so parking, tokens and ping
// restart apply here too. The row's expressions are evaluated inside the method and can use its
// parameters; an empty failure handler means the popup.
BRIMBLE_SERVER_CALLS(BRIMBLE_DEFINE_SERVER_CALL)
#undef BRIMBLE_DEFINE_SERVER_CALL

} // namespace brimble
