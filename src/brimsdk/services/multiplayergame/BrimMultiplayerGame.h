#pragma once

#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/WeakModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brim {

class BrimApp;
class BrimConnection;
class BrimUser;

// The turn-based game record of one application in one contact or group: whose turn it is (the
// server's raw state), when it last changed and the game's free data with the scores. Its id is
// the connection's id, ":" and the application's id.
class BrimMultiplayerGame : public BrimModel {
    RT_CLASS(BrimMultiplayerGame)
public:
    static constexpr std::string_view MY_TURN_NEW = "myTurnNew";
    static constexpr std::string_view MY_TURN = "myTurn";
    static constexpr std::string_view OPPONENT_TURN_NUDGE = "opponentTurnNudge";
    static constexpr std::string_view OPPONENT_TURN = "opponentTurn";
    static constexpr std::string_view DELETED = "deleted";

    explicit BrimMultiplayerGame(std::string identity = "");

    const std::shared_ptr<BrimApp>& app() const { return _app; }
    std::shared_ptr<BrimConnection> connection() const { return _connection.lock(); }
    const std::optional<std::string>& lastActionAt() const { return _lastActionAt; }
    const std::optional<std::string>& rawState() const { return _rawState; }
    // The raw state read for the signed-in user (one of the constants above); none without one.
    std::optional<std::string> state() const;
    // The contact's other user; none for a game of a group.
    std::shared_ptr<BrimUser> opponent() const;
    std::uint32_t score(const std::shared_ptr<BrimUser>& user) const;
    std::uint32_t globalScore(const std::shared_ptr<BrimUser>& user) const;
    std::uint32_t myScore() const;
    std::uint32_t opponentScore() const;
    std::uint32_t myGlobalScore() const;
    std::uint32_t opponentGlobalScore() const;
    // The address that opens this game's challenge in its application; none while a part is missing.
    std::optional<std::string> openURL() const;

    // Takes the game out of its connection's list (storing the connection), then out of the store.
    BrimModelPtr remove() override;

    std::optional<std::string> _lastActionAt;
    std::optional<std::string> _rawState;
    std::shared_ptr<BrimApp> _app;
    WeakModel<BrimConnection> _connection;

private:
    std::uint32_t scoreIn(std::string_view member, const std::shared_ptr<BrimUser>& user) const;
};

} // namespace brim
