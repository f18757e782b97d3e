/*
 * Changes the player's flags first on the local user and then on the game server, and lets the
 * server's answer have the last word. The changing calls share send, which takes one of the
 * client's flag calls as a member pointer, while getFlags goes through fetchFlags. Both paths end
 * in onFlagsReceived, which decodes the body, replaces the local set and settles the future. The
 * request callbacks hold the future and not the controller, and the user is looked up again when
 * an answer arrives.
 */
#include "logic/controller/UserFlagsController.h"

#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IJsonUtil.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ReplyDecoder.h"
#include "logic/controller/SessionController.h"
#include "runtime/json/JSON.h"

namespace brimble {

namespace {

std::shared_ptr<User> currentUser()
{
    IGame* game = IGame::instance();
    return game ? game->getUser() : nullptr;
}

// Empty without a game as well as before the player has an id; getFlags takes both to mean that it
// cannot ask yet.
std::string currentUserId()
{
    IGame* game = IGame::instance();
    return game ? game->getUserId() : std::string();
}

} // namespace

// A client set from outside wins even while a game runs. The raw pointer does not keep the client
// alive, so callers use it at once and do not store it.
ServerCallManager* UserFlagsController::serverCallManager() const
{
    if (_calls)
        return _calls.get();
    IGame* game = IGame::instance();
    return game ? game->serverCallManager().get() : nullptr;
}

FuturePtr<rt::Value> UserFlagsController::send(Call call, const rt::Value& flags)
{
    auto future = TriggerFuture<rt::Value>::create();
    ServerCallManager* calls = serverCallManager();
    if (!calls) {
        future->fail(rt::Value("NO_GAME_SERVER"));
        return future;
    }
    (calls->*call)(
        currentUserId(), flags, [future](const rt::Value& body) { onFlagsReceived(future, body); },
        [future](const rt::Value& failure) { future->fail(failure); });
    return future;
}

FuturePtr<rt::Value> UserFlagsController::addFlag(const std::string& flag, const rt::Value& value)
{
    std::shared_ptr<User> user = currentUser();
    // An undefined value becomes null before it is used, so the record and the request hold the
    // same thing: addFlag("n") sends {"n":null}.
    rt::Value sent = value.isUndefined() ? rt::Value::null() : value;
    // Without a user only the local change is skipped; the request still goes out, unlike in
    // setFlags.
    if (user)
        user->addFlag(flag, sent);
    rt::Value flags = rt::Value::newObject();
    flags.set(flag, sent);
    return send(&ServerCallManager::setUserFlags, flags);
}

FuturePtr<rt::Value> UserFlagsController::deleteFlags(const std::vector<std::string>& flags)
{
    std::shared_ptr<User> user = currentUser();
    rt::Value names = rt::Value::newArray();
    // Names are taken as given: one listed twice is sent twice, and an empty list still sends an
    // empty array.
    for (const auto& name : flags) {
        if (user)
            user->deleteFlag(name);
        names.asArray()->push(name);
    }
    return send(&ServerCallManager::deleteUserFlags, names);
}

FuturePtr<rt::Value> UserFlagsController::getFlags()
{
    if (!currentUser())
        return Future<rt::Value>::failed(Failure(rt::Value("NOT_LOGGED_IN")));
    // The server's set, not the record's: the record may still hold the flags of an earlier
    // session, stored before the server gave the player new ones.
    auto future = TriggerFuture<rt::Value>::create();
    ServerCallManager* calls = serverCallManager();
    if (!calls) {
        future->fail(rt::Value("NO_GAME_SERVER"));
        return future;
    }
    if (!currentUserId().empty()) {
        fetchFlags(*calls, future);
        return future;
    }
    // The player's game id comes with the game session: the flags are asked for once it started.
    IGame* game = IGame::instance();
    const auto& session = game ? game->sessionController() : nullptr;
    if (!session) {
        future->fail(rt::Value("NOT_LOGGED_IN"));
        return future;
    }
    // Game, controller and client are looked up afresh when the session starts, since those
    // present at the call may be gone by then. Only the future is captured, and it stays open
    // until the listener runs.
    session->sessionStarted()->addOnce(Listener<>::create([future] {
        IGame* game = IGame::instance();
        const auto& flags = game ? game->userFlagsController() : nullptr;
        ServerCallManager* calls = flags ? flags->serverCallManager() : nullptr;
        if (calls && !currentUserId().empty())
            fetchFlags(*calls, future);
        else
            future->fail(rt::Value("NOT_LOGGED_IN"));
    }));
    return future;
}

void UserFlagsController::fetchFlags(ServerCallManager& calls, const std::shared_ptr<TriggerFuture<rt::Value>>& future)
{
    calls.getUserFlags(
        currentUserId(), [future](const rt::Value& body) { onFlagsReceived(future, body); },
        [future](const rt::Value& failure) { future->fail(failure); });
}

FuturePtr<rt::Value> UserFlagsController::setFlags(const rt::Value& flags)
{
    // Counted before the user check, so a call refused with NOT_LOGGED_IN counts too.
    ++flagUpdates;
    std::shared_ptr<User> user = currentUser();
    if (!user)
        return Future<rt::Value>::failed(Failure(rt::Value("NOT_LOGGED_IN")));
    // Taken at once, so that the game goes on with them; the server's answer then replaces them.
    if (flags.isObject()) {
        // Merges into the record: flags not named here stay until the server's answer replaces the
        // set.
        for (const auto& [name, value] : flags.asObject()->entries())
            user->addFlag(name, value);
    }
    // Anything but an object changes nothing locally and goes out as {}, yet the answer's flags
    // still replace the record.
    return send(&ServerCallManager::setUserFlags, flags.isObject() ? flags : rt::Value::newObject());
}

void UserFlagsController::onFlagsReceived(
    const std::shared_ptr<TriggerFuture<rt::Value>>& future, const rt::Value& body)
{
    rt::Value result;
    try {
        result = ReplyDecoder::decode(body);
    } catch (const std::exception&) {
        Logger::error("Get User Flags", "Wrong data sent");
        future->fail(rt::Value("Wrong data sent"));
        return;
    }
    if (result.isNullish()) {
        Logger::warn("Get User Flags", "no body");
        future->fail(rt::Value("no body"));
        return;
    }
    // An error alone does not decide the outcome: {"error":"partly","data":{"s":1}} is logged
    // here, then stored and completed below. The reference type check keeps hasOwn away from a
    // bare number or string, which ends at "No flags".
    if (result.isReferenceType() && result.hasOwn("error"))
        Logger::error("Get User Flags", result.get("error").toString());
    if (result.isReferenceType() && result.hasOwn("data")) {
        Logger::info("Get User Flags", "successfully updated from server");
        rt::Value data = result.get("data");
        // A null "data" means that the player has no flags, so the local set is emptied and not
        // left as it was.
        if (data.isNull())
            data = rt::Value::newObject();
        // With no user by now the flags are dropped, and the future still completes.
        if (std::shared_ptr<User> user = currentUser())
            user->setFlags(data);
        future->complete(rt::Value::null());
        return;
    }
    Logger::warn("Get User Flags", "No flags");
    future->fail(rt::Value("No flags"));
}

} // namespace brimble
