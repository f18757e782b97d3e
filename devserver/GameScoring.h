#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace devserver {

// The points of a right answer, by the scoring rule the game server configures for its clients
// ("scoreVersion", and "scoreParams" for the table rules), so that the server's round results
// agree with what each client shows.
class GameScoring {
public:
    GameScoring(int64_t version, nlohmann::json params);

    // The points of a right answer given `answerTimeMs` after the clip started, after `streak`
    // right answers in a row. A table rule with a malformed table scores 0.
    int64_t points(int64_t answerTimeMs, int64_t streak) const;

private:
    int64_t table(double seconds, int64_t streak) const;

    int64_t _version;
    nlohmann::json _params;
};

} // namespace devserver
