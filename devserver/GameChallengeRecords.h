#pragma once

// What the files of GameChallenges share: a pairing as it is stored, and the conversions its rows
// and answers need.

#include "GameChallenges.h"
#include "GameEndpoints.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

struct GameChallenges::Pairing {
    int64_t id {0};
    std::string aId, bId; // a started the pairing
    bool random {false};
    std::optional<std::string> deleter;
    nlohmann::ordered_json quiz; // null before the first round
    nlohmann::ordered_json previous; // the last completed round before the current one, or null
    int64_t created {0};
    int64_t nudges {0};
    // How the two met, as the chat's meeting line tells it.
    std::string meeting {"unknown"};

    std::string other(const std::string& userId) const { return userId == aId ? bId : aId; }
};

namespace challenges {

constexpr int64_t WEEK = 7 * 86400;

inline nlohmann::ordered_json errorOf(const std::string& code)
{
    return nlohmann::ordered_json {{"error", code}};
}

inline int64_t idOf(const std::string& text)
{
    return std::stoll(text);
}

// The week a time belongs to: the time of that week's reset.
inline int64_t weekOf(int64_t seconds)
{
    return nextWeeklyReset(seconds);
}

} // namespace challenges

} // namespace devserver
