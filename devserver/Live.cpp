/*
 * Runs timed quiz tournaments over HTTP and keeps their events, scores, rounds and recordings in
 * database tables. A client call enters through addLiveApi, whose handler loads the player with
 * livePlayer, works on JSON copies and writes them back with storeState and storeRecord. A round
 * takes two calls: quizGet charges for it and stores a live_rounds row, then quizFinish scores the
 * answers against that row, adds to the event total and keeps a recording for later opponents.
 * After the event is complete, collect pays the final rank's reward. The control calls under
 * liveControl seed the same tables, so seeded data goes through the same ranking.
 */
#include "Live.h"

#include "Accounts.h"
#include "App.h"
#include "Call.h"
#include "Clock.h"
#include "Database.h"
#include "GamePlayers.h"
#include "ReplyShape.h"
#include "Router.h"
#include "Service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

// The live mode's fixed numbers: tickets regenerate one per period up to the maximum; a refill
// fills them up for coins; the pre-game shop; rounds of ten questions against at most four
// recordings.
constexpr int MAX_TICKETS = 5;
// In seconds, because it is compared with differences of now().
constexpr double REFILL_PERIOD = 600;
// A flat price in coins: a refill from four tickets costs as much as one from none.
constexpr int REFILL_COST = 100;
// Used for seeding only; quizGet serves however many questions the stored definition holds.
constexpr int QUESTIONS_PER_ROUND = 10;
// Four opponents and the player make five places, as many as the tables in partyPoints and xpBonus
// cover.
constexpr int MAX_OPPONENTS = 4;
// The longest answer time quizFinish accepts, ten minutes. A longer, negative or non-finite time
// refuses the whole call.
constexpr double MAX_ANSWER_MS = 600000;
// Extra seconds after the end until the results are final, when an event names no completion time.
constexpr double COMPLETE_AFTER_END = 300;
// XP from which each level starts: level 1 at 0, level 2 at 100, ...
const std::vector<int64_t> LEVEL_XP {0, 100, 250, 450, 700, 1000, 1400, 1900, 2500, 3200, 4000};

// The keys are the mod names quizGet accepts and charges for. A resource other than "coins" is
// charged as power-ups. An item added here can be bought at once, but it has no effect until some
// code looks for it with hasMod.
const json& shop()
{
    static const json items
        = {{"doubleDown", {{"cost", 1}, {"resource", "powerUps"}}}, {"xpBoost", {{"cost", 50}, {"resource", "coins"}}}};
    return items;
}

// The one clock of the live mode: event windows, ticket regeneration and badge times are compared
// with each other, so they must all come from here.
double now()
{
    return nowExactSeconds();
}

// Thrown by the live handlers to end a call with an error code; addLiveApi turns it into an
// "error" member of the reply. Throw it before the first write, since catching it undoes nothing.
struct Refused {
    std::string code;
};

// Called before each live handler and each control call. IF NOT EXISTS makes the repeats harmless,
// but it also means that a changed column here does not reach a table that already exists.
void ensureTables(Database& db)
{
    GamePlayers players(db); // the game records' table
    // The primary keys of live_events, live_players and live_scores are what the ON CONFLICT
    // clauses further down rely on. The growing id of live_recordings is what quizGet sorts by to
    // find the latest rounds.
    db.exec("CREATE TABLE IF NOT EXISTS live_events (id TEXT PRIMARY KEY, def TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS live_players (platform_id TEXT PRIMARY KEY, state TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS live_scores (event_id TEXT NOT NULL, platform_id TEXT NOT NULL, "
            "brimble_id TEXT, score INTEGER NOT NULL, PRIMARY KEY (event_id, platform_id));"
            "CREATE TABLE IF NOT EXISTS live_recordings (id INTEGER PRIMARY KEY AUTOINCREMENT, event_id TEXT NOT NULL, "
            "playlist_id TEXT NOT NULL, platform_id TEXT NOT NULL, brimble_id TEXT, bot INTEGER NOT NULL, "
            "answers TEXT NOT NULL, mods TEXT NOT NULL, score INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS live_rounds (quiz_id TEXT PRIMARY KEY, event_id TEXT NOT NULL, "
            "playlist_id TEXT NOT NULL, platform_id TEXT NOT NULL, mods TEXT NOT NULL, opponents TEXT NOT NULL, "
            "served TEXT NOT NULL, finished INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE IF NOT EXISTS live_collected (event_id TEXT NOT NULL, platform_id TEXT NOT NULL, "
            "PRIMARY KEY (event_id, platform_id))");
}

// Parsing is told not to throw, so malformed text comes back as a discarded value and is replaced
// by the fallback. Callers that must tell bad input from good pass a null fallback and then test
// the type.
json parseOr(const std::string& text, json fallback)
{
    json value = json::parse(text, nullptr, false);
    return value.is_discarded() ? fallback : value;
}

// No row gives nullopt, while a row whose text cannot be parsed gives an empty object, so a caller
// can hold an event without its usual members.
std::optional<json> eventDef(Database& db, const std::string& id)
{
    // Query parameters are built as plain nlohmann::json, not as this file's json alias, which is
    // the ordered kind that keeps members in the order they were added.
    auto rows = db.query("SELECT def FROM live_events WHERE id = ?", nlohmann::json::array({id}));
    if (rows.empty())
        return std::nullopt;
    return parseOr(rows.front()["def"].get<std::string>(), json::object());
}

// The moment after which results are final; eventObject and collect both use it, so that the
// offered claim and the payment agree. An event ending at 1000 with no completion time is complete
// after 1300.
double completeTimeOf(const json& def)
{
    if (def.contains("completeTime") && def["completeTime"].is_number())
        return def["completeTime"].get<double>();
    return def.value("endTime", 0.0) + COMPLETE_AFTER_END;
}

// The game record of a platform account: coins, power-ups and flags live there.
struct Player {
    std::string platformId;
    std::string gameId;
    // A working copy: changes made here are lost unless storeRecord is called.
    json record;
};

std::optional<Player> gamePlayer(Database& db, const std::string& platformId)
{
    auto rows
        = db.query("SELECT id, record FROM game_users WHERE platform_id = ?", nlohmann::json::array({platformId}));
    if (rows.empty())
        return std::nullopt;
    // The game id is the row's number as text, and it is stored in that form beside scores and
    // recordings.
    Player player {platformId, std::to_string(rows.front()["id"].get<int64_t>()),
        parseOr(rows.front()["record"].get<std::string>(), json::object())};
    return player;
}

// Replaces the whole record, so the record passed in must be one loaded by gamePlayer, with its
// other members intact. It updates only: without a row for the account nothing is stored.
void storeRecord(Database& db, const Player& player)
{
    db.run("UPDATE game_users SET record = ? WHERE platform_id = ?",
        nlohmann::json::array({player.record.dump(), player.platformId}));
}

// Reads a whole number leniently: a missing member, one that is not a number, or an object that is
// no object at all gives 0. A fraction is cut off, so 2.9 reads as 2.
int64_t intMember(const json& object, const char* key)
{
    return object.contains(key) && object[key].is_number() ? object[key].get<int64_t>() : 0;
}

// Every live call: a signed-in account whose game record carries "isLiveUser" (any value).
Player livePlayer(Call& call)
{
    // The token is resolved first, so an unknown one is answered as an authentication failure and
    // not as a missing live flag.
    auto account = Accounts(call.app.database()).byToken(formValue(call.form, "authToken").value_or(""));
    if (!account)
        throw Refused {"AUTHENTICATION_FAILED"};
    auto player = gamePlayer(call.app.database(), account->id);
    // The record is stored JSON of any shape, so "flags" is checked to be an object before its
    // members are looked up.
    if (!player || !player->record.contains("flags") || !player->record["flags"].is_object()
        || !player->record["flags"].contains("isLiveUser"))
        throw Refused {"NOT_LIVE_USER"};
    return *player;
}

// Fills in what a player without a stored state, or with a partial one, lacks: full tickets, a
// clock starting now, no XP and no badges. The other functions read these members without
// checking, so a new state member needs its default here. Nothing is written, which lets boardOf
// use it for other players.
json playerState(Database& db, const std::string& platformId)
{
    auto rows = db.query("SELECT state FROM live_players WHERE platform_id = ?", nlohmann::json::array({platformId}));
    json state = rows.empty() ? json::object() : parseOr(rows.front()["state"].get<std::string>(), json::object());
    if (!state.contains("balance"))
        state["balance"] = MAX_TICKETS;
    if (!state.contains("lastUpdatedTime"))
        state["lastUpdatedTime"] = now();
    if (!state.contains("xp"))
        state["xp"] = 0;
    if (!state.contains("badges") || !state["badges"].is_object())
        state["badges"] = json::object();
    return state;
}

// Writes the whole state, making the row on the player's first call. The last writer wins, so pass
// a state loaded in the same call.
void storeState(Database& db, const std::string& platformId, const json& state)
{
    db.run("INSERT INTO live_players (platform_id, state) VALUES (?, ?) ON CONFLICT (platform_id) DO UPDATE SET "
           "state = excluded.state",
        nlohmann::json::array({platformId, state.dump()}));
}

// Tickets regenerated up to now: counted at once, one per whole period passed, up to the maximum.
void regenerate(json& state)
{
    // Fractions are kept as doubles here, though tickets are added in whole numbers.
    double balance = state["balance"].get<double>();
    double last = state["lastUpdatedTime"].get<double>();
    const double t = now();
    // A full stock gains nothing, and a stock above the maximum, which collect can produce, is
    // left as it is instead of being cut down.
    if (balance >= MAX_TICKETS) {
        // While the stock is full the clock may lag by at most one period. Without this, time
        // passed at full would pile up and refill spent tickets at once.
        state["lastUpdatedTime"] = std::max(last, t - REFILL_PERIOD);
        return;
    }
    // Rounding down counts whole periods only. A clock time ahead of now gives a negative count
    // and changes nothing.
    double periods = std::floor((t - last) / REFILL_PERIOD);
    if (periods <= 0)
        return;
    double added = std::min(periods, MAX_TICKETS - balance);
    state["balance"] = balance + added;
    // The clock moves by the periods used, not to now, so the remainder counts towards the next
    // ticket. With 1 ticket and 1300 seconds passed, two periods fit: the balance becomes 3, the
    // clock moves 1200 seconds, and 100 seconds are already on the way to the fourth.
    state["lastUpdatedTime"] = last + added * REFILL_PERIOD;
}

// The player's live state with the tickets regenerated up to now.
json currentState(Database& db, const std::string& platformId)
{
    // Only the returned copy is changed. A caller that does not store it loses no tickets, because
    // the next call counts again from the stored clock.
    json state = playerState(db, platformId);
    regenerate(state);
    return state;
}

// Pass a state that went through regenerate if the balance should be current; nothing is counted
// here.
json ticketsOf(const json& state)
{
    return {{"balance", state["balance"]}, {"max", MAX_TICKETS}, {"refillPeriod", REFILL_PERIOD},
        {"lastUpdatedTime", state["lastUpdatedTime"]}, {"costToRefill", REFILL_COST}};
}

// Counts the thresholds reached, so the table must stay in rising order. 120 XP passes 0 and 100
// and gives level 2; 4000 or more gives 11, the last level.
int levelOf(int64_t xp)
{
    int level = 0;
    for (int64_t start : LEVEL_XP) {
        if (xp >= start)
            ++level;
    }
    return level;
}

// Shows the XP as progress through the current level. 120 XP is level 2, which runs from 100 to
// 250: the progress is 20/150, about 0.13, and 130 XP are left.
json experienceOf(const json& state)
{
    const int64_t xp = state.value("xp", int64_t {0});
    const int level = levelOf(xp);
    json out = {{"level", level}, {"xp", xp}};
    if (level < static_cast<int>(LEVEL_XP.size())) {
        // Levels count from 1 and the table from 0, so the current level starts at index level - 1
        // and the next one at index level.
        const int64_t from = LEVEL_XP[static_cast<size_t>(level - 1)];
        const int64_t to = LEVEL_XP[static_cast<size_t>(level)];
        out["levelProgress"] = static_cast<double>(xp - from) / static_cast<double>(to - from);
        out["xpToNextLevel"] = to - xp;
        // Grows with the level to be reached: a player at level 2 is shown 50 * 3 = 150 coins.
        // This is the displayed reward; nothing is paid here.
        out["nextLevelReward"] = {{"coins", 50 * (level + 1)}, {"tickets", 1}};
    } else {
        // The last level has no next threshold to read, so it is shown as complete and without a
        // next reward.
        out["levelProgress"] = 1.0;
        out["xpToNextLevel"] = 0;
    }
    return out;
}

// The score of one answer time, the live mode's rule: 100 within 500 ms, one point less per
// 100 ms after, never below 50; half as much again with double-down up to 3500 ms.
int scoreForTime(double time, bool doubleDown)
{
    // Time past the 500 ms of grace. An answer at 1200 ms leaves 700, loses 7 points and scores
    // 93.
    const double t = time - 500;
    double score = 100;
    if (t > 0)
        score = std::max(100 - std::floor(t / 100), 50.0);
    int result = static_cast<int>(score);
    // The limit of 3000 is measured after the grace, hence 3500 ms of answer time. The half point
    // is cut off: 93 becomes 139, not 139.5. At 3500 ms the 70 points become 105, and at 3600 ms
    // they stay 69.
    if (doubleDown && t <= 3000)
        result = static_cast<int>(result * 1.5);
    return result;
}

// Extra points for the place in one round, on top of the answers' score; they count in the event
// total only. Ranks outside 1 to 5 give 0, which also keeps the index inside the table.
int partyPoints(int rank)
{
    static const int points[] = {1000, 500, 300, 200, 100};
    return rank >= 1 && rank <= 5 ? points[rank - 1] : 0;
}

// XP for the place in one round, doubled by the boost: second place gives 20, or 40 with it.
int xpBonus(int rank, bool boost)
{
    static const int bonus[] = {25, 20, 15, 10, 10};
    return rank >= 1 && rank <= 5 ? bonus[rank - 1] * (boost ? 2 : 1) : 0;
}

// A value that is not an array counts as having no mods, so stored or seeded text of the wrong
// shape does not throw here.
bool hasMod(const json& mods, const char* id)
{
    return mods.is_array() && std::find(mods.begin(), mods.end(), json(id)) != mods.end();
}

// Returns -1 when the player has no row in the event, which differs from a total of 0: a player
// with 0 is ranked, one without a row is not.
int64_t eventTotal(Database& db, const std::string& eventId, const std::string& platformId)
{
    auto rows = db.query("SELECT score FROM live_scores WHERE event_id = ? AND platform_id = ?",
        nlohmann::json::array({eventId, platformId}));
    return rows.empty() ? -1 : rows.front()["score"].get<int64_t>();
}

// Competition ranking on the event's totals: one more than the players ahead; -1 without a score.
int eventRank(Database& db, const std::string& eventId, const std::string& platformId)
{
    int64_t mine = eventTotal(db, eventId, platformId);
    if (mine < 0)
        return -1;
    // Only strictly higher totals count, so equal totals share a place: 900, 700, 700 and 500 rank
    // 1, 2, 2 and 4.
    auto rows = db.query("SELECT COUNT(*) AS n FROM live_scores WHERE event_id = ? AND score > ?",
        nlohmann::json::array({eventId, mine}));
    return static_cast<int>(rows.front()["n"].get<int64_t>()) + 1;
}

int numPlayers(Database& db, const std::string& eventId)
{
    auto rows = db.query("SELECT COUNT(*) AS n FROM live_scores WHERE event_id = ?", nlohmann::json::array({eventId}));
    return static_cast<int>(rows.front()["n"].get<int64_t>());
}

// Adds up each reward range that holds the rank. The ranges may overlap: with 500 coins for ranks
// 1 to 1 and 100 coins for 1 to 10, first place gets 600 and second place 100.
json rewardOf(const json& def, int rank)
{
    // Every key starts at 0 so that earnsReward and collect can read them without checks.
    json sum = {{"coins", 0}, {"powerUps", 0}, {"vipDays", 0}, {"xp", 0}, {"tickets", 0}, {"badges", 0}};
    if (rank < 1 || !def.contains("rewards"))
        return sum;
    for (const auto& reward : def["rewards"]) {
        // Both ends are included. A range without "toRank" reads as ending at 0 and so matches no
        // rank.
        if (intMember(reward, "fromRank") <= rank && rank <= intMember(reward, "toRank")) {
            for (const char* key : {"coins", "powerUps", "vipDays", "xp", "tickets"})
                sum[key] = sum[key].get<int64_t>() + intMember(reward, key);
            // Counts one badge for each matching range that lists some, however many names are in
            // its list.
            if (reward.contains("badges") && reward["badges"].is_array() && !reward["badges"].empty())
                sum["badges"] = sum["badges"].get<int64_t>() + 1;
        }
    }
    return sum;
}

// Decides whether a claim is offered at all. A reward kind added to rewardOf must be added here
// too, or a range paying only that kind is never offered.
bool earnsReward(const json& sum)
{
    for (const char* key : {"coins", "powerUps", "vipDays", "xp", "tickets", "badges"}) {
        if (sum[key].get<int64_t>() > 0)
            return true;
    }
    return false;
}

// The row's existence is the whole record of a payment; collect inserts it and seedStanding can
// add or remove it.
bool collected(Database& db, const std::string& eventId, const std::string& platformId)
{
    return !db.query("SELECT 1 FROM live_collected WHERE event_id = ? AND platform_id = ?",
                  nlohmann::json::array({eventId, platformId}))
                .empty();
}

// Builds one event as the given player sees it; rank and claim differ from player to player, so
// the result cannot be shared between them.
json eventObject(Database& db, const std::string& id, const json& def, const std::string& platformId)
{
    json out;
    out["name"] = def.value("name", "");
    out["description"] = def.value("description", "");
    // Start and end are read without a check and must be in the definition; seedEvent always
    // writes both.
    out["startTime"] = def["startTime"];
    out["endTime"] = def["endTime"];
    if (def.contains("completeTime") && !def["completeTime"].is_null())
        out["completeTime"] = def["completeTime"];
    json playlists = json::object();
    // Kept in a variable because items() refers to its object without owning it; calling it on the
    // temporary that value() returns would leave the loop reading a destroyed object.
    const json listed = def.value("playlists", json::object());
    for (const auto& [pid, name] : listed.items())
        playlists[pid] = {{"name", name}};
    out["playlists"] = playlists;
    out["rewards"] = def.value("rewards", json::array());
    out["numPlayers"] = numPlayers(db, id);
    const int rank = eventRank(db, id, platformId);
    out["myRank"] = rank;
    const bool complete = now() > completeTimeOf(def);
    // The same conditions collect pays under, plus a reward greater than nothing. A player without
    // a score has rank -1, gets an empty sum and is offered no claim.
    out["claimReward"] = complete && !collected(db, id, platformId) && earnsReward(rewardOf(def, rank));
    return out;
}

json badgesOf(const json& state)
{
    return state.value("badges", json::object());
}

// The account part shared by several replies. Coins and power-ups come from the game record, under
// "cash" and "powerups", and the rest from the live state, so both copies must already hold the
// call's changes.
json resources(const Player& player, const json& state)
{
    return {{"coins", intMember(player.record, "cash")}, {"powerUps", intMember(player.record, "powerups")},
        {"tickets", ticketsOf(state)}, {"experience", experienceOf(state)}, {"badges", badgesOf(state)}};
}

std::string newQuizId()
{
    // One generator serves all calls, and drawing a number changes it, so the lock is needed when
    // handlers run on several threads.
    static std::mt19937_64 random {std::random_device {}()};
    static std::mutex lock;
    std::lock_guard guard(lock);
    // Sixteen hexadecimal digits, padded with zeros, and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

json eventsGet(Call& call)
{
    Database& db = call.app.database();
    Player player = livePlayer(call);
    json state = currentState(db, player.platformId);
    // Storing the regenerated state makes this reading call a writing one; it also creates the row
    // of a player seen for the first time.
    storeState(db, player.platformId, state);
    json events = json::object();
    for (auto& row : db.query("SELECT id, def FROM live_events ORDER BY id")) {
        const std::string id = row["id"].get<std::string>();
        // A collected event leaves the list. Events not yet started or already over stay in it, so
        // their reward can still be claimed.
        if (collected(db, id, player.platformId))
            continue;
        events[id] = eventObject(db, id, parseOr(row["def"].get<std::string>(), json::object()), player.platformId);
    }
    return {{"serverTime", now()}, {"tickets", ticketsOf(state)}, {"event", events}, {"badges", badgesOf(state)},
        {"experience", experienceOf(state)}, {"shop", shop()}};
}

// The event the call names; refused when there is none.
std::optional<json> namedEvent(Database& db, const std::string& eventId)
{
    // The result is never empty when this returns, so callers use it without testing it.
    auto def = eventDef(db, eventId);
    if (!def)
        throw Refused {"EVENT_NOT_FOUND"};
    return def;
}

// Sells a round: checks the event, the playlist, the mods and the means, then charges, picks
// opponents and stores the round. All refusals come before the first write, so a refused call
// costs the player nothing.
json quizGet(Call& call)
{
    Database& db = call.app.database();
    Player player = livePlayer(call);
    const std::string eventId = formValue(call.form, "eventId").value_or("");
    auto def = namedEvent(db, eventId);
    const double t = now();
    // The start and end moments themselves are still open. Only the beginning of a round is
    // checked against the window; quizFinish accepts one that runs past the end.
    if (t < (*def)["startTime"].get<double>() || t > (*def)["endTime"].get<double>())
        throw Refused {"EVENT_CLOSED"};
    const std::string playlistId = formValue(call.form, "playlistId").value_or("");
    if (!def->contains("questions") || !(*def)["questions"].contains(playlistId))
        throw Refused {"PLAYLIST_NOT_FOUND"};
    json mods = json::array();
    if (auto text = formValue(call.form, "quizMods")) {
        // The null fallback makes malformed text fail the array test, where an empty array would
        // silently pass for no mods.
        mods = parseOr(*text, json());
        if (!mods.is_array())
            throw Refused {"INVALID_INPUT"};
        // Naming a mod twice is refused, as otherwise it would be charged twice for one effect.
        std::set<std::string> seen;
        for (const auto& mod : mods) {
            if (!mod.is_string() || !shop().contains(mod.get<std::string>())
                || !seen.insert(mod.get<std::string>()).second)
                throw Refused {"INVALID_INPUT"};
        }
    }
    json state = currentState(db, player.platformId);
    if (state["balance"].get<double>() < 1)
        throw Refused {"NOT_ENOUGH_TICKETS"};
    // Costs are summed per resource before comparing: "doubleDown" and "xpBoost" together need 1
    // power-up and 50 coins.
    int64_t coins = 0, powerUps = 0;
    for (const auto& mod : mods) {
        const json& item = shop()[mod.get<std::string>()];
        (item["resource"] == "coins" ? coins : powerUps) += item["cost"].get<int64_t>();
    }
    if (coins > intMember(player.record, "cash"))
        throw Refused {"NOT_ENOUGH_COINS"};
    if (powerUps > intMember(player.record, "powerups"))
        throw Refused {"NOT_ENOUGH_POWERUPS"};
    // Paid: a ticket (regeneration counts from now when the stock was full) and the mods.
    if (state["balance"].get<double>() >= MAX_TICKETS)
        state["lastUpdatedTime"] = t;
    // The balance was at least 1, so it cannot drop below 0.
    state["balance"] = state["balance"].get<double>() - 1;
    storeState(db, player.platformId, state);
    player.record["cash"] = intMember(player.record, "cash") - coins;
    player.record["powerups"] = intMember(player.record, "powerups") - powerUps;
    storeRecord(db, player);

    // A reference into def, which has to stay alive and unchanged until the reply is built.
    const json& questions = (*def)["questions"][playlistId];
    // The positions of the questions that have a sample. quizFinish expects exactly one answer for
    // each and uses the positions to put them back. If question 3 of ten has no sample, served is
    // 0, 1, 2, 4 to 9, and nine answers are due.
    json served = json::array();
    for (size_t i = 0; i < questions.size(); ++i) {
        if (questions[i]["correctAnswer"].contains("songUrl"))
            served.push_back(i);
    }
    // Bots first, then the players' latest rounds; one recording per player, never the asker's.
    json opponents = json::object();
    // Stored with the round, so that quizFinish ranks against the scores of the opponents shown
    // now, even if they record newer rounds meanwhile.
    json opponentScores = json::array();
    for (auto& row : db.query("SELECT platform_id, brimble_id, answers, mods, score FROM live_recordings WHERE "
                              "event_id = ? AND playlist_id = ? AND platform_id != ? ORDER BY bot DESC, id DESC",
             nlohmann::json::array({eventId, playlistId, player.platformId}))) {
        const std::string id = row["platform_id"].get<std::string>();
        // Rows come newest first, so the first recording met for a player is the latest one and
        // the later rows are skipped.
        if (opponents.contains(id))
            continue;
        if (static_cast<int>(opponents.size()) >= MAX_OPPONENTS)
            break;
        json answers = parseOr(row["answers"].get<std::string>(), json::array());
        opponents[id] = {{"brimbleId", row["brimble_id"]},
            {"quizMods", parseOr(row["mods"].get<std::string>(), json::array())}, {"answers", answers}};
        opponentScores.push_back({{"platformId", id}, {"score", row["score"]}});
    }
    const std::string quizId = newQuizId();
    db.run("INSERT INTO live_rounds (quiz_id, event_id, playlist_id, platform_id, mods, opponents, served) VALUES "
           "(?, ?, ?, ?, ?, ?, ?)",
        nlohmann::json::array(
            {quizId, eventId, playlistId, player.platformId, mods.dump(), opponentScores.dump(), served.dump()}));
    json reply = {{"quiz", {{"id", quizId}, {"opponents", opponents}, {"questions", questions}}}};
    // Named for the same reason as in eventObject: items() needs an object that outlives the loop.
    // The account's members are put beside "quiz", not inside it.
    const json paid = resources(player, state);
    for (const auto& [key, value] : paid.items())
        reply[key] = value;
    return reply;
}

// How many questions the (event, playlist)'s rounds hold, as served.
size_t questionsOf(Database& db, const std::string& eventId, const std::string& playlistId)
{
    // An event or playlist that is gone gives 0, and quizFinish then sizes the recording by the
    // answers alone.
    auto def = eventDef(db, eventId);
    if (!def || !def->contains("questions") || !(*def)["questions"].contains(playlistId))
        return 0;
    return (*def)["questions"][playlistId].size();
}

// Scores a round sold by quizGet. The round row supplies the mods, opponents and question
// positions; the client supplies the answers. The whole input is checked before the first write,
// so a round refused for bad answers stays open and can be finished again.
json quizFinish(Call& call)
{
    Database& db = call.app.database();
    Player player = livePlayer(call);
    const std::string quizId = formValue(call.form, "quizId").value_or("");
    // The round must belong to the caller and still be open. Once it is marked finished it no
    // longer matches, and a repeated finish is answered with QUIZ_NOT_FOUND.
    auto rows = db.query("SELECT event_id, playlist_id, mods, opponents, served FROM live_rounds WHERE quiz_id = ? "
                         "AND platform_id = ? AND finished = 0",
        nlohmann::json::array({quizId, player.platformId}));
    if (rows.empty())
        throw Refused {"QUIZ_NOT_FOUND"};
    const std::string eventId = rows.front()["event_id"].get<std::string>();
    const std::string playlistId = rows.front()["playlist_id"].get<std::string>();
    json mods = parseOr(rows.front()["mods"].get<std::string>(), json::array());
    json opponents = parseOr(rows.front()["opponents"].get<std::string>(), json::array());
    json served = parseOr(rows.front()["served"].get<std::string>(), json::array());
    json answers = parseOr(formValue(call.form, "answers").value_or(""), json());
    if (!answers.is_array() || answers.size() != served.size())
        throw Refused {"INVALID_INPUT"};
    // The sent score is not taken: right answers are scored here by their time and the mods.
    // Whether an answer is right is the client's word (it sends no choice).
    const bool doubleDown = hasMod(mods, "doubleDown");
    int score = 0;
    json kept = json::array();
    for (const auto& answer : answers) {
        if (!answer.is_object() || !answer.contains("isRight") || !answer["isRight"].is_boolean()
            || !answer.contains("time") || !answer["time"].is_number())
            throw Refused {"INVALID_INPUT"};
        const double time = answer["time"].get<double>();
        if (!std::isfinite(time) || time < 0 || time > MAX_ANSWER_MS)
            throw Refused {"INVALID_INPUT"};
        json powerups = answer.contains("powerups") ? answer["powerups"] : json(nullptr);
        if (!powerups.is_null()) {
            if (!powerups.is_array())
                throw Refused {"INVALID_INPUT"};
            // Power-ups are checked and kept for the recording, but they do not change the score.
            for (const auto& p : powerups) {
                if (p != "freeze" && p != "remove2")
                    throw Refused {"INVALID_INPUT"};
            }
        }
        const bool right = answer["isRight"].get<bool>();
        const int points = scoreForTime(time, doubleDown);
        if (right)
            score += points;
        // The points the time was worth are kept for a wrong answer too, though only right ones
        // were added to the score. The client sends "powerups" and the recording holds "powerUps".
        kept.push_back({{"isRight", right}, {"time", time}, {"score", points},
            {"powerUps", powerups.is_null() ? json::array() : powerups}});
    }
    // The recording keeps one answer per question of the round, as rounds are served: a question
    // without a sample, which the player never saw, holds an empty answer that scores nothing.
    const size_t questionCount = questionsOf(db, eventId, playlistId);
    // Filled with empty answers first, then overwritten at the served positions. Its size is the
    // larger of the two counts, so an answer always has a place even if the event was seeded anew
    // with fewer questions.
    json recording = json::array();
    for (size_t i = 0; i < std::max(questionCount, kept.size()); ++i)
        recording.push_back({{"isRight", false}, {"time", 0}, {"score", 0}, {"powerUps", json::array()}});
    for (size_t k = 0; k < kept.size(); ++k) {
        // With question 3 left out, the fourth answer (k = 3) has position 4 and lands there,
        // leaving 3 empty. A position that is not a number or lies past the end falls back to the
        // answer's own index.
        size_t at = served[k].is_number_unsigned() ? served[k].get<size_t>() : k;
        recording[at < recording.size() ? at : k] = kept[k];
    }
    // An equal score does not push the player down: 820 points against 900, 820 and 700 take
    // second place.
    int rank = 1;
    for (const auto& opponent : opponents) {
        if (opponent["score"].get<int64_t>() > score)
            ++rank;
    }
    // The 820 points of that example and 500 for second place add 1320 to the event total. The
    // recording keeps the bare 820, so that later rounds compare scores of the same kind.
    const int total = score + partyPoints(rank);
    // The round is closed before its points are added, so that a failure in between cannot leave a
    // paid round open for a second finish.
    db.run("UPDATE live_rounds SET finished = 1 WHERE quiz_id = ?", nlohmann::json::array({quizId}));
    // The conflict clause adds to the total, unlike the seeding calls, which replace it.
    db.run("INSERT INTO live_scores (event_id, platform_id, brimble_id, score) VALUES (?, ?, ?, ?) ON CONFLICT "
           "(event_id, platform_id) DO UPDATE SET score = score + excluded.score",
        nlohmann::json::array({eventId, player.platformId, player.gameId, total}));
    db.run("INSERT INTO live_recordings (event_id, playlist_id, platform_id, brimble_id, bot, answers, mods, score) "
           "VALUES (?, ?, ?, ?, 0, ?, ?, ?)",
        nlohmann::json::array(
            {eventId, playlistId, player.platformId, player.gameId, recording.dump(), mods.dump(), score}));
    // Loaded here because the XP changes and the reply shows the tickets as they stand now.
    json state = currentState(db, player.platformId);
    state["xp"] = state.value("xp", int64_t {0}) + xpBonus(rank, hasMod(mods, "xpBoost"));
    storeState(db, player.platformId, state);
    json reply = resources(player, state);
    // Rank and player count are read after the score was written, so they include this round.
    reply["event"]
        = {{eventId, {{"myRank", eventRank(db, eventId, player.platformId)}, {"numPlayers", numPlayers(db, eventId)}}}};
    return reply;
}

// Builds the event's full board. The object keeps insertion order, so the query's order by falling
// score reaches the client. Bots have no stored live state and show the defaults: level 1 and no
// badge.
json boardOf(Database& db, const std::string& eventId)
{
    json users = json::object();
    for (auto& row :
        db.query("SELECT platform_id, brimble_id, score FROM live_scores WHERE event_id = ? ORDER BY score "
                 "DESC, platform_id",
            nlohmann::json::array({eventId}))) {
        const std::string id = row["platform_id"].get<std::string>();
        json state = playerState(db, id);
        json entry = {{"score", row["score"]}, {"brimbleId", row["brimble_id"]},
            {"level", levelOf(state.value("xp", int64_t {0}))}};
        json badges = badgesOf(state);
        if (!badges.empty()) {
            // The badge shown is the first one in the stored state, which is the first one earned,
            // since new badges are appended.
            auto first = badges.begin();
            entry["displayBadge"] = {{first.key(), true}};
            entry["timesEarned"] = (*first).value("timesEarned", 0);
            entry["lastUpdatedTime"] = (*first).value("lastUpdatedTime", 0.0);
        }
        users[id] = entry;
    }
    return {{eventId, {{"users", users}}}};
}

json leaderboardGet(Call& call)
{
    Database& db = call.app.database();
    // Called for its refusals alone; the board does not depend on who asks.
    livePlayer(call);
    const std::string eventId = formValue(call.form, "eventId").value_or("");
    if (!eventDef(db, eventId))
        throw Refused {"EVENT_NOT_FOUND"};
    return {{"event", boardOf(db, eventId)}};
}

// Pays the reward for the final rank, once per player and event. Both the game record and the live
// state change, so both are stored before the reply is built from them.
json collect(Call& call)
{
    Database& db = call.app.database();
    Player player = livePlayer(call);
    const std::string eventId = formValue(call.form, "eventId").value_or("");
    auto def = namedEvent(db, eventId);
    if (now() <= completeTimeOf(*def))
        throw Refused {"EVENT_NOT_COMPLETE"};
    json state = currentState(db, player.platformId);
    // The final rank's ranges are paid once; a second collect answers without paying.
    if (!collected(db, eventId, player.platformId)) {
        // A player without a score is marked as well, with an empty reward, and the event then
        // leaves that player's list.
        db.run("INSERT INTO live_collected (event_id, platform_id) VALUES (?, ?)",
            nlohmann::json::array({eventId, player.platformId}));
        json sum = rewardOf(*def, eventRank(db, eventId, player.platformId));
        player.record["cash"] = intMember(player.record, "cash") + sum["coins"].get<int64_t>();
        player.record["powerups"] = intMember(player.record, "powerups") + sum["powerUps"].get<int64_t>();
        storeRecord(db, player);
        // Reward tickets may exceed the maximum: 5 and a reward of 2 make 7, and regeneration
        // stays idle until the balance falls below 5 again.
        state["balance"] = state["balance"].get<double>() + sum["tickets"].get<double>();
        state["xp"] = state.value("xp", int64_t {0}) + sum["xp"].get<int64_t>();
        const int64_t badges = sum["badges"].get<int64_t>();
        if (badges > 0 && def->contains("badge") && (*def)["badge"].is_string()) {
            // Indexing a badge not yet held creates it as null, and the assignments below turn it
            // into an object.
            json& badge = state["badges"][(*def)["badge"].get<std::string>()];
            // A badge earned for the first time has no count yet.
            const int64_t before = badge.is_object() ? badge.value("timesEarned", int64_t {0}) : 0;
            badge["timesEarned"] = before + badges;
            badge["lastUpdatedTime"] = now();
        }
        storeState(db, player.platformId, state);
    }
    json reply = resources(player, state);
    reply["event"] = boardOf(db, eventId);
    return reply;
}

// Unlike the other handlers, it answers its own refusals as "success": false with a reason, not as
// an "error" member.
json ticketRefill(Call& call)
{
    Database& db = call.app.database();
    Player player = livePlayer(call);
    json state = currentState(db, player.platformId);
    if (state["balance"].get<double>() >= MAX_TICKETS) {
        storeState(db, player.platformId, state);
        return {{"success", false}, {"reason", "TICKETS_FULL"}};
    }
    if (intMember(player.record, "cash") < REFILL_COST)
        return {{"success", false}, {"reason", "NOT_ENOUGH_COINS"}};
    player.record["cash"] = intMember(player.record, "cash") - REFILL_COST;
    storeRecord(db, player);
    state["balance"] = MAX_TICKETS;
    // The stock is full from this moment, so time waited towards the next ticket before the refill
    // is dropped.
    state["lastUpdatedTime"] = now();
    storeState(db, player.platformId, state);
    return {{"success", true}, {"coins", player.record["cash"]}, {"tickets", ticketsOf(state)}};
}

void addLiveApi(Service& service, const std::string& path, json (*handler)(Call&))
{
    // Wraps a handler with what each live call needs. The version is compared before the database
    // is touched; another version, or none, is answered with an error.
    service.routes().add("POST", "/api" + path, [handler](Call& call) {
        auto version = formValue(call.form, "apiVersion");
        if (!version || *version != "1.3.0")
            return Reply::json({{"error", "DEPRECATED_API_VERSION"}});
        try {
            ensureTables(call.app.database());
            return Reply::json(handler(call));
        } catch (const Refused& refused) {
            // Refusals are sent as ordinary JSON replies, and the client has to look for the
            // "error" member.
            return Reply::json({{"error", refused.code}});
        } catch (const json::exception&) {
            return Reply::json({{"error", "INVALID_INPUT"}});
        }
    });
}

// A seeded question: the song's sample is named by its id under the storage service's folder.
// A question of a seeded round; its samples are the storage service's (`storage`, its URL), as
// the game's songs' are, so that a round plays.
json seededQuestion(const std::string& storage, const std::string& playlistId, const std::string& playlistName,
    size_t index, bool withSample)
{
    // Ids and labels count from 1 and the index from 0: playlist "pl-1" at index 0 gives song
    // "pl-1-1".
    const std::string songId = playlistId + "-" + std::to_string(index + 1);
    json correct = {{"label", playlistName + " song " + std::to_string(index + 1)}, {"songId", songId}};
    if (withSample) {
        // Every id, digits or not, maps onto one of the storage's tones.
        const std::string samples = storage + "/samples/";
        // This member is what quizGet looks for when it lists the served questions. Leaving it out
        // makes the question one that is stored but never answered.
        correct["songUrl"] = samples + "free/" + songId + ".mp3";
        correct["songUrls"] = json {
            {"aac-/mono/10s/", samples + "aac/mono/10s/" + songId + ".m4a"},
            {"aac-/stereo/10s/", samples + "aac/stereo/10s/" + songId + ".m4a"},
            {"aac-/mono/15s/", samples + "aac/mono/15s/" + songId + ".m4a"},
            {"aac-/stereo/15s/SD/", samples + "aac/stereo/15s/SD/" + songId + ".m4a"},
            {"aac-/stereo/15s/HD/", samples + "aac/stereo/15s/HD/" + songId + ".m4a"},
        };
    }
    json wrong = json::array();
    // Three decoys per question, numbered on through the playlist so that no label repeats: index
    // 2 gives 7, 8 and 9.
    for (int w = 1; w <= 3; ++w)
        wrong.push_back({{"label", playlistName + " decoy " + std::to_string(index * 3 + static_cast<size_t>(w))}});
    return {{"type", index % 2 == 0 ? "Song" : "Artist"}, {"correctAnswer", correct}, {"wrongAnswers", wrong}};
}

Reply bad(const std::string& message)
{
    return Reply::error(400, message);
}

// Creates or replaces an event from a JSON description in which everything may be left out. Times
// are given as seconds from now and stored as absolute times.
Reply seedEvent(App& app, const std::string& text)
{
    Database& db = app.database();
    json body = parseOr(text, json());
    if (!body.is_object())
        return bad("the body must be a JSON object");
    const double t = now();
    const std::string id = body.value("id", "event-" + newQuizId().substr(0, 8));
    json def;
    def["name"] = body.value("name", "Live event");
    def["description"] = body.value("description", "");
    def["startTime"] = t + body.value("startIn", 0.0);
    def["endTime"] = t + body.value("endIn", 3600.0);
    // Counted from now, not from the end. With "endIn" 60 and no "completeIn", the results are
    // final 360 seconds from now.
    if (body.contains("completeIn") && body["completeIn"].is_number())
        def["completeTime"] = t + body["completeIn"].get<double>();
    json playlists = body.value("playlists", json {{"pl-1", "Live playlist"}});
    if (!playlists.is_object() || playlists.empty())
        return bad("\"playlists\" must be an object of playlist names");
    def["playlists"] = playlists;
    def["rewards"] = body.value("rewards", json::array());
    if (body.contains("badge"))
        def["badge"] = body["badge"];
    // Counts from 0 and applies to each playlist of the event; -1 matches no question.
    const int sampleless = body.value("samplelessQuestion", -1);
    Service* storageService = app.service("storage");
    const std::string storage = storageService ? storageService->url() : std::string();
    json questions = json::object();
    for (auto& [pid, name] : playlists.items()) {
        json list = json::array();
        for (int i = 0; i < QUESTIONS_PER_ROUND; ++i)
            list.push_back(seededQuestion(storage, pid, name.is_string() ? name.get<std::string>() : pid,
                static_cast<size_t>(i), i != sampleless));
        questions[pid] = list;
    }
    def["questions"] = questions;
    // Seeding an existing id replaces the definition alone. Its scores, rounds, recordings and
    // collected marks remain.
    db.run("INSERT INTO live_events (id, def) VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET def = excluded.def",
        nlohmann::json::array({id, def.dump()}));
    // Bots: platform accounts with a recorded round on a playlist (the first one by default).
    json bots = json::array();
    for (const auto& bot : body.value("bots", json::array())) {
        json account = {{"username", bot.value("name", "bot")}, {"firstName", bot.value("name", "bot")}};
        if (bot.contains("userId"))
            account["userId"] = bot["userId"];
        json seeded = Accounts(db).seed(account);
        const std::string botId = seeded["userId"].get<std::string>();
        // Relies on the check above that the playlists are not empty; begin() would have no key to
        // give otherwise.
        const std::string pid = bot.value("playlistId", playlists.begin().key());
        json mods = bot.value("quizMods", json::array());
        json answers = json::array();
        int score = 0;
        // Starts at -1 because it is raised before it is compared, so the first answer is question
        // 0. A bot's answers cover every question in order, including the one without a sample,
        // while a player sends none for that one.
        int index = -1;
        for (const auto& answer : bot.value("answers", json::array())) {
            json kept = answer;
            const bool right = answer.value("isRight", false);
            // The question served without a sample is one no player sees: it scores for nobody.
            if (++index != sampleless && answer.contains("time") && answer["time"].is_number()) {
                const int points = scoreForTime(answer["time"].get<double>(), hasMod(mods, "doubleDown"));
                if (right)
                    score += points;
            }
            answers.push_back(kept);
        }
        // The bot mark of 1 sorts these recordings ahead of players' in quizGet. The score stored
        // here is always the one computed from the answers.
        db.run(
            "INSERT INTO live_recordings (event_id, playlist_id, platform_id, brimble_id, bot, answers, mods, score) "
            "VALUES (?, ?, ?, ?, 1, ?, ?, ?)",
            nlohmann::json::array({id, pid, botId, "bot-" + botId, answers.dump(), mods.dump(), score}));
        // An unranked bot can be met as an opponent but is missing from the board. A "score" in
        // the description sets the event total only and leaves the recorded round's score alone.
        if (bot.value("ranked", true))
            db.run("INSERT INTO live_scores (event_id, platform_id, brimble_id, score) VALUES (?, ?, ?, ?) ON CONFLICT "
                   "(event_id, platform_id) DO UPDATE SET score = excluded.score",
                nlohmann::json::array({id, botId, "bot-" + botId, bot.value("score", score)}));
        bots.push_back(botId);
    }
    json reply = {{"id", id}, {"startTime", def["startTime"]}, {"endTime", def["endTime"]}, {"bots", bots}};
    reply["completeTime"] = def.contains("completeTime") ? def["completeTime"] : json(nullptr);
    return Reply::json(reply);
}

// A player's standing in an event, as though the rounds had been played: the score the
// leaderboard ranks, and whether the final reward has been collected yet.
Reply seedStanding(App& app, const std::string& body)
{
    Database& db = app.database();
    // From here on the name json means this variable and hides the type, which is why
    // nlohmann::ordered_json is written out.
    json json = parseOr(body, nlohmann::ordered_json());
    if (!json.is_object() || !json.contains("userId") || !json["userId"].is_string() || !json.contains("eventId")
        || !json["eventId"].is_string())
        return bad("\"userId\" (a platform user id) and \"eventId\" are required");
    const std::string userId = json["userId"].get<std::string>();
    const std::string eventId = json["eventId"].get<std::string>();
    if (!eventDef(db, eventId))
        return Reply::error(404, "no live event " + eventId);
    // A score needs a game record because the board shows the game id beside it; setting
    // "collected" does not.
    if (json.contains("score")) {
        auto player = gamePlayer(db, userId);
        if (!player)
            return bad("no game record for " + userId);
        if (!json["score"].is_number_integer())
            return bad("\"score\" must be a whole number");
        // Sets the total to the given number instead of adding to it, so the call can be repeated
        // with the same outcome.
        db.run("INSERT INTO live_scores (event_id, platform_id, brimble_id, score) VALUES (?, ?, ?, ?) ON CONFLICT "
               "(event_id, platform_id) DO UPDATE SET score = excluded.score",
            nlohmann::json::array({eventId, userId, player->gameId, json["score"].get<int64_t>()}));
    }
    if (json.contains("collected")) {
        if (!json["collected"].is_boolean())
            return bad("\"collected\" must be true or false");
        if (!json["collected"].get<bool>())
            db.run("DELETE FROM live_collected WHERE event_id = ? AND platform_id = ?",
                nlohmann::json::array({eventId, userId}));
        else if (!collected(db, eventId, userId))
            db.run("INSERT INTO live_collected (event_id, platform_id) VALUES (?, ?)",
                nlohmann::json::array({eventId, userId}));
    }
    return Reply::json({{"userId", userId}, {"eventId", eventId}, {"collected", collected(db, eventId, userId)}});
}

// What the client reads of the tournaments' replies. A map keyed by ids (events by id, a board's
// players by platform id) is "{}", as a list is "[]": each of its entries carries the members
// after it.
void describeLiveReplies(Router& routes)
{
    using K = ReplyMember::Kind;
    // The list updates only what an event carries: every member here is sent for every event, but
    // the completion time, which an event without one leaves out. A playlist may come as its
    // name alone; a reward range pays nothing for what it leaves out.
    routes.describeReply("POST", "/api/live-events/get",
        {
            {"event{}.name", K::Text},
            {"event{}.description", K::Text},
            {"event{}.startTime", K::Number},
            {"event{}.endTime", K::Number},
            {"event{}.completeTime", K::Number, true},
            {"event{}.myRank", K::Number},
            {"event{}.numPlayers", K::Number},
            {"event{}.claimReward", K::Boolean},
            {"event{}.playlists{}.name", K::Text},
            {"event{}.rewards", K::List},
            {"event{}.rewards[].fromRank", K::Number},
            {"event{}.rewards[].toRank", K::Number},
            {"event{}.rewards[].coins", K::Number, true},
            {"event{}.rewards[].powerUps", K::Number, true},
            {"event{}.rewards[].vipDays", K::Number, true},
            {"event{}.rewards[].xp", K::Number, true},
            {"event{}.rewards[].tickets", K::Number, true},
            {"event{}.rewards[].badges", K::List, true},
            {"event{}.rewards[].badges[]", K::Text, true},
        });
    // A round's finish updates the player's place in its event alone.
    routes.describeReply("POST", "/api/live-events/quiz/finish",
        {
            {"event{}.myRank", K::Number},
            {"event{}.numPlayers", K::Number},
        });
    // The board of the one event asked for, as the collection answers it too. A player who has
    // earned no badge shows none; the client takes the game id as text, or none for null.
    const ReplyShape board {
        {"event{}.users{}.score", K::Number},
        {"event{}.users{}.level", K::Number},
        {"event{}.users{}.brimbleId", K::Any},
        {"event{}.users{}.displayBadge", K::Object, true},
        {"event{}.users{}.timesEarned", K::Number, true},
        {"event{}.users{}.lastUpdatedTime", K::Number, true},
    };
    // Both handlers build "event" with boardOf, so one shape serves both; a member changed there
    // has to be changed here.
    routes.describeReply("POST", "/api/live-events/leaderboard/get", board);
    routes.describeReply("POST", "/api/live-events/collect", board);
}

} // namespace

void installLive(Service& service)
{
    // These paths leave out "/api", which addLiveApi puts in front, while describeLiveReplies
    // names them in full. A renamed path must be changed in both.
    addLiveApi(service, "/live-events/get", eventsGet);
    addLiveApi(service, "/live-events/quiz/get", quizGet);
    addLiveApi(service, "/live-events/quiz/finish", quizFinish);
    addLiveApi(service, "/live-events/leaderboard/get", leaderboardGet);
    addLiveApi(service, "/live-events/collect", collect);
    addLiveApi(service, "/live-events/ticket/refill", ticketRefill);
    describeLiveReplies(service.routes());
}

// Routes the control calls by path and method, the last resort being a 404, also for a known path
// with the wrong method. It prepares the tables itself because these calls do not pass through
// addLiveApi.
Reply liveControl(App& app, const httplib::Request& request, const std::string& body)
{
    Database& db = app.database();
    ensureTables(db);
    const std::string& path = request.path;
    const bool post = request.method == "POST";
    if (path == "/live/events" && post)
        return seedEvent(app, body);
    if (path == "/live/players" && post) {
        // A platform account's game record made a live player's (made when missing), with coins
        // and power-ups when given.
        json json = parseOr(body, nlohmann::ordered_json());
        if (!json.is_object() || !json.contains("userId") || !json["userId"].is_string())
            return bad("\"userId\" (a platform user id) is required");
        const std::string userId = json["userId"].get<std::string>();
        // An existing record is left untouched by the insert; it is then loaded, given the live
        // flag and stored again with its other members.
        db.run("INSERT INTO game_users (platform_id, record) VALUES (?, ?) ON CONFLICT (platform_id) DO NOTHING",
            nlohmann::json::array({userId,
                nlohmann::ordered_json {{"cash", 0}, {"powerups", 0}, {"flags", nlohmann::ordered_json::object()}}
                    .dump()}));
        auto player = gamePlayer(db, userId);
        if (!player)
            return bad("no game record for " + userId);
        if (!player->record.contains("flags") || !player->record["flags"].is_object())
            player->record["flags"] = nlohmann::ordered_json::object();
        // The flag livePlayer requires; without it the account's live calls are answered with
        // NOT_LIVE_USER.
        player->record["flags"]["isLiveUser"] = true;
        for (const char* key : {"cash", "powerups"}) {
            if (json.contains(key))
                player->record[key] = json[key];
        }
        storeRecord(db, *player);
        return Reply::json({{"userId", userId}, {"gameId", player->gameId}, {"record", player->record}});
    }
    if (path == "/live/standing" && post)
        return seedStanding(app, body);
    if (path == "/live/tickets" && post) {
        json json = parseOr(body, nlohmann::ordered_json());
        if (!json.is_object() || !json.contains("userId") || !json["userId"].is_string())
            return bad("\"userId\" (a platform user id) is required");
        const std::string userId = json["userId"].get<std::string>();
        // Read without regenerating, so that the balance is stored exactly as given and not topped
        // up first.
        nlohmann::ordered_json state = playerState(db, userId);
        if (json.contains("balance"))
            state["balance"] = json["balance"];
        // Setting the clock back lets regeneration be seen without waiting: balance 2 with
        // "secondsAgo" 1300 becomes 4 at the player's next live call, two whole periods having
        // passed.
        state["lastUpdatedTime"] = now() - json.value("secondsAgo", 0.0);
        storeState(db, userId, state);
        return Reply::json(ticketsOf(state));
    }
    // Comparing from position 0 makes this a prefix test; what follows the prefix is the event's
    // id.
    if (path.rfind("/live/events/", 0) == 0 && (request.method == "GET" || request.method == "HEAD")) {
        const std::string id = path.substr(std::string("/live/events/").size());
        auto def = eventDef(db, id);
        if (!def)
            return Reply::error(404, "no live event " + id);
        // An ordered object, so the scores are listed from highest to lowest as the query returns
        // them.
        nlohmann::ordered_json scores = nlohmann::ordered_json::object();
        for (auto& row : db.query("SELECT platform_id, score FROM live_scores WHERE event_id = ? ORDER BY score DESC, "
                                  "platform_id",
                 nlohmann::json::array({id})))
            scores[row["platform_id"].get<std::string>()] = row["score"];
        // Counts finished rounds only; rounds that were sold but never finished are left out.
        auto rounds = db.query(
            "SELECT COUNT(*) AS n FROM live_rounds WHERE event_id = ? AND finished = 1", nlohmann::json::array({id}));
        return Reply::json({{"id", id}, {"name", (*def)["name"]}, {"startTime", (*def)["startTime"]},
            {"endTime", (*def)["endTime"]}, {"scores", scores}, {"roundsFinished", rounds.front()["n"]}});
    }
    return Reply::error(404, "no such control call: " + request.method + " " + path);
}

} // namespace devserver
