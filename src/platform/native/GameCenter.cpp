/*
 * Turns sign-in, score and achievement calls into HTTP requests to a configured server and
 * announces sign-in and report outcomes through signals. Operations that use the server first pass
 * requireSupport or requirePlayer, which throw, and then go through send(), whose callback gets
 * the parsed answer. The signed-in player, the running transfers and the signals live in one State
 * object shared by the static methods. A player must be set, normally by a successful sign-in,
 * before anything can be reported or shown.
 */
#include "platform/native/GameCenter.h"

#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/ExtensionSupport.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestMethod.h"
#include "runtime/net/URLVariables.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace brimble {

using native::DeviceLog;

namespace {

struct State {
    std::string server;
    // Holds a value only while a player is signed in; requirePlayer tests it, so code after that
    // call may dereference it.
    std::optional<std::string> player;
    native::RecorderSeam<GameCenter::Report> reports;
    // Transfers under way; each is let go on a later turn than the one its answer came on.
    std::vector<std::shared_ptr<rt::URLLoader>> loaders;
    // Bumped by a reset, so that an answer to an earlier test's request is dropped.
    int generation {0};
    Signal<> authenticated;
    Signal<> notAuthenticated;
    Signal<> achievementReported;
    Signal<> achievementReportFailed;
    Signal<> scoreReported;
    Signal<> scoreReportFailed;
};

State& state()
{
    static State s;
    static const rt::testing::ResetOnce resetRegistration {"brimble::GameCenter", &GameCenter::resetForTesting};
    return s;
}

void requireSupport()
{
    if (!GameCenter::isSupported())
        throw rt::Error(GameCenter::NOT_SUPPORTED);
}

void requirePlayer()
{
    // Support is tested first, so a call off iOS reports the missing platform even when a test has
    // set a player.
    requireSupport();
    if (!state().player)
        throw rt::Error(GameCenter::NOT_AUTHENTICATED);
}

void release(const std::shared_ptr<rt::URLLoader>& loader)
{
    // release runs inside the loader's own event listener, where dropping the last reference could
    // destroy the loader in the middle of its dispatch. The posted task holds a weak pointer: if a
    // reset has freed the loader by then, lock gives null and nothing is removed.
    rt::postTask([weak = std::weak_ptr<rt::URLLoader>(loader)] {
        auto& loaders = state().loaders;
        auto held = weak.lock();
        loaders.erase(std::remove(loaders.begin(), loaders.end(), held), loaders.end());
    });
}

// One call to the server; `done` gets the answer's JSON, or undefined when it failed.
void send(std::string_view method, const std::string& path, const rt::URLVariables* fields,
    std::function<void(const rt::Value&)> done)
{
    State& s = state();
    const int generation = s.generation;
    if (s.server.empty()) {
        // Without a server the failure is posted rather than reported at once, so the caller has
        // returned before its signal fires.
        rt::postTask([generation, done = std::move(done)] {
            if (generation == state().generation)
                done(rt::Value());
        });
        return;
    }
    rt::URLRequest request(s.server + path);
    request.setMethod(method);
    if (fields)
        request.setData(*fields);
    auto loader = rt::URLLoader::create();
    std::weak_ptr<rt::URLLoader> weak = loader;
    // Both listeners share this function, which holds the loader weakly: a strong pointer stored
    // in the loader's own listeners would form a cycle and keep it alive. release comes before the
    // generation test, so an outdated answer still frees its loader.
    auto finish = std::make_shared<std::function<void(bool)>>([weak, generation, done](bool delivered) {
        auto held = weak.lock();
        if (held)
            release(held);
        if (generation != state().generation)
            return;
        // Stays undefined on an I/O error or unreadable JSON, which the callbacks treat as a
        // failure.
        rt::Value answer;
        if (delivered && held) {
            try {
                answer = rt::JSON::parse(held->data().toString());
            } catch (const std::exception&) {
                DeviceLog::write("Game Center answer is not JSON");
            }
        }
        done(answer);
    });
    loader->addEventListener(rt::Event::COMPLETE, [finish] { (*finish)(true); });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [finish] { (*finish)(false); });
    // This list has the lasting strong reference; the local one ends with this function, while the
    // transfer is still to be answered.
    s.loaders.push_back(loader);
    loader->load(request);
}

bool accepted(const rt::Value& answer)
{
    // An undefined answer is not an object and so counts as refused, as does one whose "reported"
    // is false.
    return answer.isObject() && answer.get("reported").toBoolean();
}

} // namespace

bool GameCenter::isSupported()
{
    return native::manufacturerIsIOS();
}

bool GameCenter::isAuthenticated()
{
    return state().player.has_value();
}

std::optional<std::string> GameCenter::localPlayerId()
{
    return state().player;
}

void GameCenter::authenticateLocalPlayer()
{
    requireSupport();
    DeviceLog::write("Game Center: authenticating the local player");
    send(rt::URLRequestMethod::POST, "/gamecenter/authenticate", nullptr, [](const rt::Value& answer) {
        State& s = state();
        rt::Value id = answer.isObject() ? answer.get("playerID") : rt::Value();
        if (id.isString() && !id.asString().empty()) {
            // Set before the signal goes out, so a listener may report a score straight away
            // without meeting NOT_AUTHENTICATED.
            s.player = id.asString();
            DeviceLog::write("Game Center: local player authenticated");
            s.authenticated.dispatch();
        } else {
            // A failed repeat of the sign-in also signs out the player set earlier.
            s.player.reset();
            DeviceLog::write("Game Center: local player not authenticated");
            s.notAuthenticated.dispatch();
        }
    });
}

Signal<>& GameCenter::localPlayerAuthenticated()
{
    requireSupport();
    return state().authenticated;
}

Signal<>& GameCenter::localPlayerNotAuthenticated()
{
    requireSupport();
    return state().notAuthenticated;
}

Signal<>& GameCenter::localPlayerAchievementReported()
{
    requireSupport();
    return state().achievementReported;
}

Signal<>& GameCenter::localPlayerAchievementReportFailed()
{
    requireSupport();
    return state().achievementReportFailed;
}

Signal<>& GameCenter::localPlayerScoreReported()
{
    requireSupport();
    return state().scoreReported;
}

Signal<>& GameCenter::localPlayerScoreReportFailed()
{
    requireSupport();
    return state().scoreReportFailed;
}

void GameCenter::reportScore(const std::string& category, std::int32_t value)
{
    requirePlayer();
    State& s = state();
    // Recorded before the transfer, so the record shows what was submitted whether or not the
    // server accepts it.
    s.reports.record(GameCenter::Report {"score", category, static_cast<double>(value)});
    rt::URLVariables fields;
    fields.set("playerID", *s.player);
    fields.set("category", category);
    fields.set("value", static_cast<double>(value));
    send(rt::URLRequestMethod::POST, "/gamecenter/scores", &fields, [](const rt::Value& answer) {
        if (accepted(answer))
            state().scoreReported.dispatch();
        else
            state().scoreReportFailed.dispatch();
    });
}

void GameCenter::reportAchievement(const std::string& category, double value, bool banner)
{
    requirePlayer();
    State& s = state();
    s.reports.record(GameCenter::Report {"achievement", category, value});
    rt::URLVariables fields;
    fields.set("playerID", *s.player);
    fields.set("identifier", category);
    fields.set("progress", value);
    fields.set("banner", banner);
    send(rt::URLRequestMethod::POST, "/gamecenter/achievements", &fields, [](const rt::Value& answer) {
        if (accepted(answer))
            state().achievementReported.dispatch();
        else
            state().achievementReportFailed.dispatch();
    });
}

void GameCenter::showStandardAchievements()
{
    requirePlayer();
    // The id goes into a query string, so it must be escaped: "a&b" is sent as "a%26b" and does
    // not start a second parameter.
    const std::string path = "/gamecenter/achievements?playerID=" + rt::encodeURIComponent(*state().player);
    send(rt::URLRequestMethod::GET, path, nullptr, [](const rt::Value& answer) {
        rt::Value list = answer.isObject() ? answer.get("achievements") : rt::Value();
        if (!list.isArray()) {
            DeviceLog::write("Game Center achievements view: the achievements could not be loaded");
            return;
        }
        DeviceLog::write("Game Center achievements view");
        for (const rt::Value& item : list.asArray()->items)
            DeviceLog::write("  " + item.get("identifier").toString() + " " + item.get("progress").toString());
    });
}

void GameCenter::setServer(std::string baseUrl)
{
    // Request paths begin with a slash and are appended unchanged, so a base URL that ends in one
    // yields two in a row.
    state().server = std::move(baseUrl);
}

native::RecorderSeam<GameCenter::Report>& GameCenter::recorderSeam()
{
    return state().reports;
}

void GameCenter::setLocalPlayerForTesting(std::optional<std::string> playerId)
{
    state().player = std::move(playerId);
}

void GameCenter::resetForTesting()
{
    State& s = state();
    s.server.clear();
    s.player.reset();
    s.reports.install(nullptr);
    s.loaders.clear();
    // Clearing the list does not recall tasks already posted; the new number makes their answers
    // drop out before they touch the next test's state.
    ++s.generation;
    for (Signal<>* signal : {&s.authenticated, &s.notAuthenticated, &s.achievementReported, &s.achievementReportFailed,
             &s.scoreReported, &s.scoreReportFailed})
        signal->removeAll();
}

} // namespace brimble
