#pragma once

#include "Clock.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace devserver {

class Database;
class Service;
struct Call;

// Every path the game client calls besides the version check and the player's first record.
void installGameEndpoints(Service& service);

// The start-up payload of a player ("user", "pvp", "timestamp", ...) from the stored state; the
// members of `extra` are added to the player's record ("token").
nlohmann::ordered_json userPayload(Call& call, const std::string& userId, const nlohmann::ordered_json& extra);

// The featured-playlist events the client reported ("campaign/featured-playlist/log-event/"):
// one more of that reference and type; all of them as {ref: {type: count}}.
void countCampaignEvent(Database& db, const std::string& ref, const std::string& type);
nlohmann::ordered_json campaignEvents(Database& db);

// The "achievement/progress/" answer for a player's game record: each badge with its level,
// progress and goal.
nlohmann::ordered_json achievementProgress(const nlohmann::ordered_json& record);

// The next weekly score reset: Monday 00:00 UTC, in seconds.
int64_t nextWeeklyReset(int64_t now);

} // namespace devserver
