/*
 * Keeps one record per pairing of connection and app and turns server replies into those records.
 * The request methods check their arguments first and hand back a failed future when they refuse.
 * Replies to turn changes and list requests then go through processGameData, which finds or
 * creates the record in the store, and through addToConnection, which hangs it on its connection.
 * Signals raised on the way wait in the shared signal queue, and getGames releases that queue once
 * its records and connections are up to date. The cached getters read the store without sending
 * anything.
 */
#include "brimsdk/services/multiplayergame/MultiplayerGameService.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/multiplayergame/BrimMultiplayerGame.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Text.h"

#include <algorithm>

namespace brim {

namespace {

using rt::Value;
using GamePtr = MultiplayerGameService::GamePtr;
using GameList = MultiplayerGameService::GameList;

constexpr const char* TAG = "MultiplayerGameService";

// A null connection is not a group, so callers that need a connection test for null separately.
bool isGroup(const MultiplayerGameService::ConnectionPtr& c)
{
    return std::dynamic_pointer_cast<BrimGroup>(c) != nullptr;
}

// No app at all counts as not refused; getGames relies on this when it is called with a connection
// alone.
bool isRefusedApp(const std::shared_ptr<BrimApp>& app)
{
    return app && app->id() == BrimApp::NATTERLY;
}

// The "update"."game" object of a reply (connection id to game data); null without one.
Value updatedGames(const Value& reply)
{
    // A reply without "update", such as {"success":true}, is an ordinary answer and gives null
    // silently. The warning below is kept for a "game" member that is there but has the wrong
    // shape.
    Value update = reply.isReferenceType() ? reply.get("update") : Value();
    if (!update.isReferenceType() || !update.hasOwn("game"))
        return Value::null();
    Value games = update.get("game");
    if (!games.isObject()) {
        BrimLogger::warn(TAG, "skipped \"update\".\"game\": not an object");
        return Value::null();
    }
    return games;
}

// Passes a list of one game, which is merged into the games the connection already holds: a
// contact with one game has two after a game of a second app is added.
void addToConnection(const GamePtr& game, const MultiplayerGameService::ConnectionPtr& connection)
{
    auto list = ModelVectors::of("com.corvane.brimsdk.models::BrimMultiplayerGame");
    list->push(Value(game));
    connection->changeIterableProperty("_games", Value(list), false);
}

// Keeps each connection once, in the order first seen, so that a connection with several games in
// one reply gets a single store update at the end.
void touch(std::vector<MultiplayerGameService::ConnectionPtr>& touched, const MultiplayerGameService::ConnectionPtr& c)
{
    if (std::find(touched.begin(), touched.end(), c) == touched.end())
        touched.push_back(c);
}

} // namespace

MultiplayerGameService& MultiplayerGameService::instance()
{
    // A function-local static is built on the first call alone, so the reset hook is registered
    // once however often instance() runs.
    static const rt::testing::ResetOnce resetRegistration {
        "brim::MultiplayerGameService", &MultiplayerGameService::resetForTesting};
    return ServiceSingleton<MultiplayerGameService>::instance();
}

// The four signals are the store's own for this record class, so they also report changes made to
// game records outside this service. The claim in the body runs after they are set.
MultiplayerGameService::MultiplayerGameService()
    : addedGame(Store::instance().added(BrimMultiplayerGame::staticClassInfo()))
    , updatedGame(Store::instance().updated(BrimMultiplayerGame::staticClassInfo()))
    , removedGame(Store::instance().removed(BrimMultiplayerGame::staticClassInfo()))
    , changedGame(Store::instance().changed(BrimMultiplayerGame::staticClassInfo()))
{
    ServiceSingleton<MultiplayerGameService>::claim(
        "MultiplayerGameService should only be accessed via Brim.multiplayerGameService");
}

// Finds or creates the record and applies just the members that the data carries; absent members
// leave the earlier values alone. It does not attach the record to the connection's list, which
// callers do with addToConnection.
GamePtr MultiplayerGameService::processGameData(const Value& gameData, const ConnectionPtr& owner, bool dispatchNow)
{
    if (!gameData.isObject() || !gameData.hasOwn("appId")) {
        BrimLogger::warn(TAG, "attempting to create a game without appId!");
        return nullptr;
    }
    if (!owner) {
        // Without its connection a game has no id.
        BrimLogger::error(TAG, "owner is null");
        return nullptr;
    }
    // Only the id is passed on, so nothing else in the game data can reach the app record.
    auto app = Brim::appService().processAppData(Value::object({{"appId", gameData.get("appId")}}), true);
    if (!app) {
        BrimLogger::warn(TAG, "attempting to create a game without appId!");
        return nullptr;
    }
    Store& store = Store::instance();
    // The id joins both halves of the pairing: connection "k1" and app "Flickory" give
    // "k1:Flickory". A second message for the same pair therefore updates the same record, while a
    // group with the same app gets another.
    const std::string id = owner->id() + ":" + app->id();
    auto game = store.getModel<BrimMultiplayerGame>(id);
    if (!game) {
        game = std::make_shared<BrimMultiplayerGame>(id);
        // Connection and app follow from the id, so they are set at creation and left alone when a
        // later call finds the record.
        game->changeProperty("_connection", Value(owner));
        game->changeProperty("_app", Value(app));
        store.updateModel(game, false, true);
    }
    // changeProperty tells whether the value differed, so a repeated state queues no signal. The
    // signal is queued and not sent at once, which lets listeners see the record after the
    // remaining members are applied.
    if (gameData.hasOwn("state") && game->changeProperty("_rawState", gameData.get("state")))
        Brim::signalQueue().queueSignalWithValue(gameStateChanged, Value(game));
    if (gameData.hasOwn("lastUpdatedAt"))
        game->changeProperty("_lastActionAt", gameData.get("lastUpdatedAt"));
    // Both members feed the same "_data" property. When a message has both, "data" is applied
    // second, on top of "customData".
    for (const char* member : {"customData", "data"}) {
        if (!gameData.hasOwn(member))
            continue;
        Value data = gameData.get(member);
        // changeDynamicProperty also returns false for data that changes nothing, hence the extra
        // isObject test: an object repeating known data is no reason to warn. The value may also
        // be JSON text, which is why it is not required to be an object beforehand.
        if (!data.isNullish() && !game->changeDynamicProperty("_data", data) && !data.isObject())
            BrimLogger::warn(TAG, "skipped \"" + std::string(member) + "\" of game " + id + ": not an object");
    }
    store.updateModel(game, dispatchNow, true);
    return game;
}

// Works out whose turn the state means, sends it as "turn_" plus that user's id, and builds the
// record from the reply. The local record is not touched before the reply arrives.
brimble::FuturePtr<GamePtr> MultiplayerGameService::createOrUpdateGame(
    const ConnectionPtr& connection, const std::string& state, const Value& gameData)
{
    auto running = Brim::app();
    if (!connection || isRefusedApp(running) || isGroup(connection))
        return brimble::Future<GamePtr>::failed();
    // Looks for this connection's game of the running app. It is needed for the opponent's turn,
    // where the opponent's id is read from the record.
    GamePtr existing;
    for (const auto& model : connection->games()) {
        auto game = std::dynamic_pointer_cast<BrimMultiplayerGame>(model);
        if (!game) {
            BrimLogger::warn(TAG, "a null game has been detected");
            continue;
        }
        // Skipping games without an app also keeps them from matching below when no app is running
        // and both pointers would be null.
        if (!game->app()) {
            BrimLogger::error(TAG, "a game's app model is null!");
            continue;
        }
        if (game->app() == running) {
            existing = game;
            break;
        }
    }
    std::optional<std::string> turnOf;
    if (state == BrimMultiplayerGame::MY_TURN_NEW || state == BrimMultiplayerGame::MY_TURN) {
        turnOf = Brim::meID();
    } else if (state == BrimMultiplayerGame::OPPONENT_TURN) {
        // A first move cannot go to the opponent: without a record there is nobody to read the
        // opponent's id from.
        if (!existing) {
            BrimLogger::error(TAG, "game must be created before sending to opponent!");
            return brimble::Future<GamePtr>::failed();
        }
        if (auto opponent = existing->opponent())
            turnOf = opponent->id();
    } else {
        BrimLogger::error(TAG, "invalid state");
        return brimble::Future<GamePtr>::failed();
    }
    // Catches a missing signed-in user as well as a game without an opponent. Otherwise the state
    // sent would be a bare "turn_" that names nobody.
    if (!turnOf || turnOf->empty()) {
        BrimLogger::error(TAG, "invalid state");
        return brimble::Future<GamePtr>::failed();
    }
    // Null, undefined and an object without keys are all sent as an empty object, so "data" is
    // present in every turn request.
    const bool noData = gameData.isNullish() || (gameData.isObject() && gameData.asObject()->keys().empty());
    Value params = Value::object({{"state", Value("turn_" + *turnOf)}, {"connectionId", Value(connection->id())},
        {"data", noData ? Value::newObject() : gameData}});
    brimble::FuturePtr<Value> request = BrimServerRequest::call("/game/update", params);
    // The callback holds the connection, which keeps it alive until the reply, and reaches the
    // service through instance() instead of holding a pointer to it.
    return request->map([connection](const Value& reply) -> GamePtr {
        Value games = updatedGames(reply);
        Value data = games.isObject() ? games.get(connection->id()) : Value();
        // A reply without data for this connection still completes the future, with a null game,
        // so callers must check the result as well as the failure.
        if (!data.isObject())
            return nullptr;
        // The reply may leave out the app because the request was made by the running one;
        // processGameData would reject the data without it.
        if (!data.hasOwn("appId"))
            if (auto running = Brim::app())
                data.set("appId", Value(running->id()));
        auto game = MultiplayerGameService::instance().processGameData(data, connection, false);
        if (game)
            addToConnection(game, connection);
        else
            BrimLogger::warn("MultiplayerGameService.createOrUpdateGame", "null game created");
        Store::instance().updateModel(connection, true, true);
        return game;
    });
}

// Sends the opponent's turn again together with a notification carrying the message. The result is
// the game passed in, not the one built from the turn's reply.
brimble::FuturePtr<GamePtr> MultiplayerGameService::nudgeGame(
    const GamePtr& game, const std::string& message, bool useFacebook)
{
    auto opponent = game ? game->opponent() : nullptr;
    auto me = Brim::meID();
    if (!game || !opponent || !me)
        return brimble::Future<GamePtr>::failed();
    Value params = Value::object({{"recipientId", Value(opponent->id())}, {"text", Value(message)},
        {"useFacebook", useFacebook}, {"senderId", Value(*me)}});
    // The server allows a nudge while the opponent's turn waits: that turn is what goes out again.
    std::string state = game->state().value_or("");
    // createOrUpdateGame does not accept "opponentTurnNudge", so it is mapped back to
    // "opponentTurn", which gives the same "turn_" plus opponent id on the wire.
    if (state == BrimMultiplayerGame::OPPONENT_TURN_NUDGE)
        state = std::string(BrimMultiplayerGame::OPPONENT_TURN);
    auto turn = createOrUpdateGame(game->connection(), state, game->data());
    brimble::FuturePtr<Value> notification = BrimSDKRequest::call("/client/notification/send", params, "POST", 0);
    return turn->join(notification)->map([game](const Value&) { return game; });
}

brimble::FuturePtr<GamePtr> MultiplayerGameService::deleteGame(const GamePtr& game)
{
    // Only the running app's games can be deleted. Testing the game's app for null first stops two
    // null pointers from passing as equal when no app is running.
    if (!game || !game->app() || game->app() != Brim::app()) {
        BrimLogger::error(TAG, "cannot delete the game of another app");
        return brimble::Future<GamePtr>::failed();
    }
    auto connection = game->connection();
    auto me = Brim::meID();
    if (!connection || !me)
        return brimble::Future<GamePtr>::failed();
    // Any "deletedBy_" state reads as "deleted". If the opponent u1 has already deleted the game,
    // its raw state is "deletedBy_u1" and this request sends plain "deleted"; for a game still in
    // play it sends "deletedBy_" plus the own id.
    const std::string rawState = game->state() == std::optional<std::string>(std::string(BrimMultiplayerGame::DELETED))
        ? std::string("deleted")
        : "deletedBy_" + *me;
    Value params = Value::object(
        {{"state", Value(rawState)}, {"connectionId", Value(connection->id())}, {"data", Value::null()}});
    brimble::FuturePtr<Value> request = BrimServerRequest::call("/game/update", params);
    // The record is changed and removed after the server has answered, so a failed request leaves
    // it in place. State and data are set first, while the record is still in the store.
    return request->map([game, rawState](const Value&) {
        game->changeProperty("_rawState", Value(rawState));
        game->changeProperty("_data", Value::null());
        game->remove();
        return game;
    });
}

// Shared step for every entry of a list reply. The app that was asked for fills in a missing
// "appId"; with no such app the entry is rejected, and `where` names the list in the warning.
GamePtr MultiplayerGameService::takeGame(
    Value gameData, const ConnectionPtr& connection, const AppPtr& app, const char* where)
{
    if (gameData.isObject() && !gameData.hasOwn("appId") && app)
        gameData.set("appId", Value(app->id()));
    auto game = processGameData(gameData, connection, false);
    if (game)
        addToConnection(game, connection);
    else
        BrimLogger::warn(where, "null game created");
    return game;
}

// Chooses the request from the connection and app given, then reads either shape of reply: games
// keyed by connection id under "update", or the array under "games".
brimble::FuturePtr<GameList> MultiplayerGameService::getGames(const ConnectionPtr& connection, AppPtr app)
{
    auto running = Brim::app();
    // The running app is the default just when both arguments are missing. A connection alone
    // keeps the app null, which asks for the contact's games across apps.
    if (!connection && !app)
        app = running;
    if (isRefusedApp(app) || isGroup(connection))
        return brimble::Future<GameList>::failed();
    brimble::FuturePtr<Value> request;
    // The running app asks "/game/get" for one connection or "/game/list" for all of them; another
    // app goes through "/games/list" in both cases.
    if (app && app == running) {
        request = connection ? BrimServerRequest::call(
                      "/game/get", Value::object({{"connectionId", Value(connection->id())}}), Value(app))
                             : BrimServerRequest::call("/game/list", Value::null(), Value(app));
    } else if (app) {
        request = BrimServerRequest::call("/games/list",
            connection ? Value::object({{"connectionId", Value(connection->id())}}) : Value::null(), Value(app));
    } else if (connection) {
        // An empty id would leave a hole in the path. The encoding below keeps an id with a slash
        // within one path segment.
        if (connection->id().empty())
            return brimble::Future<GameList>::failed();
        request = BrimSDKRequest::call(
            "/multiplayerGame/contact/" + rt::encodeURIComponent(connection->id()) + "/list", Value::null(), "POST", 0);
    }
    // Reached when neither connection nor app was given and no app is running, so none of the
    // branches applied.
    if (!request) {
        BrimLogger::error(
            TAG, "If this error is reached then the laws of physics have broken down and you are now an octupus.");
        return brimble::Future<GameList>::failed();
    }
    // chain and not map, because connections the store does not know need a second request before
    // the list is complete.
    return request->chain([connection, app](const Value& reply) -> brimble::FuturePtr<GameList> {
        auto& self = MultiplayerGameService::instance();
        Store& store = Store::instance();
        // A reply for one connection says nothing about the others, so flagging is limited to
        // requests without a connection. It comes before the reply is read, so that the games
        // named there are refreshed after being flagged.
        if (!connection) {
            if (app)
                store.flagGarbage(BrimMultiplayerGame::staticClassInfo(), std::string("_app"), Value(app));
            else
                store.flagGarbage(BrimMultiplayerGame::staticClassInfo());
        }
        // Shared pointers, because the callback for missing connections goes on filling both after
        // this function has returned.
        auto result = std::make_shared<GameList>();
        auto touched = std::make_shared<std::vector<ConnectionPtr>>();
        std::vector<std::string> missing;
        // App data goes in before the games, whose processing passes on nothing but an app id.
        if (reply.isReferenceType() && reply.hasOwn("app"))
            Store::processMultipleModelsWithData(reply, "app",
                [](const Value& entry) -> BrimModelPtr { return Brim::appService().processAppData(entry, true); });
        Value games = updatedGames(reply);
        // The connection last used. It starts as the requested one, so a reply naming just that
        // connection needs no lookup in the store.
        ConnectionPtr inHand = connection;
        if (games.isObject()) {
            for (const auto& key : games.asObject()->keys()) {
                if (!inHand || inHand->id() != key) {
                    auto duo = store.getModel<BrimDuo>(key);
                    if (!duo) {
                        missing.push_back(key);
                        continue;
                    }
                    inHand = duo;
                }
                if (auto game = self.takeGame(games.get(key), inHand, app, "MultiplayerGameService.getGames"))
                    result->push_back(game);
                touch(*touched, inHand);
            }
        }
        // Fetches all unknown connections in one request. This branch returns its own future and
        // so updates the touched connections and releases the signals itself.
        if (!missing.empty()) {
            return Brim::duoService()
                .getDuosFromIds(true, missing)
                ->map([games, app, result, touched](const DuoService::DuoList& duos) {
                    for (const auto& duo : duos) {
                        if (!duo)
                            continue;
                        // Data is looked up by the id of the connection received, so the order in
                        // which they come back does not matter.
                        if (auto game = MultiplayerGameService::instance().takeGame(
                                games.get(duo->id()), duo, app, "MultiplayerGameService.getGames (missing games)"))
                            result->push_back(game);
                        touch(*touched, duo);
                    }
                    for (const auto& c : *touched)
                        Store::instance().updateModel(c, false, true);
                    Brim::signalQueue().releaseSignalDispatchQueue();
                    return *result;
                });
        }
        if (reply.isReferenceType() && reply.hasOwn("games")) {
            Value list = reply.get("games");
            if (list.isArray()) {
                for (const auto& entry : list.asArray()->items) {
                    if (!entry.isObject()) {
                        BrimLogger::warn("MultiplayerGameService.getGames (legacy)", "null game created");
                        continue;
                    }
                    Value contactId = entry.get("contactId");
                    // Consecutive entries of the same contact reuse the connection in hand. An
                    // entry without a contact id cannot be compared, so it goes to processDuoData,
                    // which also gets its user id.
                    if (!inHand || contactId.isNullish() || inHand->id() != contactId.toString()) {
                        auto duo = Brim::duoService().processDuoData(
                            Value::object({{"contactId", contactId}, {"userId", entry.get("userId")}}), false);
                        if (!duo) {
                            BrimLogger::warn("MultiplayerGameService.getGames (legacy)", "null game created");
                            continue;
                        }
                        inHand = duo;
                    }
                    if (auto game = self.takeGame(entry, inHand, app, "MultiplayerGameService.getGames (legacy)"))
                        result->push_back(game);
                    touch(*touched, inHand);
                }
            } else {
                BrimLogger::warn(TAG, "skipped \"games\": not a list");
            }
        }
        // Updating after the loops gives each connection one update with all its new games instead
        // of one per game.
        for (const auto& c : *touched)
            store.updateModel(c, false, true);
        if (!connection) {
            // Uses the same app filter as flagGarbage above; the two must stay alike so that
            // exactly the flagged set is considered.
            if (app)
                store.takeOut(BrimMultiplayerGame::staticClassInfo(), std::string("_app"), Value(app));
            else
                store.takeOut(BrimMultiplayerGame::staticClassInfo());
        }
        // Released last, so listeners run when the records, the connections and the removals are
        // all in place.
        Brim::signalQueue().releaseSignalDispatchQueue();
        return brimble::Future<GameList>::completed(*result);
    });
}

GameList MultiplayerGameService::getCachedGames() const
{
    return ModelVectors::held<BrimMultiplayerGame>();
}

// Compares pointers, not ids, which works because the store keeps one record per app.
GameList MultiplayerGameService::getCachedGamesOfApp(const AppPtr& app) const
{
    GameList out;
    for (const auto& game : getCachedGames())
        if (game->app() == app)
            out.push_back(game);
    return out;
}

GameList MultiplayerGameService::getCachedGamesOfUser(const std::shared_ptr<BrimUser>& user) const
{
    GameList out;
    for (const auto& game : getCachedGames()) {
        // The cast gives null for a group, so its games are left out even if the user is a member.
        auto duo = std::dynamic_pointer_cast<BrimDuo>(game->connection());
        if (duo && duo->user() == user)
            out.push_back(game);
    }
    return out;
}

void MultiplayerGameService::resetForTesting()
{
    ServiceSingleton<MultiplayerGameService>::reset();
}

} // namespace brim
