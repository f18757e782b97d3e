/*
 * Keeps channel messages in the database and serves them to long-polling subscribers by time
 * token. A publish stores a row, prunes old ones and moves the shared newest token under the hub's
 * mutex, then wakes the waiting requests. A subscribe first looks in the database for rows after
 * the caller's token. If there are none, it waits on the hub and looks again each time the newest
 * token changes. The control calls reach the same key, hub and publish code. Where both locks are
 * needed, the database comes before the hub.
 */
#include "Realtime.h"

#include "App.h"
#include "Clock.h"
#include "Database.h"
#include "Digest.h"
#include "FormDecoder.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace devserver {

using json = nlohmann::ordered_json;

namespace {

// 600 seconds times 10,000,000 tokens a second is 6,000,000,000, which does not fit 32 bits, hence
// the LL.
constexpr int64_t KEEP_TOKENS = 600LL * 10000000; // ten minutes of messages

// What the request threads share beyond the database: the newest token, for waking held
// requests, and how many are held.
struct Hub {
    // Guards the three numbers below; a waiting request gives it up while it sleeps or queries.
    std::mutex mutex;
    std::condition_variable changed;
    int64_t lastToken {0};
    int held {0};
    int holdMs {280000};
};

// Creates the hub on first use for this App. The static mutex covers only the map lookup, and the
// hub is held by pointer, so the returned reference stays good while other entries are added.
Hub& hubOf(App& app)
{
    static std::mutex mutex;
    static std::map<App*, std::unique_ptr<Hub>> hubs;
    std::lock_guard lock(mutex);
    auto& hub = hubs[&app];
    if (!hub)
        hub = std::make_unique<Hub>();
    return *hub;
}

// Harmless to repeat, so the functions that may touch the tables first call it themselves.
void ensureTables(Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS realtime_keys (key TEXT PRIMARY KEY, current INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS realtime_channels (userId TEXT PRIMARY KEY, channel TEXT NOT NULL UNIQUE);"
            "CREATE TABLE IF NOT EXISTS realtime_messages (token INTEGER PRIMARY KEY, channel TEXT NOT NULL, "
            "message TEXT NOT NULL)");
}

// The servers' clock in the service's unit, tenths of a microsecond.
int64_t clockToken()
{
    // A millisecond is 10,000 units, so two calls within the same millisecond give the same
    // number; publishing has to make tokens distinct itself.
    return nowMilliseconds() * 10000;
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore always has at least one element.
std::vector<std::string> split(const std::string& text, char at)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(at, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

// The messages after `token` on these channels, oldest first.
std::vector<json> messagesAfter(Database& db, int64_t token, const std::vector<std::string>& channels)
{
    // Only question marks are joined into the SQL, while names travel as parameters. For channels
    // a and b the marks become "?, ?" and the parameters [token, a, b], in the order the marks
    // appear.
    json parameters = json::array({token});
    std::string marks;
    for (const auto& channel : channels) {
        marks += marks.empty() ? "?" : ", ?";
        parameters.push_back(channel);
    }
    return db.query("SELECT token, channel, message FROM realtime_messages WHERE token > ? AND channel IN (" + marks
            + ") ORDER BY token",
        parameters);
}

// Whether the value nests deeper than `most` levels (a scalar is at level 0), found without
// recursion: the value may be as deep as a body can make it.
bool nestsDeeperThan(const json& value, size_t most)
{
    // A stack of values still to visit, each with its depth. The pointers lead into `value`, which
    // must not change meanwhile.
    std::vector<std::pair<const json*, size_t>> open {{&value, 0}};
    while (!open.empty()) {
        auto [at, depth] = open.back();
        open.pop_back();
        if (!at->is_structured())
            continue;
        // An array or object counts as a level even when empty. With most = 1, [1] passes (0 + 1
        // is not over 1), while the inner array of [[1]] sits at depth 1 and 1 + 1 exceeds it.
        if (depth + 1 > most)
            return true;
        for (const auto& inner : *at)
            open.emplace_back(&inner, depth + 1);
    }
    return false;
}

// The message as stored; throws RealtimeRefusal out of bounds (the depth first: writing the text
// of a deep value recurses).
std::string storedText(const json& message)
{
    if (nestsDeeperThan(message, MAX_REALTIME_MESSAGE_DEPTH))
        throw RealtimeRefusal(
            "a message may nest at most " + std::to_string(MAX_REALTIME_MESSAGE_DEPTH) + " levels deep");
    // The size is measured on the written JSON, so quotes and escapes count towards the limit.
    std::string text = dumpJson(message);
    if (text.size() > MAX_REALTIME_MESSAGE_BYTES)
        throw RealtimeRefusal("a message of " + std::to_string(text.size()) + " bytes is over "
            + std::to_string(MAX_REALTIME_MESSAGE_BYTES));
    return text;
}

} // namespace

std::string realtimeNow()
{
    return std::to_string(clockToken());
}

std::string realtimeSubscribeKey(App& app)
{
    Database& db = app.database();
    ensureTables(db);
    auto rows = db.query("SELECT key FROM realtime_keys WHERE current = 1");
    if (!rows.empty())
        return rows.front()["key"].get<std::string>();
    // Reached when no key is marked current: on first use, and after a rotation has cleared the
    // mark.
    std::string key = "sub-c-" + randomHex(16);
    db.run("INSERT INTO realtime_keys (key, current) VALUES (?, 1)", json::array({key}));
    return key;
}

bool realtimeKnowsKey(App& app, const std::string& key)
{
    // Only the current key matches; one replaced by a rotation is refused from then on. For a
    // non-empty key this also creates the tables, which the subscribe path relies on before it
    // queries messages.
    return !key.empty() && realtimeSubscribeKey(app) == key;
}

std::string realtimeChannelOf(App& app, const std::string& userId)
{
    Database& db = app.database();
    ensureTables(db);
    auto rows = db.query("SELECT channel FROM realtime_channels WHERE userId = ?", json::array({userId}));
    if (!rows.empty())
        return rows.front()["channel"].get<std::string>();
    std::string channel = "user-" + randomHex(12);
    // Two threads may both find no row and both insert. The second insert is ignored, and reading
    // the row back gives both callers the channel that was stored.
    db.run("INSERT OR IGNORE INTO realtime_channels (userId, channel) VALUES (?, ?)", json::array({userId, channel}));
    return db.query("SELECT channel FROM realtime_channels WHERE userId = ?", json::array({userId}))
        .front()["channel"]
        .get<std::string>();
}

json realtimeChannelData(App& app, const std::string& userId)
{
    return json {
        {"subscribeKey", realtimeSubscribeKey(app)}, {"channelNames", json::array({realtimeChannelOf(app, userId)})}};
}

std::string realtimePublish(App& app, const std::string& channel, const json& message)
{
    // Checked before any lock is taken or row written, so a refused message leaves no trace.
    const std::string text = storedText(message);
    Database& db = app.database();
    ensureTables(db);
    Hub& hub = hubOf(app);
    int64_t token = 0;
    {
        // The database before the hub, always: a publish inside a request's transaction may hold
        // the database already, and one outside it must not hold the hub while waiting for that.
        Database::Transaction transaction(db, Database::Transaction::Begin::Now);
        std::lock_guard lock(hub.mutex);
        // Strictly above the last token even if the clock stands still or goes back: with the
        // clock at 1000 and the last token 1000, this gives 1001.
        token = std::max(clockToken(), hub.lastToken + 1);
        // The rows can outlast the process while lastToken starts at 0, so the stored maximum
        // counts too. On an empty table max() yields one row holding null, which the integer test
        // skips.
        auto newest = db.query("SELECT max(token) AS token FROM realtime_messages");
        if (!newest.empty() && newest.front()["token"].is_number_integer())
            token = std::max(token, newest.front()["token"].get<int64_t>() + 1);
        db.run("INSERT INTO realtime_messages (token, channel, message) VALUES (?, ?, ?)",
            nlohmann::json::array({token, channel, text}));
        db.run("DELETE FROM realtime_messages WHERE token < ?", nlohmann::json::array({token - KEEP_TOKENS}));
        // Set and committed under the hub's mutex, so a waiter that sees the new token also finds
        // its row in the database.
        hub.lastToken = token;
        transaction.commit();
    }
    hub.changed.notify_all();
    return std::to_string(token);
}

void realtimePublishToUser(App& app, const std::string& userId, const json& message)
{
    realtimePublish(app, realtimeChannelOf(app, userId), message);
}

Reply realtimeSubscribe(App& app, const std::string& rawPath)
{
    // "/subscribe/{key}/{names}/0/{token}", each segment as sent: names are split at "," before
    // they are decoded, so a comma inside a name stays in it.
    std::string path = rawPath.substr(0, rawPath.find('?'));
    auto segments = split(path, '/');
    // The leading slash makes the first piece empty: "/subscribe/k/a,b/0/0" splits into six
    // pieces, with "subscribe" at index 1.
    if (segments.size() != 6 || !segments[0].empty() || segments[1] != "subscribe" || segments[4] != "0")
        return Reply::error(400, "the path is /subscribe/{key}/{channels}/0/{timetoken}");
    bool ok = true;
    // Records a failure in `ok` and returns an empty text, so one check after all the decoding
    // covers the key, the names and the token.
    auto decoded = [&ok](const std::string& segment) {
        auto text = decodePathSegment(segment);
        ok = ok && text.has_value();
        return text.value_or("");
    };
    std::string key = decoded(segments[2]);
    std::vector<std::string> channels;
    for (const auto& name : split(segments[3], ','))
        channels.push_back(decoded(name));
    std::string tokenText = decoded(segments[5]);
    if (!ok)
        return Reply::error(400, "malformed percent-encoding");
    if (!realtimeKnowsKey(app, key))
        return Reply::error(400, "unknown subscribe key");
    // Eighteen digits always fit a signed 64-bit number, so the conversion further down cannot
    // overflow.
    if (tokenText.empty() || tokenText.size() > 18 || tokenText.find_first_not_of("0123456789") != std::string::npos)
        return Reply::error(400, "the time token must be digits");
    Hub& hub = hubOf(app);
    // A caller without a cursor gets one at once and no messages; its next call starts from there.
    if (tokenText == "0") {
        // Never a cursor older than a message already sent (the clock may have been set back):
        // those would all come again.
        int64_t now = clockToken();
        auto newest = app.database().query("SELECT max(token) AS token FROM realtime_messages");
        if (!newest.empty() && newest.front()["token"].is_number_integer())
            now = std::max(now, newest.front()["token"].get<int64_t>());
        return Reply::json(json::array({json::array(), std::to_string(now)}));
    }
    const int64_t token = std::stoll(tokenText);
    auto answer = [&]() -> std::optional<Reply> {
        auto rows = messagesAfter(app.database(), token, channels);
        if (rows.empty())
            return std::nullopt;
        json messages = json::array();
        std::string names;
        for (const auto& row : rows) {
            messages.push_back(json::parse(row["message"].get<std::string>()));
            if (!names.empty())
                names += ',';
            // One name per message in the same order, so two messages on channel a give "a,a". The
            // last row's token is the next cursor, and the query takes only rows after it, so
            // these are not sent again.
            names += row["channel"].get<std::string>();
        }
        return Reply::json(json::array({messages, std::to_string(rows.back()["token"].get<int64_t>()), names}));
    };
    if (auto reply = answer())
        return *reply;
    std::unique_lock lock(hub.mutex);
    // Held requests take at most half the request threads, so that other calls always find one.
    const int most = std::max<int>(1, static_cast<int>(app.listenerSettings().threads / 2));
    if (hub.held >= most)
        return Reply::json(json::array({json::array(), tokenText}));
    ++hub.held;
    // The hold time is read once, so a later settings change does not touch this request. A hold
    // of 0 skips the loop and answers empty at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(hub.holdMs);
    int64_t seen = hub.lastToken;
    std::optional<Reply> reply;
    while (!app.stopping() && std::chrono::steady_clock::now() < until) {
        // The short wait lets the loop notice within about 50 ms that the app is stopping or the
        // time is up, without a notification.
        hub.changed.wait_for(lock, std::chrono::milliseconds(50));
        if (hub.lastToken == seen)
            continue;
        seen = hub.lastToken;
        // The query must run without the hub's mutex: a publish holds the database while it waits
        // for the hub, so taking them in the opposite order could deadlock. The new token may
        // belong to another channel, in which case the answer is empty and the wait goes on.
        lock.unlock();
        reply = answer();
        lock.lock();
        if (reply)
            break;
    }
    --hub.held;
    if (reply)
        return *reply;
    return Reply::json(json::array({json::array(), tokenText}));
}

std::optional<Reply> realtimeControl(
    App& app, const std::string& method, const std::string& path, const std::string& body)
{
    if (path.rfind("/realtime/", 0) != 0)
        return std::nullopt;
    Hub& hub = hubOf(app);
    if (path == "/realtime/key" && method == "GET")
        return Reply::json(json {{"subscribeKey", realtimeSubscribeKey(app)}});
    if (path == "/realtime/held" && method == "GET") {
        std::lock_guard lock(hub.mutex);
        return Reply::json(json {{"held", hub.held}});
    }
    if (path == "/realtime/keys/rotate" && method == "POST") {
        Database& db = app.database();
        ensureTables(db);
        // With no key left current, the call below makes and stores a new one.
        db.run("UPDATE realtime_keys SET current = 0");
        return Reply::json(json {{"subscribeKey", realtimeSubscribeKey(app)}});
    }
    if (method != "POST" || (path != "/realtime/publish" && path != "/realtime/settings"))
        return std::nullopt;
    // Parsing without exceptions turns malformed text into a discarded value, which the object
    // test then rejects.
    json request = json::parse(body, nullptr, false);
    if (!request.is_object())
        return Reply::error(400, "the body must be a JSON object");
    if (path == "/realtime/settings") {
        // An unsigned number too large for int64_t turns negative in the conversion and fails the
        // lower bound; whatever passes fits the int field.
        if (!request.contains("holdMs") || !request["holdMs"].is_number_integer()
            || request["holdMs"].get<int64_t>() < 0 || request["holdMs"].get<int64_t>() >= 310000)
            return Reply::error(400, "\"holdMs\" must be 0 to 309999");
        std::lock_guard lock(hub.mutex);
        hub.holdMs = request["holdMs"].get<int>();
        return Reply::json(json {{"holdMs", hub.holdMs}});
    }
    if (!request.contains("channel") || !request["channel"].is_string() || request["channel"].get<std::string>().empty()
        || !request.contains("message"))
        return Reply::error(400, "publish wants {\"channel\": text, \"message\": any}");
    try {
        return Reply::json(
            json {{"timetoken", realtimePublish(app, request["channel"].get<std::string>(), request["message"])}});
    } catch (const RealtimeRefusal& e) {
        return Reply::error(400, e.what());
    }
}

} // namespace devserver
