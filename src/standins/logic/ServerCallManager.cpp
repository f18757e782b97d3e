/*
 * Checks this build's version with the server and learns the server's root URL from the answer,
 * while the other server calls are only recorded, to be found again through callsNamed.
 * checkVersion queues its callback and starts a run unless one is under way. The run takes the
 * start-up loader's answer or sends its own POST; either way onCheckVersion stores the URL, marks
 * the answer and empties the queue. A request that fails goes to onServerError instead, which
 * tells the player.
 */
#include "logic/ServerCallManager.h"

#include "app/log/Logger.h"
#include "app/seams/IGame.h"
#include "app/settings/GameConfig.h"
#include "app/settings/GameConstants.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/anes/INetworkInfo.h"
#include "runtime/values/Error.h"
#include "runtime/loop/Event.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestMethod.h"
#include "runtime/net/URLVariables.h"

namespace brimble {

namespace {

// One value for the whole process, so a URL learnt by one manager is seen by all; empty until a
// version answer brings one.
std::optional<std::string>& rootUrl()
{
    static std::optional<std::string> url;
    return url;
}

} // namespace

ServerCallManager::ServerCallManager() = default;

ServerCallManager::~ServerCallManager()
{
    if (_versionLoader)
        _versionLoader->close();
}

// A later refused or unreadable answer does not clear the URL: it keeps the last one accepted.
const std::optional<std::string>& ServerCallManager::serverUrl()
{
    return rootUrl();
}

void ServerCallManager::checkVersion(Callback callback)
{
    // Queued before the run starts, because the loader may answer inside doCheckVersion and that
    // answer empties the queue.
    _checkVersionCallbacks.push_back(std::move(callback));
    // Calls made during a run share its outcome: three calls before the answer make one run and
    // three callbacks.
    if (!_checkingVersion) {
        _checkingVersion = true;
        doCheckVersion();
        Logger::info("ServerCallManager stacked checkVersion");
    }
}

void ServerCallManager::doCheckVersion()
{
    // Only the first outcome of this run counts: the start-up loader's early answer, or this
    // object's own request, whichever comes first.
    auto answered = std::make_shared<bool>(false);
    // Expires with this object, so a late answer is dropped before any member is touched.
    std::weak_ptr<int> alive = _alive;
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.onVersion([this, alive, answered](const rt::Value& answer) {
        // A nullish answer does not settle the run, which leaves it open for the request below.
        if (alive.expired() || *answered || answer.isNullish())
            return;
        *answered = true;
        // Cleared before the callbacks run, so that one of them calling checkVersion again starts
        // a new run instead of waiting on this finished one.
        _checkingVersion = false;
        onCheckVersion(answer);
    });
    // The loader hands its answer out once: after the hand-over above it no longer reports success.
    if (!*answered && !loader.versionSuccess())
        sendVersionRequest(answered);
}

void ServerCallManager::sendVersionRequest(const std::shared_ptr<bool>& answered)
{
    auto variables = std::make_shared<rt::URLVariables>();
    IGame* game = IGame::instance();
    variables->set("version", game ? game->appVersion() : std::string());
    variables->set("https", "true");
    variables->set("isPremium", GameConstants::isPremium ? "true" : "false");
    variables->set("v", rt::Value(rt::now()));

    rt::URLRequest request(GameConfig::CHECK_VERSION_URL());
    request.setMethod(rt::URLRequestMethod::POST);
    request.setData(variables);

    if (_versionLoader)
        _versionLoader->close();
    _versionLoader = rt::URLLoader::create();
    std::weak_ptr<int> alive = _alive;
    // Held weakly, since a listener owning the loader it is registered on would keep that loader
    // alive in a cycle.
    std::weak_ptr<rt::URLLoader> weakLoader = _versionLoader;
    _versionLoader->addEventListener("complete", [this, alive, answered, weakLoader] {
        if (alive.expired() || *answered)
            return;
        *answered = true;
        _checkingVersion = false;
        rt::Value data = rt::Value::null();
        if (auto loader = weakLoader.lock()) {
            // A body that cannot be parsed leaves data null, so the waiting callbacks still get an
            // answer, marked as the wrong version.
            try {
                data = rt::JSON::parse(loader->data().isString() ? loader->data().asString() : std::string());
            } catch (const rt::Error& e) {
                Logger::error("onCheckVersion - Wrong Formatted JSON data", e.name());
            }
        }
        onCheckVersion(data);
    });
    _versionLoader->addEventListener("ioError", [this, alive, answered] {
        if (alive.expired() || *answered)
            return;
        *answered = true;
        _checkingVersion = false;
        // The waiting callbacks stay: the next check answers them.
        onServerError();
    });
    _versionLoader->load(request);
}

// Decides by the URL first: an answer with both a serverUrl and an error counts as the right
// version. One with only the error "DeprecatedVersion" gets isRightVersion false, as does any
// other without a URL.
void ServerCallManager::onCheckVersion(rt::Value data)
{
    // Only an object can carry the answer; anything else counts as an unrecognised response.
    if (!data.isObject())
        data = rt::Value::null();
    if (!data.isNull() && data.get("serverUrl").toBoolean()) {
        Logger::info("onCheckVersion", "Correct version");
        rootUrl() = data.get("serverUrl").toString();
        data.set("isRightVersion", true);
    } else if (!data.isNull() && data.get("error").looseEquals(rt::Value("DeprecatedVersion"))) {
        Logger::warn("onCheckVersion", "This build is deprecated !");
        data.set("isRightVersion", false);
    } else {
        // A null answer becomes an object here, so there is something to set the flag on and
        // callbacks can read it without a null check.
        if (data.isNull())
            data = rt::Value::newObject();
        Logger::error("onCheckVersion", "unknown response. assert that we have a wrong build version.");
        data.set("isRightVersion", false);
    }
    // The queue is taken out before the calls: a callback that calls checkVersion then adds to the
    // next run's queue, not to the list being walked.
    auto callbacks = std::move(_checkVersionCallbacks);
    _checkVersionCallbacks.clear();
    for (auto& callback : callbacks) {
        if (callback)
            callback(data);
    }
}

void ServerCallManager::onServerError()
{
    IGame* game = IGame::instance();
    if (!game)
        return;
    if (!hasInternetConnection()) {
        game->showNoInternetConnectionPopup();
        return;
    }
    game->showErrorPopup(
        game->getText("SERVER_ERROR_POPUP_TITLE"), game->getText("SERVER_ERROR_POPUP_BODY"),
        [] {
            // The game is looked up again when the popup calls back, as it may no longer be the
            // one that showed it.
            if (IGame* g = IGame::instance())
                g->showMainScreen();
        },
        false);
}

// True only when the network info reports a connection; without a game or network info it counts
// as offline.
bool ServerCallManager::hasInternetConnection()
{
    IGame* game = IGame::instance();
    brim::INetworkInfo* network = game ? game->networkInfo() : nullptr;
    bool connected = network && network->isConnected();
    Logger::info("hasInternetConnection :", connected ? "true" : "false");
    return connected;
}

// Keeps the call with its callbacks and runs none of them.
void ServerCallManager::record(
    std::string name, rt::Value args, Callback callback, Callback failCallback, LoadCallback loadCallback)
{
    _calls.push_back(
        {std::move(name), std::move(args), std::move(callback), std::move(failCallback), std::move(loadCallback)});
}

// Returns copies in the order the calls were made, callbacks included, or an empty list when the
// name was not called.
std::vector<ServerCallManager::Call> ServerCallManager::callsNamed(const std::string& name) const
{
    std::vector<Call> found;
    for (const auto& call : _calls) {
        if (call.name == name)
            found.push_back(call);
    }
    return found;
}

void ServerCallManager::logout(const std::string& userId, const std::string& deviceType)
{
    record("logout", rt::Value::object({{"userId", userId}, {"deviceType", deviceType}}));
}

void ServerCallManager::getPushToken(const rt::Value& data, Callback callback)
{
    record("getPushToken", data, std::move(callback));
}

void ServerCallManager::like(const rt::Value& objects, const std::string& userId, const std::string& fbAccessToken)
{
    record("like", rt::Value::object({{"userId", userId}, {"songs", objects}, {"fbAccessToken", fbAccessToken}}));
}

void ServerCallManager::unlike(const rt::Value& objects, const std::string& userId, const std::string& fbAccessToken)
{
    record("unlike", rt::Value::object({{"userId", userId}, {"songs", objects}, {"fbAccessToken", fbAccessToken}}));
}

void ServerCallManager::getLikedObjects(const rt::Value& users, const rt::Value& objects,
    const std::string& fbAccessToken, Callback callback, Callback failCallback)
{
    record("getLikedObjects",
        rt::Value::object({{"users", users}, {"songs", objects}, {"fbAccessToken", fbAccessToken}}),
        std::move(callback), std::move(failCallback));
}

void ServerCallManager::processYouTubePermalink(
    const std::string& songId, const std::string& userId, LoadCallback callback)
{
    // The callback goes into the load slot; the two nulls leave the success and failure slots
    // empty.
    record("processYouTubePermalink", rt::Value::object({{"userId", userId}, {"songId", songId}}), nullptr, nullptr,
        std::move(callback));
}

void ServerCallManager::sendMobileVersionEmail(
    const std::string& userId, const std::string& emailAddress, Callback callback)
{
    record("sendMobileVersionEmail", rt::Value::object({{"userId", userId}, {"emailAddress", emailAddress}}),
        std::move(callback));
}

void ServerCallManager::sendMobileVersionText(
    const std::string& userId, const std::string& phoneNumber, Callback callback)
{
    record("sendMobileVersionText", rt::Value::object({{"userId", userId}, {"phoneNumber", phoneNumber}}),
        std::move(callback));
}

void ServerCallManager::sendRateFeedback(const std::string& userId, const std::string& feedback, int rate)
{
    record("sendRateFeedback", rt::Value::object({{"userId", userId}, {"feedback", feedback}, {"rate", rate}}));
}

void ServerCallManager::trackCampaignClick(int counter, const std::string& campaignId)
{
    record("trackCampaignClick", rt::Value::object({{"clicks", counter}, {"cId", campaignId}}));
}

// Clears only the shared URL; each manager's recorded calls and waiting callbacks stay.
void ServerCallManager::resetForTesting()
{
    rootUrl().reset();
}

} // namespace brimble
