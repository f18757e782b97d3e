/*
 * Queues pushes in the database per token hash and delivers them by long poll. pushControl checks
 * a push, inserts it, then raises the gateway's counter and notifies; pushWait deletes what the
 * device acknowledges, answers at once if rows remain, and otherwise sleeps on the gateway,
 * reading the table again when the counter has moved. Both reduce the token with pushTokenDigits
 * before hashing, so its two text forms reach the same queue. The table holds the pushes
 * themselves; the gateway in memory holds only counters and the newest wait per token, guarded by
 * its mutex.
 */
#include "SdkPush.h"

#include "App.h"
#include "Database.h"
#include "Digest.h"
#include "FormDecoder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace devserver {

using json = nlohmann::ordered_json;

namespace {

// The longest a wait is held, 25 seconds, after which it answers with an empty list.
constexpr int HOLD_MS = 25000;

// What the request threads share beyond the database: a count that grows with every queued push
// (to wake the held waits), and per token the newest wait, which ends the older ones.
struct Gateway {
    // Guards all the fields below; changed is waited on with it.
    std::mutex mutex;
    std::condition_variable changed;
    int64_t pushes {0};
    int held {0};
    std::map<std::string, int64_t> newestWait;
    int64_t waits {0};
};

// One gateway per App, made on first use. Entries are never removed, so the reference stays valid
// after the map's lock is released.
Gateway& gatewayOf(App& app)
{
    static std::mutex mutex;
    static std::map<App*, std::unique_ptr<Gateway>> gateways;
    std::lock_guard lock(mutex);
    auto& gateway = gateways[&app];
    if (!gateway)
        gateway = std::make_unique<Gateway>();
    return *gateway;
}

// A device token addresses one phone: the queue keeps its hash only, which is all a lookup needs.
void ensureTable(Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS push_queue (seq INTEGER PRIMARY KEY AUTOINCREMENT, token_hash TEXT NOT NULL, "
            "payload TEXT NOT NULL, state TEXT)");
}

// Rows come in the order they were queued. The payload, stored as text, is parsed again so that it
// nests as an object, and a NULL state leaves the member out.
json pendingFor(Database& db, const std::string& tokenHash, int64_t after)
{
    json pushes = json::array();
    for (const auto& row : db.query("SELECT seq, payload, state FROM push_queue WHERE token_hash = ? AND seq > ? "
                                    "ORDER BY seq",
             nlohmann::json::array({tokenHash, after}))) {
        json push;
        push["seq"] = row["seq"];
        push["payload"] = json::parse(row["payload"].get<std::string>());
        if (row["state"].is_string())
            push["state"] = row["state"];
        pushes.push_back(push);
    }
    return pushes;
}

Reply answer(json pushes)
{
    json body;
    body["pushes"] = std::move(pushes);
    return Reply::json(body);
}

} // namespace

// Brackets and spaces are skipped wherever they stand, while any other character that is no hex
// digit voids the whole token. 32 bytes make 64 digits.
std::string pushTokenDigits(const std::string& token)
{
    std::string digits;
    for (char c : token) {
        if (c == '<' || c == '>' || c == ' ')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
        digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return digits.size() == 64 ? digits : std::string();
}

Reply pushWait(App& app, const FormFields& query)
{
    const std::string digits = pushTokenDigits(formValue(query, "token").value_or(""));
    if (digits.empty())
        return Reply::error(400, "\"token\" must be a device token of 32 bytes");
    const std::string tokenHash = sha256Hex(digits);
    const std::string afterText = formValue(query, "after").value_or("0");
    // At most 18 digits stay below the 64-bit limit of about 9.2e18, so stoll cannot overflow; a
    // sign is refused as a non-digit.
    if (afterText.empty() || afterText.size() > 18 || afterText.find_first_not_of("0123456789") != std::string::npos)
        return Reply::error(400, "\"after\" must be a sequence number");
    const int64_t after = std::stoll(afterText);

    Database& db = app.database();
    ensureTable(db);
    // The delete is the acknowledgement: with after=5, rows up to 5 go for good and the query
    // below starts at 6.
    db.run("DELETE FROM push_queue WHERE token_hash = ? AND seq <= ?", nlohmann::json::array({tokenHash, after}));
    json pushes = pendingFor(db, tokenHash, after);
    if (!pushes.empty())
        return answer(std::move(pushes));

    Gateway& gateway = gatewayOf(app);
    std::unique_lock lock(gateway.mutex);
    // Held waits take at most a quarter of the request threads: the other services hold theirs too.
    const int most = std::max<int>(1, static_cast<int>(app.listenerSettings().threads / 4));
    // Over the limit the wait is not refused but answered at once with an empty list. With 16
    // threads 4 waits are held; with 3 the division gives 0 and the maximum lifts it to 1.
    if (gateway.held >= most)
        return answer(json::array());
    ++gateway.held;
    const int64_t me = ++gateway.waits;
    // Taking over the token's entry ends an older wait for it: woken by the notify, that one finds
    // a number other than its own and leaves its loop.
    gateway.newestWait[tokenHash] = me;
    gateway.changed.notify_all();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(HOLD_MS);
    int64_t seen = gateway.pushes;
    while (!app.stopping() && std::chrono::steady_clock::now() < until && gateway.newestWait[tokenHash] == me) {
        // Sleeps in slices of 50 ms because the stop flag and the deadline are looked at only
        // between them.
        gateway.changed.wait_for(lock, std::chrono::milliseconds(50));
        if (gateway.pushes == seen)
            continue;
        seen = gateway.pushes;
        // The query runs unlocked so that pushes and other waits are not blocked by it. The count
        // was noted beforehand, so a push arriving during the query shows up as a new change on
        // the next pass.
        lock.unlock();
        pushes = pendingFor(db, tokenHash, after);
        lock.lock();
        if (!pushes.empty())
            break;
    }
    --gateway.held;
    // Erases only its own entry; a newer wait's number must stay or that wait would end early.
    if (gateway.newestWait[tokenHash] == me)
        gateway.newestWait.erase(tokenHash);
    return answer(std::move(pushes));
}

std::optional<Reply> pushControl(App& app, const std::string& method, const std::string& path, const std::string& body)
{
    if (path != "/push" || method != "POST")
        return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is no object and so meets
    // the same 400.
    json request = json::parse(body, nullptr, false);
    if (!request.is_object())
        return Reply::error(400, "the body must be a JSON object");
    const std::string digits
        = request.contains("token") && request["token"].is_string() ? pushTokenDigits(request["token"]) : "";
    if (digits.empty())
        return Reply::error(400, "\"token\" must be a device token of 32 bytes");
    if (!request.contains("payload") || !request["payload"].is_object())
        return Reply::error(400, "\"payload\" must be a JSON object");
    json state = nullptr;
    if (request.contains("state") && !request["state"].is_null()) {
        const auto& s = request["state"];
        if (!s.is_string() || (s != "active" && s != "inactive" && s != "background"))
            return Reply::error(400, "\"state\" must be \"active\", \"inactive\" or \"background\"");
        state = s;
    }
    Database& db = app.database();
    ensureTable(db);
    auto changes = db.run("INSERT INTO push_queue (token_hash, payload, state) VALUES (?, ?, ?)",
        nlohmann::json::array({sha256Hex(digits), request["payload"].dump(), state}));
    Gateway& gateway = gatewayOf(app);
    {
        // Counted only after the insert, so a wait that sees the new count finds the row.
        std::lock_guard lock(gateway.mutex);
        ++gateway.pushes;
    }
    gateway.changed.notify_all();
    json answer;
    answer["seq"] = changes.lastInsertId;
    return Reply::json(answer);
}

} // namespace devserver
