#pragma once

#include "logic/pvp/PvPStatus.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

// `count` challenges whose turn is the player's (each opponent has played the first turn), to put
// in the session's challenge list where a test needs that many pending.
inline std::vector<std::shared_ptr<PvPStatus>> pendingChallenges(int count)
{
    std::vector<std::shared_ptr<PvPStatus>> list;
    for (int i = 0; i < count; ++i) {
        const std::string opponent = "pending-" + std::to_string(i + 1);
        auto status = std::make_shared<PvPStatus>();
        status->initWithOpponentData(rt::Value::object({{"opponentId", rt::Value(opponent)}}), false);
        status->initWithObject(rt::Value::object({{"opponentId", rt::Value(opponent)},
            {"quiz", rt::Value::object({{"createdBy", rt::Value(opponent)}, {"currentState", "secondPlayerTurn"}})}}));
        list.push_back(status);
    }
    return list;
}

} // namespace brimble::testing
