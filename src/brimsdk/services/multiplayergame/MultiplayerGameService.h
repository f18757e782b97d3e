#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "brimsdk/core/BrimModel.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace brim {

class BrimApp;
class BrimConnection;
class BrimMultiplayerGame;
class BrimUser;

// The turn-based game records of the maker's applications per contact and group: turns server
// data into records, reads them back from the store, and sends turn changes, deletions, nudges and
// list requests. Reached through Brim; only one instance exists.
class MultiplayerGameService final {
public:
    using GamePtr = std::shared_ptr<BrimMultiplayerGame>;
    using GameList = std::vector<GamePtr>;
    using ConnectionPtr = std::shared_ptr<BrimConnection>;
    using AppPtr = std::shared_ptr<BrimApp>;

    static MultiplayerGameService& instance();
    // Throws "MultiplayerGameService should only be accessed via Brim.multiplayerGameService" when the instance exists
    // already.
    MultiplayerGameService();
    MultiplayerGameService(const MultiplayerGameService&) = delete;
    MultiplayerGameService& operator=(const MultiplayerGameService&) = delete;

    // Queued on the library's signal queue when a game's raw state changes.
    const std::shared_ptr<brimble::Signal<GamePtr>> gameStateChanged {std::make_shared<brimble::Signal<GamePtr>>()};
    // The store's signals for game records.
    const ModelSignalPtr addedGame;
    const ModelSignalPtr updatedGame;
    const ModelSignalPtr removedGame;
    const ModelSignalPtr changedGame;

    // The record of one game data object in `owner`; null without "appId" or without an owner.
    GamePtr processGameData(const rt::Value& gameData, const ConnectionPtr& owner, bool dispatchNow = false);
    // Gives the turn to the signed-in user ("myTurnNew", "myTurn") or to the opponent ("opponentTurn").
    brimble::FuturePtr<GamePtr> createOrUpdateGame(
        const ConnectionPtr& connection, const std::string& state, const rt::Value& gameData = rt::Value::null());
    brimble::FuturePtr<GamePtr> nudgeGame(const GamePtr& game, const std::string& message, bool useFacebook = false);
    brimble::FuturePtr<GamePtr> deleteGame(const GamePtr& game);
    // Without a connection the application's whole list, which also drops the records it no
    // longer names.
    brimble::FuturePtr<GameList> getGames(const ConnectionPtr& connection = nullptr, AppPtr app = nullptr);

    GameList getCachedGames() const;
    GameList getCachedGamesOfApp(const AppPtr& app) const;
    // Games of contacts with that user; games of groups never match.
    GameList getCachedGamesOfUser(const std::shared_ptr<BrimUser>& user) const;

    static void resetForTesting();

private:
    // One connection's game data of a list reply into a record added to the connection.
    GamePtr takeGame(rt::Value gameData, const ConnectionPtr& connection, const AppPtr& app, const char* where);
    GameList finishList(const rt::Value& reply, ConnectionPtr connection, const AppPtr& app);
};

} // namespace brim
