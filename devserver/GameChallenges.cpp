/*
 * Runs two-player quiz rounds and answers the chat, list and profile requests around them. A pair
 * of players shares one database row; edits to it go through pairing(), which loads a copy, and
 * save(), which writes the copy back. A round moves from init to secondPlayerTurn to completed:
 * quiz() creates it, finish() advances it once per player, and moveOf() derives whose turn it is
 * from the stored quiz alone. A completed round also becomes a row of game_results, from which
 * wins, chat unlocking and sent playlists are counted. Cash, power-ups and best scores live in the
 * GamePlayers records instead, so finish() updates both places.
 */
#include "GameChallenges.h"
#include "GameChallengeRecords.h"

#include "Accounts.h"
#include "Database.h"
#include "GameCatalogue.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"
#include "GameScoring.h"
#include "GameSettings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

namespace devserver {

using json = nlohmann::ordered_json;
using challenges::errorOf;
using challenges::idOf;
using challenges::WEEK;
using challenges::weekOf;

namespace {

// These strings are stored inside the quiz JSON and sent out with it, so renaming one changes how
// rounds already stored are read: moveOf() treats a state it does not recognise like a completed
// round.
constexpr const char* STATE_INIT = "init";
constexpr const char* STATE_SECOND = "secondPlayerTurn";
constexpr const char* STATE_COMPLETED = "completed";
// The answer coins are paid on both turns, the other two amounts just on the turn that completes a
// round. Four right answers earn 4 * 2 = 8 coins on the first turn, and 8 + 3 = 11 on a winning
// second turn or 8 + 1 = 9 on a losing one.
constexpr int64_t COINS_PER_RIGHT_ANSWER = 2;
constexpr int64_t COINS_FOR_A_WIN = 3;
constexpr int64_t COINS_OTHERWISE = 1;
// The bound is inclusive: finish() accepts 20000 and turns down the whole submission for 20001.
constexpr int64_t MAX_ANSWER_TIME_MS = 20000;

// Hands out one generator per thread, seeded on that thread's first call, so concurrent requests
// need no lock around it.
std::mt19937& engine()
{
    thread_local std::mt19937 engine {std::random_device {}()};
    return engine;
}

// Both players' totals of a completed quiz: {creator's, second player's}, with the right answers.
struct Totals {
    // "first" is the player named in the quiz's createdBy, not the pairing's aId; the two differ
    // when b started the round.
    int64_t first {0}, second {0};
    int64_t firstRight {0}, secondRight {0};
};

// Scored as the client scores a round: an answer without a time neither scores nor breaks a streak.
Totals totals(const json& quiz, const GameScoring& scoring)
{
    // Each player's streak starts at 0 for the round and runs separately from the other's. Right,
    // right, no time, right, wrong, right passes streaks 0, 1, 2 and 0 to points() and gives a
    // count of 4.
    Totals t;
    int64_t firstStreak = 0, secondStreak = 0;
    for (const auto& q : quiz["questions"]) {
        int64_t right = q.value("answerIndex", int64_t {-1});
        auto score = [&](const char* key, int64_t& streak, int64_t& total, int64_t& count) {
            // A slot is absent until its turn has been played, so a half-played round gives the
            // second player 0 points.
            if (!q.contains(key) || !q[key].is_object())
                return;
            int64_t time = q[key].value("answerTime", int64_t {0});
            // Returning before the comparison below leaves the streak as it was; letting the
            // answer through would reset it as a wrong one.
            if (time <= 0)
                return;
            if (q[key].value("answerIndex", int64_t {-1}) == right) {
                // The streak is passed before it is raised, so the first right answer is scored
                // with a streak of 0.
                total += scoring.points(time, streak);
                ++streak;
                ++count;
            } else {
                streak = 0;
            }
        };
        score("firstUserAnswer", firstStreak, t.first, t.firstRight);
        score("secondUserAnswer", secondStreak, t.second, t.secondRight);
    }
    return t;
}

// What a pairing's round waits for from one of its players.
enum class Move { StartRound, PlayFirst, PlaySecond, Wait };

// Tells what the round expects of userId, without checking that userId belongs to the pairing. If
// A creates a round, A gets PlayFirst and B gets Wait; after A's turn A gets Wait and B
// PlaySecond; after B's turn B gets StartRound and A still Wait.
Move moveOf(const json& quiz, const std::string& userId)
{
    // Covers a pairing that has no round yet and stored text that did not parse, since neither is
    // an object. Either player may then start.
    if (!quiz.is_object())
        return Move::StartRound;
    bool mine = quiz.value("createdBy", std::string()) == userId;
    std::string state = quiz.value("currentState", std::string());
    if (state == STATE_INIT)
        return mine ? Move::PlayFirst : Move::Wait;
    if (state == STATE_SECOND)
        return mine ? Move::Wait : Move::PlaySecond;
    // The opponent of a completed round starts the next one.
    return mine ? Move::Wait : Move::StartRound;
}

} // namespace

// Brings the tables up to date before any method can query them, so a new and an already filled
// state database both work.
GameChallenges::GameChallenges(Database& database, GamePlayers& players, GameCatalogue& catalogue)
    : _db(database)
    , _players(players)
    , _catalogue(catalogue)
{
    // The schema does not stop two rows for the same pair, in either order of a_id and b_id. That
    // rule is kept by quiz() and make(), which look for a pairing before they insert. The quiz and
    // previous columns hold whole rounds as JSON text, or NULL.
    _db.exec(
        "CREATE TABLE IF NOT EXISTS game_challenges (id INTEGER PRIMARY KEY AUTOINCREMENT, a_id INTEGER NOT NULL, "
        "b_id INTEGER NOT NULL, random INTEGER NOT NULL DEFAULT 0, deleter INTEGER, quiz TEXT, previous TEXT, "
        "created INTEGER NOT NULL, nudges INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS game_results (id INTEGER PRIMARY KEY AUTOINCREMENT, challenge_id INTEGER NOT NULL, "
        "week INTEGER NOT NULL, creator INTEGER NOT NULL, winner INTEGER, genre_id TEXT NOT NULL, "
        "genre_name TEXT NOT NULL, finished INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS game_mastery (user_id INTEGER NOT NULL, genre_id TEXT NOT NULL, "
        "xp INTEGER NOT NULL, PRIMARY KEY (user_id, genre_id));"
        "CREATE TABLE IF NOT EXISTS game_chat (id INTEGER PRIMARY KEY AUTOINCREMENT, challenge_id INTEGER NOT NULL, "
        "sender INTEGER NOT NULL, message TEXT NOT NULL, context TEXT, sent INTEGER NOT NULL, "
        "unread INTEGER NOT NULL DEFAULT 1);"
        "CREATE TABLE IF NOT EXISTS game_chat_rules (challenge_id INTEGER PRIMARY KEY, state TEXT, "
        "interval INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS game_chat_credits (user_id INTEGER PRIMARY KEY, credits INTEGER NOT NULL)");
    // State files written before pairings kept how the players met get the column here.
    bool hasMeeting = false;
    // SQLite returns one row per column of the table here, which is how the column's presence is
    // found.
    for (const auto& column : _db.query("PRAGMA table_info(game_challenges)"))
        hasMeeting = hasMeeting || column["name"] == "meeting";
    // A table just created above lacks the column as well, so new databases pass through here too.
    // The check matters because adding a column that exists is an error in SQLite, and a NOT NULL
    // column can be added to a filled table only with a default.
    if (!hasMeeting)
        _db.exec("ALTER TABLE game_challenges ADD COLUMN meeting TEXT NOT NULL DEFAULT 'unknown'");
}

// Finds the pair's row whichever of the two started it and returns a copy, so changes are lost
// unless passed to save(). A deleted pairing is returned as well, with deleter set; callers that
// must not act on one have to test for it.
std::optional<GameChallenges::Pairing> GameChallenges::pairing(const std::string& userId, const std::string& opponentId)
{
    // Both ids are looked up before idOf() sees them, because its std::stoll throws on text that
    // is not a number.
    if (!_players.record(userId) || !_players.record(opponentId))
        return std::nullopt;
    // The ids are bound twice, the second time swapped, to match either order of a_id and b_id.
    auto rows = _db.query("SELECT * FROM game_challenges WHERE (a_id = ? AND b_id = ?) OR (a_id = ? AND b_id = ?)",
        nlohmann::json::array({idOf(userId), idOf(opponentId), idOf(opponentId), idOf(userId)}));
    if (rows.empty())
        return std::nullopt;
    const auto& row = rows.front();
    Pairing p;
    p.id = row["id"].get<int64_t>();
    p.aId = std::to_string(row["a_id"].get<int64_t>());
    p.bId = std::to_string(row["b_id"].get<int64_t>());
    p.random = row["random"].get<int64_t>() != 0;
    if (!row["deleter"].is_null())
        p.deleter = std::to_string(row["deleter"].get<int64_t>());
    // With exceptions turned off, broken text gives a discarded value instead of a throw. Such a
    // value is not an object, which is why rounds are tested with is_object() before they are
    // used.
    p.quiz = row["quiz"].is_string() ? json::parse(row["quiz"].get<std::string>(), nullptr, false) : json();
    p.previous = row["previous"].is_string() ? json::parse(row["previous"].get<std::string>(), nullptr, false) : json();
    p.created = row["created"].get<int64_t>();
    p.nudges = row["nudges"].get<int64_t>();
    // Without a stored text the member keeps the "unknown" it is initialised with.
    if (row.contains("meeting") && row["meeting"].is_string())
        p.meeting = row["meeting"].get<std::string>();
    return p;
}

// The member has to be the boolean true: an unknown player, a record without it and a number 1 all
// count as no bot.
bool GameChallenges::isBot(const std::string& userId)
{
    auto record = _players.record(userId);
    return record && record->contains("bot") && (*record)["bot"] == true;
}

// Gives the round in its stored form, with song ids rather than song records; quizView() makes the
// client's form. The result is null without a pairing, for a deleted one and before the first
// round.
nlohmann::ordered_json GameChallenges::currentQuiz(const std::string& userId, const std::string& otherId)
{
    auto p = pairing(userId, otherId);
    return p && !p->deleter ? p->quiz : json(nullptr);
}

// Stays true after a pairing is deleted, unlike currentQuiz(), which then answers null.
bool GameChallenges::paired(const std::string& userId, const std::string& otherId)
{
    return pairing(userId, otherId).has_value();
}

// Inserts when the id is 0 and updates otherwise. The new row's id cannot be written back into the
// const argument, so a caller that needs it must load the pairing again. An update leaves the
// players, the random flag, the creation time and the meeting untouched, whatever the copy holds.
void GameChallenges::save(const Pairing& p)
{
    // A missing round is stored as SQL NULL rather than as the text "null", so the column itself
    // shows that there is none.
    auto text
        = [](const json& value) { return value.is_null() ? nlohmann::json(nullptr) : nlohmann::json(value.dump()); };
    nlohmann::json deleter = p.deleter ? nlohmann::json(idOf(*p.deleter)) : nlohmann::json(nullptr);
    if (p.id == 0) {
        _db.run("INSERT INTO game_challenges (a_id, b_id, random, deleter, quiz, previous, created, nudges, meeting) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            nlohmann::json::array({idOf(p.aId), idOf(p.bId), p.random, deleter, text(p.quiz), text(p.previous),
                p.created, p.nudges, p.meeting}));
        return;
    }
    _db.run("UPDATE game_challenges SET deleter = ?, quiz = ?, previous = ?, nudges = ? WHERE id = ?",
        nlohmann::json::array({deleter, text(p.quiz), text(p.previous), p.nudges, p.id}));
}

// Builds a fresh round in the init state but does not store it; the caller puts it into a Pairing
// and saves that. Questions hold song ids, which quizView() later turns into records, so sample
// URLs are made anew for each reply.
json GameChallenges::newQuiz(const std::string& creatorId, const json& genre, const std::string& message)
{
    auto songs = _catalogue.songs(genre["genreId"].get<std::string>());
    std::vector<size_t> order(songs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Shuffling the indexes once and taking the right songs from the front means no song is the
    // right answer twice in a round.
    std::shuffle(order.begin(), order.end(), engine());
    json questions = json::array();
    // The second condition keeps q within the shuffled list when the playlist has fewer songs than
    // QUESTIONS.
    for (int q = 0; q < QUESTIONS && static_cast<size_t>(q) < order.size(); ++q) {
        // The right song and three others of the playlist, the right one at a random place.
        std::vector<size_t> others;
        // The wrong choices come from the whole playlist, so a song that is the answer to one
        // question can appear as a wrong choice in another.
        for (size_t i : order) {
            if (i != order[static_cast<size_t>(q)])
                others.push_back(i);
        }
        std::shuffle(others.begin(), others.end(), engine());
        others.resize(CHOICES - 1);
        // This distribution includes both ends. With four choices it yields 0 to 3: three songs
        // are in the list at this point, and 3 puts the right one after the last.
        int answer = std::uniform_int_distribution<int>(0, CHOICES - 1)(engine());
        // After the insertion others[answer] is the right song, which is what makes the stored
        // answerIndex valid. The ids below must keep this order.
        others.insert(others.begin() + answer, order[static_cast<size_t>(q)]);
        json ids = json::array();
        for (size_t i : others)
            ids.push_back(songs[i]["id"]);
        // Even positions ask for the song and odd ones for the artist, so five questions run Song,
        // Artist, Song, Artist, Song.
        questions.push_back(json {{"type", q % 2 == 0 ? "Song" : "Artist"}, {"answerIndex", answer}, {"songs", ids}});
    }
    // Taken once so that the creation and the first notification carry the same second.
    int64_t now = nowSeconds();
    json quiz;
    quiz["createdAt"] = now;
    quiz["createdBy"] = creatorId;
    quiz["lastNotification"] = now;
    quiz["currentState"] = STATE_INIT;
    quiz["questions"] = questions;
    // Reading with [] from a const JSON object requires the key to exist. GameCatalogue::genre()
    // adds "locale" to a shop record that has just "locales", which the genreLocales line relies
    // on.
    quiz["genreName"] = genre["genreName"];
    quiz["genreId"] = genre["genreId"];
    quiz["genreLocales"] = genre["locale"];
    quiz["genrePicUrl"] = _catalogue.coverUrl(genre);
    // An empty message leaves the member out altogether rather than storing an empty text.
    if (!message.empty())
        quiz["message"] = message;
    return quiz;
}

// A stored quiz as one player receives it: song records in place of ids, both masteries.
json GameChallenges::quizView(const json& quiz, const std::string& viewerId, const std::string& otherId)
{
    // A pairing without a round passes through as null, so list() can show it all the same.
    if (!quiz.is_object())
        return nullptr;
    // The work is done on a copy, because the stored quiz has to keep its plain song ids.
    json view = quiz;
    for (auto& question : view["questions"]) {
        json songs = json::array();
        for (const auto& id : question["songs"]) {
            auto song = _catalogue.song(id.get<std::string>());
            // A song the catalogue does not find still takes its place as an object with just its
            // id. Dropping it would shift the later choices and make answerIndex point at the
            // wrong one.
            songs.push_back(song ? *song : json {{"id", id}});
        }
        question["songs"] = songs;
    }
    // A quiz made on an earlier start of the servers holds that start's storage port.
    if (view.contains("genrePicUrl") && view["genrePicUrl"].is_string())
        view["genrePicUrl"] = _catalogue.storageAddress(view["genrePicUrl"].get<std::string>());
    std::string genreId = quiz.value("genreId", std::string());
    // The levels depend on who is looking: the same round shows the two values swapped to the
    // other player. They are the raw points of addMastery(), so four right answers in a playlist
    // show as 40.
    view["opponentLevel"] = mastery(otherId, genreId);
    view["userLevel"] = mastery(viewerId, genreId);
    return view;
}

namespace {

// First name and initial as the game shows a player ("Margot F."); null without a first name.
json displayName(const json& firstName, const json& lastName)
{
    // Null, rather than an empty text, lets opponentMembers() tell that it has to fall back on the
    // login.
    if (!firstName.is_string() || firstName.get<std::string>().empty())
        return nullptr;
    std::string name = firstName.get<std::string>();
    if (lastName.is_string() && !lastName.get<std::string>().empty()) {
        const std::string last = lastName.get<std::string>();
        // The whole first character, however many bytes UTF-8 gives it.
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. "Émile" starts with C3 89: 0x89 &
        // 0xC0 is 0x80, so length becomes 2, and the "m" (0x6D) stops the loop. Cutting after one
        // byte would leave invalid UTF-8, which dump() refuses by throwing.
        while (length < last.size() && (static_cast<unsigned char>(last[length]) & 0xC0) == 0x80)
            ++length;
        name += " " + last.substr(0, length) + ".";
    }
    return name;
}

} // namespace

// Collects what a reply tells about the opponent. An id without a record still gives every member,
// with null for the texts, so callers can copy them without testing.
json GameChallenges::opponentMembers(const std::string& opponentId)
{
    auto record = _players.record(opponentId);
    json out;
    // The return type is spelled out because the two returns have different types, a JSON value
    // and nullptr.
    auto text = [&](const char* member) -> json {
        if (record && record->contains(member) && (*record)[member].is_string())
            return (*record)[member];
        return nullptr;
    };
    // The name a player sees: the first name and the last name's initial ("Margot F."), the login
    // only for a player who gave no name.
    json name = displayName(text("firstName"), text("lastName"));
    if (name.is_null())
        name = text("login");
    out["opponentId"] = opponentId;
    out["opponentName"] = name;
    out["opponentFuid"] = text("fuid");
    out["opponentGrandoId"] = _players.platformId(opponentId).value_or("");
    out["opponentPicUrl"] = text("pictureUrl");
    return out;
}

// The states in which no message passes, whatever the limits.
static bool refusingState(const std::string& state)
{
    // chatStatus(), setChatRule() and sendMessage() share this list. A state left out of it would
    // be replaced by the computed one in chatStatus().
    return state == "UserBlocked" || state == "OpponentBlocked" || state == "UserFiltered"
        || state == "OpponentDeactivated";
}

// Works out whether viewerId may write now, from the rounds completed, the stored rule and the
// viewer's own last message. The wait is personal: the two players of one pairing can get
// different answers at the same moment.
json GameChallenges::chatStatus(const Pairing& p, const std::string& viewerId)
{
    auto rows
        = _db.query("SELECT count(*) AS n FROM game_results WHERE challenge_id = ?", nlohmann::json::array({p.id}));
    // A count without GROUP BY gives exactly one row even when nothing matches, so front() has
    // something to return.
    int64_t played = rows.front()["n"].get<int64_t>();
    // Counts down with each completed round and stays at 0 once the number is reached, however
    // many more are played.
    int64_t remaining = std::max<int64_t>(0, CHAT_UNLOCK_MATCHES - played);
    auto rule = _db.query(
        "SELECT state, interval FROM game_chat_rules WHERE challenge_id = ?", nlohmann::json::array({p.id}));
    // Empty both when the pairing has no rule row and when the row sets just an interval.
    std::string seeded
        = !rule.empty() && rule.front()["state"].is_string() ? rule.front()["state"].get<std::string>() : "";
    int64_t interval = rule.empty() ? 0 : rule.front()["interval"].get<int64_t>();
    // A limit is listed only while it holds back a message.
    json limits = json::object();
    if (remaining > 0)
        limits["UnlockWithChallenges"] = json {{"required", CHAT_UNLOCK_MATCHES}, {"remaining", remaining}};
    int64_t wait = 0;
    if (interval > 0) {
        // max() over no messages gives a row holding NULL, hence the null test rather than a test
        // for rows. With a last message at 1000 and an interval of 60, the wait is 15 at 1045 and,
        // held at 0, none at 1070.
        auto last = _db.query("SELECT max(sent) AS at FROM game_chat WHERE challenge_id = ? AND sender = ?",
            nlohmann::json::array({p.id, idOf(viewerId)}));
        if (!last.front()["at"].is_null())
            wait = std::max<int64_t>(0, last.front()["at"].get<int64_t>() + interval - nowSeconds());
        limits["TimeBetweenMessages"] = json {{"interval", interval}, {"remaining", wait}};
    }
    json status;
    // A stored refusing state wins over everything computed. A stored "OK" or "ServiceUnavailable"
    // does not: it ends an earlier refusal, after which the limits and the deletion of the pairing
    // decide again.
    if (refusingState(seeded))
        status["state"] = seeded;
    else
        status["state"] = remaining == 0 && wait == 0 && !p.deleter ? "OK" : "ServiceUnavailable";
    status["limits"] = limits;
    return status;
}

// Gives the stored time as it stands, even one already past, and 0 when there is none. Use isVip()
// to learn whether it still runs.
double GameChallenges::vipEndDate(const std::string& userId)
{
    auto record = _players.record(userId);
    if (!record || !record->contains("vipEndDate") || !(*record)["vipEndDate"].is_number())
        return 0;
    return (*record)["vipEndDate"].get<double>();
}

// The end has to lie strictly after the current second, so a VIP period is over in the very second
// it names.
bool GameChallenges::isVip(const std::string& userId)
{
    auto record = _players.record(userId);
    if (!record || !record->contains("vipEndDate") || !(*record)["vipEndDate"].is_number())
        return false;
    return (*record)["vipEndDate"].get<double>() > static_cast<double>(nowSeconds());
}

// Creates the player's row on the first power-up and raises it after that. sendMessage() asks
// whether the count is above 0 and deletes the row with the next message sent, so several
// power-ups spent in a row let one message through, not several.
void GameChallenges::notePowerUpSpent(const std::string& userId)
{
    _db.run("INSERT INTO game_chat_credits (user_id, credits) VALUES (?, 1) "
            "ON CONFLICT (user_id) DO UPDATE SET credits = credits + 1",
        nlohmann::json::array({idOf(userId)}));
}

// Sets the pairing's refusal state, its interval or both; an argument left out keeps what is
// stored. Bad input throws instead of giving an error reply, and the checks come before the first
// write, so a rejected call changes nothing.
json GameChallenges::setChatRule(const std::string& userId, const std::string& opponentId,
    const std::optional<std::string>& state, std::optional<int64_t> interval)
{
    auto p = pairing(userId, opponentId);
    if (!p)
        throw std::invalid_argument("no pairing of " + userId + " and " + opponentId);
    if (state && !refusingState(*state) && *state != "OK" && *state != "ServiceUnavailable")
        throw std::invalid_argument("unknown chat state " + *state);
    if (interval && *interval < 0)
        throw std::invalid_argument("interval must not be negative");
    // Makes sure there is a row for the updates below, with no state and an interval of 0; an
    // existing row is left alone.
    _db.run("INSERT OR IGNORE INTO game_chat_rules (challenge_id) VALUES (?)", nlohmann::json::array({p->id}));
    if (state)
        _db.run("UPDATE game_chat_rules SET state = ? WHERE challenge_id = ?", nlohmann::json::array({*state, p->id}));
    if (interval)
        _db.run("UPDATE game_chat_rules SET interval = ? WHERE challenge_id = ?",
            nlohmann::json::array({*interval, p->id}));
    return json {{"chatStatus", chatStatus(*p, userId)}};
}

// Counts the pairings on either side, whoever started them. A deleted one no longer counts and so
// frees a place towards MAX_CHALLENGES.
int64_t GameChallenges::activeCount(const std::string& userId)
{
    auto rows = _db.query("SELECT count(*) AS n FROM game_challenges WHERE (a_id = ? OR b_id = ?) AND deleter IS NULL",
        nlohmann::json::array({idOf(userId), idOf(userId)}));
    return rows.front()["n"].get<int64_t>();
}

// Turns whichever way the request names an opponent into a player id. The first field that is
// filled in decides: when it finds nobody, the later ones are not tried. The error is set whenever
// the result is empty.
std::optional<std::string> GameChallenges::resolveOpponent(
    const std::string& userId, const QuizRequest& request, std::string& error)
{
    std::optional<std::string> found;
    if (!request.opponentId.empty())
        found = _players.record(request.opponentId) ? std::optional(request.opponentId) : std::nullopt;
    else if (!request.opponentBrimId.empty())
        found = _players.byPlatformId(request.opponentBrimId);
    else if (!request.opponentLogin.empty())
        found = _players.findBy("login", request.opponentLogin);
    else if (!request.opponentEmail.empty())
        found = _players.findBy("email", request.opponentEmail);
    else if (!request.opponentFuid.empty())
        found = _players.findBy("fuid", request.opponentFuid);
    else if (request.random) {
        // A random encounter is always a bot: one the player has no pairing with yet.
        for (const auto& candidate : _players.ids()) {
            // The first fitting bot in the order of ids() is taken. pairing() also finds deleted
            // pairings, so a bot the player has removed does not come back.
            if (candidate != userId && isBot(candidate) && !pairing(userId, candidate))
                return candidate;
        }
        error = "RandomOpponentFailed";
        return std::nullopt;
    }
    // Naming oneself gets the same answer as naming nobody known.
    if (!found || *found == userId) {
        error = "UnkownOpponent";
        return std::nullopt;
    }
    return found;
}

// Answers with the current round and starts one when it is the player's to start. When the player
// still has a turn to play, the stored round is returned unchanged, so asking again does not draw
// new questions.
json GameChallenges::quiz(const std::string& userId, const QuizRequest& request)
{
    std::string error;
    auto opponentId = resolveOpponent(userId, request, error);
    if (!opponentId)
        return errorOf(error);
    auto existing = pairing(userId, *opponentId);
    // A deleted pairing is not revived: its row stays and keeps blocking a new one between the
    // same two players.
    if (existing && existing->deleter)
        return errorOf("PvpDeleted");
    Pairing p;
    if (existing) {
        p = *existing;
    } else {
        // The limits apply just where a new pairing would be made, so players at the limit can go
        // on with the pairings they have. Nothing is stored yet, and each of these returns leaves
        // the database as it was.
        if (activeCount(userId) >= MAX_CHALLENGES)
            return errorOf("TooManyOpponents");
        // A bot plays with everyone.
        if (!isBot(*opponentId) && activeCount(*opponentId) >= MAX_CHALLENGES)
            return errorOf("OpponentTooManyOpponents");
        p.aId = userId;
        p.bId = *opponentId;
        p.random = request.random && request.opponentId.empty();
        p.created = nowSeconds();
        // Records which field led to the opponent. A request with an opponentId matches none of
        // these branches and keeps "unknown".
        if (p.random)
            p.meeting = "random";
        else if (request.opponentId.empty() && !request.opponentLogin.empty())
            p.meeting = "login";
        else if (request.opponentId.empty() && !request.opponentEmail.empty())
            p.meeting = "email";
        else if (request.opponentId.empty() && !request.opponentFuid.empty())
            p.meeting = "fb";
        else if (request.opponentId.empty() && !request.opponentBrimId.empty())
            p.meeting = "profile";
    }
    // A new pairing has a null quiz here, which gives StartRound, so first and later rounds share
    // the path below.
    Move move = moveOf(p.quiz, userId);
    if (move == Move::StartRound) {
        auto genre = _catalogue.genre(request.genreId);
        // Returning before save() means that an unknown playlist leaves no empty pairing behind.
        // The requested playlist matters only when a round starts; otherwise it is not looked at.
        if (!genre)
            return errorOf("MissingGenre");
        // The finished round has to be moved before newQuiz() overwrites it. One round is kept, so
        // the one before it goes.
        if (p.quiz.is_object())
            p.previous = p.quiz;
        p.quiz = newQuiz(userId, *genre, request.message);
        save(p);
        // A first save leaves the id at 0 in this copy. Without loading the row again,
        // chatStatus() below would look up results and rules for challenge 0.
        if (p.id == 0)
            p = *pairing(userId, *opponentId);
    } else if (move == Move::Wait) {
        return errorOf("NotUserTurn");
    }
    json reply;
    reply["quiz"] = quizView(p.quiz, userId, *opponentId);
    json opponent = opponentMembers(*opponentId);
    // The opponent's members go directly into the reply, not into an object of their own.
    for (auto& [key, value] : opponent.items())
        reply[key] = value;
    reply["nudgeWithFb"] = false;
    reply["isRandomEncounter"] = p.random;
    reply["chatStatus"] = chatStatus(p, userId);
    reply["opponentVipEndDate"] = vipEndDate(*opponentId);
    reply["opponentChatInfo"]
        = json {{"opponentChatActivated", true}, {"opponentAbuser", false}, {"userIsFiltered", false}};
    // The round completed before this one, shown first to a player who has not seen how it ended:
    // its creator, since the other player's second turn ended it. The player who played that last
    // turn saw its result then, and goes straight to the new round.
    if (p.previous.is_object() && p.previous.value("createdBy", std::string()) == userId)
        reply["previousQuiz"] = quizView(p.previous, userId, *opponentId);
    return reply;
}

// Takes one player's answers for the current round, moves the round on and pays for it. All checks
// come before the first change, so a refused submission leaves the round open for another try. The
// state changes with save(), so sending the same answers again gets NotUserTurn and no second
// payment.
json GameChallenges::finish(const std::string& userId, const std::string& opponentId, const nlohmann::json& answers)
{
    auto found = pairing(userId, opponentId);
    if (!found)
        return errorOf("UnkownOpponent");
    Pairing p = *found;
    if (p.deleter)
        return errorOf("PvpDeleted");
    Move move = moveOf(p.quiz, userId);
    if (move != Move::PlayFirst && move != Move::PlaySecond)
        return errorOf("NotUserTurn");
    const char* slot = move == Move::PlayFirst ? "firstUserAnswer" : "secondUserAnswer";
    // One answer per question, each with a time and a choice of the question.
    auto& questions = p.quiz["questions"];
    if (!answers.is_array() || answers.size() != questions.size())
        return errorOf("GENERIC_ERROR");
    // The whole list is checked before any answer is stored. A time of 0 with a choice of -1 is
    // valid and stands for a question left unanswered; a choice equal to CHOICES is one too high.
    for (const auto& answer : answers) {
        if (!answer.is_object() || !answer.contains("answerTime") || !answer["answerTime"].is_number_integer()
            || answer["answerTime"].get<int64_t>() < 0 || answer["answerTime"].get<int64_t>() > MAX_ANSWER_TIME_MS
            || (answer.contains("usedPowerUp") && !answer["usedPowerUp"].is_boolean())
            || !answer.contains("answerIndex") || !answer["answerIndex"].is_number_integer()
            || answer["answerIndex"].get<int64_t>() < -1 || answer["answerIndex"].get<int64_t>() >= CHOICES)
            return errorOf("GENERIC_ERROR");
    }
    int64_t right = 0;
    for (size_t i = 0; i < questions.size(); ++i) {
        // Copies the two members by name, so anything else the client sent, such as usedPowerUp,
        // is checked above but not kept.
        questions[i][slot]
            = json {{"answerTime", answers[i]["answerTime"]}, {"answerIndex", answers[i]["answerIndex"]}};
        // The time test follows the rule of totals(). The default of -2 lies outside the accepted
        // choices, so a question without an answerIndex cannot match an answer of -1.
        if (answers[i]["answerTime"].get<int64_t>() > 0
            && answers[i]["answerIndex"].get<int64_t>() == questions[i].value("answerIndex", int64_t {-2}))
            ++right;
    }
    // The second player's answers complete the round, which also makes that player the one who may
    // start the next.
    p.quiz["currentState"] = move == Move::PlayFirst ? STATE_SECOND : STATE_COMPLETED;
    p.quiz["lastNotification"] = nowSeconds();
    save(p);
    // The player's best score of the week, scored as the client scores the round it shows.
    closeWeek(userId);
    GameSettings settings(_db);
    // Computed from the slots just filled, so the score comes from the stored answers and not from
    // a number the client sends.
    Totals own = totals(p.quiz, GameScoring(settings.scoreVersion(), settings.scoreParams()));
    const int64_t score = move == Move::PlayFirst ? own.first : own.second;
    // An equal score writes nothing.
    if (score > _players.record(userId)->value("bestWeeklyScore", int64_t {0}))
        _players.merge(userId, json {{"bestWeeklyScore", score}});
    int64_t completionCoins = 0;
    if (p.quiz["currentState"] == STATE_COMPLETED) {
        // Completing a round pays its player: more for a win than for a tie or a loss.
        auto winner = recordResult(p, p.quiz);
        // The player completing a round is never its creator, and recordResult() gives a tie to
        // the creator. An equal score therefore pays the smaller amount here.
        completionCoins = winner == userId ? COINS_FOR_A_WIN : COINS_OTHERWISE;
    }
    std::string genreId = p.quiz.value("genreId", std::string());
    // Ten points per right answer, on either turn: 4 right add 40 to this playlist.
    addMastery(userId, genreId, right * 10);

    // Coins for the right answers, and the badges of the number of rounds played.
    auto record = _players.record(userId);
    // For a player with 50 coins, 4 right answers and a win give 50 + 8 + 3 = 61. On the first
    // turn completionCoins is 0, which makes it 58.
    int64_t cash = record->value("cash", int64_t {0}) + right * COINS_PER_RIGHT_ANSWER + completionCoins;
    // Counts turns handed in, so a round adds one to each of its two players.
    int64_t played = record->value("quizzesPlayed", int64_t {0}) + 1;
    _players.merge(userId, json {{"cash", cash}, {"quizzesPlayed", played}});
    json achievements = json::array();
    // Each tier's level is its index from 0, as "achievement/progress/" sends it ("I" for the first).
    for (auto [count, tier] : {std::pair {1, 1}, std::pair {10, 2}, std::pair {50, 3}}) {
        // Testing for equality reports a badge once, on the turn that reaches 1, 10 or 50, and not
        // again on later turns.
        if (played == count)
            achievements.push_back(json {
                {"name", "Quizzer"}, {"level", tier - 1}, {"image", "achievement-quizzer-" + std::to_string(tier)}});
    }
    return json {{"cash", cash}, {"newAchievements", achievements}};
}

// Writes the result of a completed round and returns the winner's id. The pairing must have been
// stored before: its id becomes challenge_id, by which wins and chat unlocking are counted. Each
// call adds a row, so it has to run once per round.
std::string GameChallenges::recordResult(const Pairing& p, const json& quiz)
{
    std::string creator = quiz.value("createdBy", std::string());
    GameSettings settings(_db);
    Totals t = totals(quiz, GameScoring(settings.scoreVersion(), settings.scoreParams()));
    // A tie goes to the round's creator: the player who ends it sees it lost, its creator won, and
    // both see the creator's weekly count roll on.
    std::string winnerId = t.first >= t.second ? creator : p.other(creator);
    nlohmann::json winner = idOf(winnerId);
    int64_t now = nowSeconds();
    // The week is that of the moment the round ends, stored as the time of its reset. list()
    // compares the same value, so a round begun before a reset and ended after it counts for the
    // new week.
    _db.run("INSERT INTO game_results (challenge_id, week, creator, winner, genre_id, genre_name, finished) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
        nlohmann::json::array({p.id, weekOf(now), idOf(creator), winner, quiz.value("genreId", std::string()),
            quiz.value("genreName", std::string()), now}));
    return winnerId;
}

// Adds to the points already there or creates the row; "excluded" is SQLite's name for the row
// that could not be inserted. With 30 stored, 20 more give 50.
void GameChallenges::addMastery(const std::string& userId, const std::string& genreId, int64_t xp)
{
    _db.run("INSERT INTO game_mastery (user_id, genre_id, xp) VALUES (?, ?, ?) "
            "ON CONFLICT (user_id, genre_id) DO UPDATE SET xp = xp + excluded.xp",
        nlohmann::json::array({idOf(userId), genreId, xp}));
}

int64_t GameChallenges::mastery(const std::string& userId, const std::string& genreId)
{
    // Keeps idOf() from throwing on text that is no number or is too large. Eighteen digits fit
    // into 64 bits, while some numbers of nineteen do not.
    if (userId.empty() || userId.find_first_not_of("0123456789") != std::string::npos || userId.size() > 18)
        return 0;
    auto rows = _db.query("SELECT xp FROM game_mastery WHERE user_id = ? AND genre_id = ?",
        nlohmann::json::array({idOf(userId), genreId}));
    return rows.empty() ? 0 : rows.front()["xp"].get<int64_t>();
}

// Marks the pairing as deleted but keeps the row, so its results and messages stay and list() can
// still show who ended it.
json GameChallenges::remove(const std::string& userId, const std::string& opponentId)
{
    auto found = pairing(userId, opponentId);
    if (!found)
        return errorOf("UnkownOpponent");
    // The first player to delete stays the deleter. A second call, from either side, succeeds
    // without changing anything.
    if (!found->deleter) {
        found->deleter = userId;
        save(*found);
    }
    return json::object();
}

json GameChallenges::nudge(const std::string& userId, const std::string& opponentId)
{
    auto found = pairing(userId, opponentId);
    if (!found)
        return errorOf("UnkownOpponent");
    if (found->deleter)
        return errorOf("PvpDeleted");
    // A nudge reminds the opponent of their turn: the player's own turn has nothing to remind.
    if (moveOf(found->quiz, userId) != Move::Wait)
        return errorOf("NotUserTurn");
    // Wait implies that the round is an object, so its member can be set here. The nudge itself is
    // just this count and the new notification time; nothing is sent from this method.
    found->nudges += 1;
    found->quiz["lastNotification"] = nowSeconds();
    save(*found);
    return json::object();
}

// Lists all the player's pairings, oldest first. Deleted ones are included and told apart by
// deleterId.
json GameChallenges::list(const std::string& userId)
{
    json out = json::array();
    if (!_players.record(userId))
        return out;
    auto rows = _db.query("SELECT a_id, b_id FROM game_challenges WHERE a_id = ? OR b_id = ? ORDER BY id",
        nlohmann::json::array({idOf(userId), idOf(userId)}));
    int64_t thisWeek = weekOf(nowSeconds());
    for (const auto& row : rows) {
        std::string a = std::to_string(row["a_id"].get<int64_t>());
        std::string b = std::to_string(row["b_id"].get<int64_t>());
        std::string opponentId = a == userId ? b : a;
        // Loads the full row through the shared path. It gives nothing when the opponent has no
        // record any more, and that pairing is then left out.
        auto p = pairing(userId, opponentId);
        if (!p)
            continue;
        json entry;
        entry["quiz"] = quizView(p->quiz, userId, opponentId);
        json opponent = opponentMembers(opponentId);
        for (const char* key : {"opponentName", "opponentFuid", "opponentGrandoId", "opponentPicUrl"})
            entry[key] = opponent[key];
        entry["aId"] = p->aId;
        entry["bId"] = p->bId;
        // Counts a player's wins in this pairing, in one week when a week is given and in total
        // otherwise. The SQL and its parameters must grow together, since the placeholders are
        // bound by position.
        auto wins = [&](const std::string& player, std::optional<int64_t> week) {
            std::string sql = "SELECT count(*) AS n FROM game_results WHERE challenge_id = ? AND winner = ?";
            nlohmann::json parameters = nlohmann::json::array({p->id, idOf(player)});
            if (week) {
                sql += " AND week = ?";
                parameters.push_back(*week);
            }
            return _db.query(sql, parameters).front()["n"].get<int64_t>();
        };
        entry["aWeeklyScore"] = wins(p->aId, thisWeek);
        entry["aGlobalScore"] = wins(p->aId, std::nullopt);
        entry["bWeeklyScore"] = wins(p->bId, thisWeek);
        entry["bGlobalScore"] = wins(p->bId, std::nullopt);
        // The week is matched exactly, so this relies on two resets lying exactly 7 * 86400 =
        // 604800 seconds apart.
        entry["aPreviousWeeklyScore"] = wins(p->aId, thisWeek - WEEK);
        entry["bPreviousWeeklyScore"] = wins(p->bId, thisWeek - WEEK);
        entry["deleterId"] = p->deleter ? json(*p->deleter) : json(nullptr);
        entry["isRandomEncounter"] = p->random;
        entry["opponentVipEndDate"] = vipEndDate(opponentId);
        entry["shouldNudgeWithFb"] = false;
        auto count = [&](const std::string& sql, const std::string& sender) {
            return _db.query(sql, nlohmann::json::array({p->id, idOf(sender)})).front()["n"].get<int64_t>();
        };
        const std::string bySender = "SELECT count(*) AS n FROM game_chat WHERE challenge_id = ? AND sender = ?";
        json chat;
        chat["chatStatus"] = chatStatus(*p, userId);
        // Unread messages are counted by the opponent as sender: the player's own unread ones are
        // waiting for the other side.
        chat["count"] = count(bySender + " AND unread = 1", opponentId);
        chat["messagesSentCount"] = count(bySender, userId);
        chat["messagesReceivedCount"] = count(bySender, opponentId);
        entry["chat"] = chat;
        entry["opponentOnline"] = _players.isOnline(opponentId);
        // Ids rise with each insert, so the highest one is the latest result. Before the first
        // completed round hasWonPreviousQuiz is absent, which differs from false.
        auto last = _db.query("SELECT winner FROM game_results WHERE challenge_id = ? ORDER BY id DESC LIMIT 1",
            nlohmann::json::array({p->id}));
        if (!last.empty())
            entry["hasWonPreviousQuiz"]
                = !last.front()["winner"].is_null() && std::to_string(last.front()["winner"].get<int64_t>()) == userId;
        out.push_back(entry);
    }
    return out;
}

// Opening the chat marks the opponent's messages as read and tells how the two met. It also works
// for a deleted pairing, whose status then cannot be "OK".
json GameChallenges::chat(const std::string& userId, const std::string& opponentId)
{
    auto p = pairing(userId, opponentId);
    if (!p)
        return errorOf("UnkownOpponent");
    // Limited to the opponent's messages, so the player's own stay unread until the other side
    // opens the chat.
    _db.run("UPDATE game_chat SET unread = 0 WHERE challenge_id = ? AND sender = ?",
        nlohmann::json::array({p->id, idOf(opponentId)}));
    json meet;
    meet["type"] = p->meeting;
    // Sent as text, unlike most times in these replies, which are numbers.
    meet["date"] = std::to_string(p->created);
    meet["by"] = _players.platformId(p->aId).value_or("");
    return json {{"meetInfo", meet}, {"chatStatus", chatStatus(*p, userId)}};
}

// Stores a message when the chat's state allows it or something lifts the limit. The order
// matters: refusing states come first, so no power-up is taken for a message that cannot pass, and
// the limits come before the insert.
json GameChallenges::sendMessage(const std::string& userId, const std::string& opponentId, const std::string& message,
    const std::string& context, bool withPowerUp)
{
    // size() counts bytes, so a character outside ASCII uses up more than one of the permitted
    // length.
    if (message.empty() || message.size() > MAX_MESSAGE_LENGTH)
        return errorOf("InvalidMessage");
    auto p = pairing(userId, opponentId);
    if (!p || p->deleter)
        return errorOf("WrongChatStatus");
    json reply {{"sendStatus", "Ok"}};
    json status = chatStatus(*p, userId);
    std::string state = status["state"].get<std::string>();
    if (refusingState(state))
        return errorOf("WrongChatStatus");
    // Takes one power-up and puts the new number into the reply, 3 becoming 2. An empty result
    // means that it was paid; otherwise the error to return is handed back and nothing has
    // changed.
    auto spendPowerUp = [&]() -> std::optional<json> {
        auto record = _players.record(userId);
        int64_t left = record->value("powerups", int64_t {0});
        if (left <= 0)
            return errorOf("NotEnoughtPowerUp");
        _players.merge(userId, json {{"powerups", left - 1}});
        reply["powerups"] = left - 1;
        return std::nullopt;
    };
    if (state != "OK") {
        std::optional<json> refused;
        // The lock is tested before the wait, so one power-up gets past both, while VIP status and
        // earlier power-ups do not open a locked chat.
        if (status["limits"].contains("UnlockWithChallenges")) {
            // A locked chat lets a message through only for a power-up; otherwise the game is told
            // the message did not pass, and keeps nothing.
            refused = withPowerUp ? spendPowerUp() : std::optional<json>(json {{"sendStatus", "Refused"}});
        } else {
            // Only the wait between two messages holds it: a VIP on either side, or a power-up
            // spent since the player's last message, lets it through.
            auto credits = _db.query(
                "SELECT credits FROM game_chat_credits WHERE user_id = ?", nlohmann::json::array({idOf(userId)}));
            bool credited = !credits.empty() && credits.front()["credits"].get<int64_t>() > 0;
            // The free ways through are tried first, so withPowerUp costs nothing when one of them
            // applies.
            if (!isVip(userId) && !isVip(p->other(userId)) && !credited)
                refused = withPowerUp ? spendPowerUp() : std::optional<json>(json {{"sendStatus", "Refused"}});
        }
        if (refused)
            return *refused;
    }
    // A message uses up any power-up spent before it.
    _db.run("DELETE FROM game_chat_credits WHERE user_id = ?", nlohmann::json::array({idOf(userId)}));
    // The unread column is not named here and takes its default of 1 until the opponent opens the
    // chat.
    _db.run("INSERT INTO game_chat (challenge_id, sender, message, context, sent) VALUES (?, ?, ?, ?, ?)",
        nlohmann::json::array({p->id, idOf(userId), message,
            context.empty() ? nlohmann::json(nullptr) : nlohmann::json(context), nowSeconds()}));
    return reply;
}

// The playlists a player owns, at most `limit` of them.
static json ownedPlaylists(const std::optional<json>& record, size_t limit)
{
    // Gives the first playlists in their stored order and skips entries that are not objects. No
    // record, or one without playlists, gives an empty array.
    json out = json::array();
    if (record && record->contains("genres") && (*record)["genres"].is_array()) {
        for (const auto& genre : (*record)["genres"]) {
            if (out.size() < limit && genre.is_object())
                out.push_back(genre);
        }
    }
    return out;
}

// Builds the card of one player as userId sees it. It also works without a record: the texts are
// null, the playlists empty and the last connection 0.
json GameChallenges::opponentDetails(const std::string& userId, const std::string& otherId)
{
    auto record = _players.record(otherId);
    json members = opponentMembers(otherId);
    json details;
    details["id"] = otherId;
    details["name"] = members["opponentName"];
    details["fuid"] = members["opponentFuid"];
    details["brimId"] = members["opponentGrandoId"];
    // No place is known of anyone here: the server's placeholder.
    details["country"] = "ZZ";
    details["region"] = "ZZ";
    details["city"] = "ZZ";
    details["playlists"] = ownedPlaylists(record, 5);
    details["isVip"] = false;
    // The last call a session of theirs answered, unless they hide being at the game; else when the
    // player was made.
    const int64_t created = record ? record->value("created", int64_t {0}) : 0;
    const bool hidden = record && GamePlayers::hidesPresence(*record);
    // A player who hides gets the creation time, the same value as one who has never been active,
    // so the two cannot be told apart here.
    details["lastConnection"] = hidden ? created : _players.lastActiveSeconds(otherId).value_or(created);
    // The share of the other player's playlists the player owns too.
    json mine = ownedPlaylists(_players.record(userId), 1000);
    json theirs = ownedPlaylists(record, 1000);
    int64_t common = 0;
    for (const auto& g : theirs) {
        common += std::count_if(
            mine.begin(), mine.end(), [&](const json& m) { return m.value("genreId", "") == g.value("genreId", ""); });
    }
    // Measured against the other player's playlists, so it can differ when the roles are swapped.
    // With 3 of their 8 shared it is 300 / 8 = 37; multiplying first keeps the integer division
    // from giving 0. The test avoids dividing by zero.
    details["musicCompatibility"] = theirs.empty() ? 0 : common * 100 / static_cast<int64_t>(theirs.size());
    return details;
}

// Extends the card of opponentDetails() with opponents, likes and playlists of both players. An
// unknown player is refused at the start, which lets the later lines read the record freely.
json GameChallenges::profile(const std::string& userId, const std::string& otherId)
{
    auto record = _players.record(otherId);
    if (!record)
        return errorOf("UnknownUser");
    json details = opponentDetails(userId, otherId);
    json out;
    out["id"] = otherId;
    out["name"] = details["name"];
    out["location"] = json {{"city", "ZZ"}, {"region", "ZZ"}, {"country", "ZZ"}};
    // A player who hides being at the game shows no time either: the client reads them as offline.
    if (GamePlayers::hidesPresence(*record))
        out["onlineStatus"] = json {{"isOnline", false}};
    else
        out["onlineStatus"]
            = json {{"isOnline", _players.isOnline(otherId)}, {"lastOnline", details["lastConnection"]}};
    out["description"] = record->contains("description") ? (*record)["description"] : json("");
    out["fuid"] = details["fuid"];
    out["musicCompatibility"] = details["musicCompatibility"];
    json opponents = json::array();
    // opponentsOf() keys the cards by player id; here just the cards are wanted, as an array.
    json cards = opponentsOf(userId, otherId);
    for (auto& [id, card] : cards.items())
        opponents.push_back(card);
    out["opponents"] = opponents;
    out["likes"] = likesPage(otherId, 0);
    // Counts by playlist the rounds a player created. It reads game_results, so a round still
    // being played is not in it yet. The record test also guards idOf().
    auto sent = [&](const std::string& player) {
        json counts = json::object();
        if (!_players.record(player))
            return counts;
        for (const auto& row :
            _db.query("SELECT genre_id, count(*) AS n FROM game_results WHERE creator = ? GROUP BY genre_id",
                nlohmann::json::array({idOf(player)})))
            counts[row["genre_id"].get<std::string>()] = row["n"];
        return counts;
    };
    out["sentPlaylists"] = sent(otherId);
    out["playlists"] = ownedPlaylists(record, 1000);
    out["userSentPlaylists"] = sent(userId);
    out["userPlaylists"] = ownedPlaylists(_players.record(userId), 1000);
    out["userLikes"] = _players.likedSongs(userId);
    out["achievements"] = json::array();
    out["weeklyHighScore"] = record->value("bestWeeklyScore", int64_t {0});
    out["highScore"] = record->value("bestWeeklyScore", int64_t {0});
    out["canBeChallenged"] = true;
    out["brimId"] = details["brimId"];
    return out;
}

// Gives the players otherId has an active pairing with, keyed by id. Their cards are still worked
// out for userId, so musicCompatibility compares with the viewer and not with otherId.
json GameChallenges::opponentsOf(const std::string& userId, const std::string& otherId)
{
    json out = json::object();
    if (!_players.record(otherId))
        return out;
    auto rows = _db.query(
        "SELECT a_id, b_id FROM game_challenges WHERE (a_id = ? OR b_id = ?) AND deleter IS NULL ORDER BY id",
        nlohmann::json::array({idOf(otherId), idOf(otherId)}));
    for (const auto& row : rows) {
        std::string a = std::to_string(row["a_id"].get<int64_t>());
        std::string opponentId = a == otherId ? std::to_string(row["b_id"].get<int64_t>()) : a;
        out[opponentId] = opponentDetails(userId, opponentId);
    }
    return out;
}

// Gives one page of liked songs, counted from 0, while "total" holds the full list of liked ids
// rather than a number.
json GameChallenges::likesPage(const std::string& otherId, size_t page)
{
    json total = _players.likedSongs(otherId);
    json songs = json::array();
    // With 5 likes and pages of 2, page 0 covers positions 0 and 1, and page 2 covers position 4
    // alone. A page past the end gives no songs.
    for (size_t i = page * LIKES_PAGE; i < total.size() && i < (page + 1) * LIKES_PAGE; ++i) {
        auto song = _catalogue.song(total[i].get<std::string>());
        // A song the catalogue does not know is left out and not replaced, so a page can be
        // shorter than LIKES_PAGE although more follow. nextPage therefore goes by positions, not
        // by the songs found.
        if (song)
            songs.push_back(*song);
    }
    json out {{"data", songs}, {"total", total}};
    if ((page + 1) * LIKES_PAGE < total.size())
        out["nextPage"] = page + 1;
    return out;
}

// Gives the cards of players whose very first round waits for userId. Only rows with the player as
// b are read, because a is the one who started the pairing.
json GameChallenges::newChallenges(const std::string& userId)
{
    json out = json::array();
    if (!_players.record(userId))
        return out;
    for (const auto& row : _db.query("SELECT a_id FROM game_challenges WHERE b_id = ? AND deleter IS NULL ORDER BY id",
             nlohmann::json::array({idOf(userId)}))) {
        std::string starter = std::to_string(row["a_id"].get<int64_t>());
        auto p = pairing(userId, starter);
        // A stored previous round shows that the pairing is past its first, so its open turn is no
        // new challenge.
        if (p && !p->previous.is_object() && moveOf(p->quiz, userId) == Move::PlaySecond)
            out.push_back(opponentDetails(userId, starter));
    }
    return out;
}

int64_t GameChallenges::pairingsLeft(const std::string& userId)
{
    if (!_players.record(userId))
        return 0;
    // Held at 0 because make() does not check the limit and can take a player above it.
    return std::max<int64_t>(0, MAX_CHALLENGES - activeCount(userId));
}

// Creates a pairing directly in the wanted state, past the limits quiz() applies. Input it cannot
// use throws before anything is stored. The turns it fills in pay no coins, add no mastery and
// leave the players' records alone.
json GameChallenges::make(const std::string& userId, const std::string& opponentId, const std::string& genreId,
    const std::string& state, bool random)
{
    if (!_players.record(userId) || !_players.record(opponentId) || userId == opponentId)
        throw std::invalid_argument("two different known players are needed");
    if (pairing(userId, opponentId))
        throw std::invalid_argument("these players have a challenge already");
    if (state != STATE_INIT && state != STATE_SECOND && state != STATE_COMPLETED)
        throw std::invalid_argument("state is one of init, secondPlayerTurn, completed");
    auto genre = _catalogue.genre(genreId);
    if (!genre)
        throw std::invalid_argument("no playlist " + genreId);
    Pairing p;
    p.aId = userId;
    p.bId = opponentId;
    p.random = random;
    p.meeting = random ? "random" : "login";
    p.created = nowSeconds();
    p.quiz = newQuiz(userId, *genre, "");
    // The turns already played: every answer right, in 1.5 s.
    auto play = [&](const char* slot) {
        // Copying the question's own answerIndex makes each answer right, and 1500 ms counts as a
        // real time in totals().
        for (auto& q : p.quiz["questions"])
            q[slot] = json {{"answerTime", 1500}, {"answerIndex", q["answerIndex"]}};
    };
    if (state != STATE_INIT)
        play("firstUserAnswer");
    // A completed round has both slots filled alike, so the totals are equal and recordResult()
    // names userId, the creator, as winner.
    if (state == STATE_COMPLETED)
        play("secondUserAnswer");
    p.quiz["currentState"] = state;
    save(p);
    // Loaded again for its id, which save() could not set; the result row and the reply both need
    // it.
    Pairing stored = *pairing(userId, opponentId);
    if (state == STATE_COMPLETED)
        recordResult(stored, stored.quiz);
    return json {{"challengeId", stored.id}, {"quiz", quizView(stored.quiz, userId, opponentId)}};
}

// Sets up a pairing so that it shows as the named kind of row in userId's list. Any pairing
// already there, even a deleted one, makes it return false and change nothing.
bool GameChallenges::seedRow(const std::string& userId, const std::string& opponentId, const std::string& row)
{
    if (pairing(userId, opponentId))
        return false;
    if (row == "deleted") {
        // The opponent both starts and deletes this one, so to userId it appears as ended by the
        // other side.
        make(opponentId, userId, "1", STATE_COMPLETED, false);
        remove(opponentId, userId);
    } else if (row == "new") {
        // With the opponent as starter and no earlier round, userId has the second turn, which is
        // what newChallenges() looks for.
        make(opponentId, userId, "1", STATE_SECOND, false);
    } else if (row == "play") {
        // The first round is created by userId, so the opponent may start the next. Moving it to
        // previous and adding a half-played round by the opponent gives userId a turn to play,
        // with the earlier result shown first by quiz().
        make(userId, opponentId, "1", STATE_COMPLETED, false);
        Pairing p = *pairing(userId, opponentId);
        auto genre = _catalogue.genre("1");
        p.previous = p.quiz;
        p.quiz = newQuiz(opponentId, *genre, "");
        for (auto& q : p.quiz["questions"])
            q["firstUserAnswer"] = json {{"answerTime", 2500}, {"answerIndex", q["answerIndex"]}};
        p.quiz["currentState"] = STATE_SECOND;
        save(p);
    } else if (row == "nudge") {
        make(userId, opponentId, "1", STATE_SECOND, false);
        Pairing p = *pairing(userId, opponentId);
        // Sets the last notification back by 2 * 86400 = 172800 seconds. This is the one
        // difference from "waiting" below, where it is the present time.
        p.quiz["lastNotification"] = nowSeconds() - 2 * 86400;
        save(p);
    } else if (row == "waiting") {
        make(userId, opponentId, "1", STATE_SECOND, false);
    } else {
        throw std::invalid_argument("row is one of deleted, new, play, nudge, waiting");
    }
    return true;
}

// Removes a player's pairings with their results, messages and chat rules, and returns how many
// pairings there were. Opponents lose the same rows, wins included. Mastery and chat credits are
// kept per player and stay.
int64_t GameChallenges::forget(const std::string& userId)
{
    if (!_players.record(userId))
        throw std::invalid_argument("no game player " + userId);
    const auto ids = nlohmann::json::array({idOf(userId), idOf(userId)});
    const auto rows = _db.query("SELECT id FROM game_challenges WHERE a_id = ? OR b_id = ?", ids);
    // The dependent rows go first, since they are found through the challenge ids read above; the
    // pairings themselves are deleted last.
    for (const auto& row : rows) {
        const auto challenge = nlohmann::json::array({row["id"]});
        for (const char* table : {"game_results", "game_chat", "game_chat_rules"})
            _db.run(std::string("DELETE FROM ") + table + " WHERE challenge_id = ?", challenge);
    }
    _db.run("DELETE FROM game_challenges WHERE a_id = ? OR b_id = ?", ids);
    return static_cast<int64_t>(rows.size());
}

} // namespace devserver
