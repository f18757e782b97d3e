/*
 * Serves the calls on a single contact or group chat from SQL tables, together with the control
 * calls that fill those tables. A platform call enters chatCall, which finds the caller, splits
 * the path into chat id and action, demands a member row and hands over to one function per
 * action; blocking, adding, leaving and topic changes go on to the contacts code. Sending checks,
 * picks a time, stores and publishes, in that order, and postChatMessage and the control route
 * share the last two steps. Read state is one time per member, from which unread counts and read
 * times are derived.
 */
#include "PlatformChats.h"

#include "App.h"
#include "Call.h"
#include "Clock.h"
#include "Database.h"
#include "PlatformContacts.h"
#include "Realtime.h"
#include "Service.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

// The biggest "data" a message may carry, in bytes.
constexpr size_t MAX_MESSAGE_DATA = 16 * 1024;
// Messages in one page; messagesGet asks for one row more to learn whether older ones remain.
constexpr int PAGE_SIZE = 20;

// The types badMessage accepts. All but "text" need data that parses as JSON, plain "sticker"
// included, although it lacks the "json/" prefix.
const std::set<std::string> MESSAGE_TYPES {
    "text", "json/sticker", "sticker", "json/image", "json/video", "json/audio", "json/chatEvent", "json/sharedSong"};

// A type of its own so that chatControl can answer a bad control body with 400 and this text,
// while failures of other kinds pass through.
struct ControlError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

void ensureTables(Database& db)
{
    // The kind is part of the member and message keys, so a contact and a group may have the same
    // id without mixing. The UNIQUE rule lets a sender have one message per millisecond in a chat,
    // which is why storeMessage looks for a free one first. Two senders may share a time; seq then
    // tells which was stored later.
    db.exec("CREATE TABLE IF NOT EXISTS chat_contacts (id TEXT PRIMARY KEY, userA TEXT NOT NULL, userB TEXT NOT NULL, "
            "blockA INTEGER NOT NULL DEFAULT 0, blockB INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE IF NOT EXISTS chat_groups (id TEXT PRIMARY KEY, topic TEXT);"
            "CREATE TABLE IF NOT EXISTS chat_members (kind TEXT NOT NULL, chatId TEXT NOT NULL, userId TEXT NOT NULL, "
            "hasLeft INTEGER NOT NULL DEFAULT 0, notif INTEGER NOT NULL DEFAULT 1, readMs INTEGER NOT NULL DEFAULT 0, "
            "PRIMARY KEY (kind, chatId, userId));"
            "CREATE TABLE IF NOT EXISTS chat_messages (seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
            "chatId TEXT NOT NULL, fromUserId TEXT NOT NULL, sentMs INTEGER NOT NULL, type TEXT NOT NULL, "
            "data TEXT NOT NULL, appData TEXT, fromApp TEXT, UNIQUE (kind, chatId, fromUserId, sentMs))");
}

// Names one chat. Both parts belong in each query on members or messages, since an id alone may
// exist in both kinds.
struct ChatRef {
    std::string kind; // "contact" or "group"
    std::string id;
};

json messageObject(const json& row)
{
    json m;
    // Stored milliseconds go out as seconds: 1401624000001 becomes 1401624000.001. A double is
    // fine enough here for msOfText to round the number back to the same millisecond.
    m["sentAt"] = static_cast<double>(row["sentMs"].get<int64_t>()) / 1000.0;
    m["fromUserId"] = row["fromUserId"];
    m["type"] = row["type"];
    m["data"] = row["data"];
    m["status"] = "sent";
    if (row.contains("fromApp") && row["fromApp"].is_string())
        m["fromApp"] = row["fromApp"];
    // Application data is stored as text but goes out as JSON. Text that does not parse is left
    // out of the message instead of failing the whole reply.
    if (row.contains("appData") && row["appData"].is_string()) {
        json appData = json::parse(row["appData"].get<std::string>(), nullptr, false);
        if (!appData.is_discarded())
            m["appData"] = appData;
    }
    return m;
}

// The member row of the user in the chat; none when the user is not in it.
std::optional<json> memberOf(Database& db, const ChatRef& chat, const std::string& userId)
{
    // hasLeft is returned but is no condition, so somebody who left a group still has a row here
    // and can still read the chat. Callers for whom leaving matters must look at the column.
    auto rows = db.query("SELECT hasLeft, notif, readMs FROM chat_members WHERE kind = ? AND chatId = ? AND userId = ?",
        json::array({chat.kind, chat.id, userId}));
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

// The chat keys of the caller's view: latest message, unread count, notifications, read times.
json chatKeys(Database& db, const ChatRef& chat, const std::string& me, const json& member)
{
    json out;
    // When two senders share the latest millisecond, the higher seq wins, the same order
    // messagesGet uses for its pages.
    auto latest
        = db.query("SELECT * FROM chat_messages WHERE kind = ? AND chatId = ? ORDER BY sentMs DESC, seq DESC LIMIT 1",
            json::array({chat.kind, chat.id}));
    // The key is present even in an empty chat, with null as its value.
    out["latestMessage"] = latest.empty() ? json(nullptr) : messageObject(latest.front());
    // The caller's own messages do not count, and the comparison is strict: with readMs 5000, a
    // message of 5000 is read and one of 5001 is not. A fresh member row has readMs 0, so what
    // others wrote earlier starts out unread.
    auto unread = db.query(
        "SELECT count(*) AS n FROM chat_messages WHERE kind = ? AND chatId = ? AND fromUserId <> ? AND sentMs > ?",
        json::array({chat.kind, chat.id, me, member["readMs"]}));
    out["nbUnread"] = unread.front()["n"];
    out["newMessageNotif"] = member["notif"].get<int64_t>() != 0;
    json readTimes = json::object();
    // Members who have left are listed too, and someone who has read nothing appears with 0.
    for (const auto& row : db.query("SELECT userId, readMs FROM chat_members WHERE kind = ? AND chatId = ?",
             json::array({chat.kind, chat.id})))
        readTimes[row["userId"].get<std::string>()] = static_cast<double>(row["readMs"].get<int64_t>()) / 1000.0;
    out["readTimes"] = readTimes;
    return out;
}

// The fallback stands in for an absent field only. A field that is there with other text, "TRUE"
// or "yes" for example, is false.
bool truthyField(const Call& call, std::string_view name, bool fallback)
{
    auto value = formValue(call.form, name);
    if (!value)
        return fallback;
    return *value == "true" || *value == "1";
}

// A time in seconds as decimal text, rounded to whole milliseconds.
int64_t msOfText(const std::string& text)
{
    // stod stops at the first character it cannot use and reports how far it came. For "12.5x"
    // that is 4 of 5 characters, so the comparison with the full length below refuses the text.
    size_t used = 0;
    double seconds = 0;
    try {
        // Throws when the text starts with no number or the number does not fit a double; both end
        // as INVALID_INPUT.
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        refusePlatformCall("INVALID_INPUT");
    }
    // Beyond the year 5000 no message was sent: a longer number would overflow the milliseconds.
    constexpr double MOST_SECONDS = 1e11;
    // stod also reads "inf" and "nan", which must be stopped before llround, as neither has a
    // whole number to round to.
    if (used != text.size() || !std::isfinite(seconds) || seconds < 0 || seconds > MOST_SECONDS)
        refusePlatformCall("INVALID_INPUT");
    // Rounding matters because the product may lie just under the whole number; cutting it off
    // would name the millisecond before and miss the message meant.
    return static_cast<int64_t>(std::llround(seconds * 1000.0));
}

// Gives one page, newest first, along with the chat keys. Passing the oldest "sentAt" of one page
// as "olderThan" leads to the next; the bound is strict, so that message is not repeated.
json messagesGet(Call& call, const ChatRef& chat, const std::string& me)
{
    Database& db = call.app.database();
    // The values are bound in the order of the question marks: kind, chat id, the optional time,
    // then the limit. A new condition must add its text and its value at the same place.
    json params = json::array({chat.kind, chat.id});
    std::string where = "kind = ? AND chatId = ?";
    if (auto olderThan = formValue(call.form, "olderThan")) {
        where += " AND sentMs < ?";
        params.push_back(msOfText(*olderThan));
    }
    json limited = params;
    // With 21 rows back, 20 are shown and "hasMore" is true; with 20 or fewer the end is reached.
    // This avoids a second query for the count.
    limited.push_back(PAGE_SIZE + 1);
    auto rows
        = db.query("SELECT * FROM chat_messages WHERE " + where + " ORDER BY sentMs DESC, seq DESC LIMIT ?", limited);
    json messages = json::array();
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(PAGE_SIZE); ++i)
        messages.push_back(messageObject(rows[i]));
    if (truthyField(call, "markAsRead", false)) {
        // The mark goes to the latest message of the whole chat, not of this page, so fetching an
        // old page with "markAsRead" also reads everything newer.
        auto latest = db.query("SELECT max(sentMs) AS ms FROM chat_messages WHERE kind = ? AND chatId = ?",
            json::array({chat.kind, chat.id}));
        // max() over no rows gives null, so an empty chat leaves the read time alone. The max in
        // the UPDATE keeps the read time from moving back.
        if (!latest.front()["ms"].is_null())
            db.run("UPDATE chat_members SET readMs = max(readMs, ?) WHERE kind = ? AND chatId = ? AND userId = ?",
                json::array({latest.front()["ms"], chat.kind, chat.id, me}));
    }
    // The member row is read again because the update above may have changed readMs; the row
    // chatCall found earlier would give the old unread count. Taking the value unchecked relies on
    // chatCall having refused non-members.
    json reply = chatKeys(db, chat, me, *memberOf(db, chat, me));
    reply["messages"] = messages;
    reply["hasMore"] = rows.size() > static_cast<size_t>(PAGE_SIZE);
    return reply;
}

// Whether the caller may write into the chat now: nobody blocks in a contact, the caller is still
// in a group.
bool canSend(Database& db, const ChatRef& chat, const json& member)
{
    if (chat.kind == "group")
        return member["hasLeft"].get<int64_t>() == 0;
    // A block by either side stops both from writing. A contact without a row in chat_contacts
    // cannot be written to either.
    auto rows = db.query("SELECT blockA, blockB FROM chat_contacts WHERE id = ?", json::array({chat.id}));
    return !rows.empty() && rows.front()["blockA"].get<int64_t>() == 0 && rows.front()["blockB"].get<int64_t>() == 0;
}

// Stores a message at the time given, moved on by a millisecond while the sender has one then.
json storeMessage(Database& db, const ChatRef& chat, const std::string& from, int64_t sentMs, const std::string& type,
    const std::string& data, const std::optional<std::string>& appData, const std::optional<std::string>& fromApp)
{
    // The insert would break the UNIQUE rule on a taken time. If the sender has messages at 1000
    // and 1001, one given for 1000 is stored at 1002; other senders' messages do not matter here.
    while (!db.query("SELECT 1 FROM chat_messages WHERE kind = ? AND chatId = ? AND fromUserId = ? AND sentMs = ?",
                  json::array({chat.kind, chat.id, from, sentMs}))
                .empty())
        ++sentMs;
    db.run("INSERT INTO chat_messages (kind, chatId, fromUserId, sentMs, type, data, appData, fromApp) VALUES (?, ?, "
           "?, ?, ?, ?, ?, ?)",
        json::array({chat.kind, chat.id, from, sentMs, type, data, appData ? json(*appData) : json(nullptr),
            fromApp ? json(*fromApp) : json(nullptr)}));
    // sentMs now holds the time really used, so these four values find exactly the new row.
    // Building the reply from it gives the sender the same object that later reads give.
    auto row = db.query("SELECT * FROM chat_messages WHERE kind = ? AND chatId = ? AND fromUserId = ? AND sentMs = ?",
        json::array({chat.kind, chat.id, from, sentMs}));
    return messageObject(row.front());
}

// The time a message sent now is stamped with: the clock's, or a millisecond after the chat's
// latest message when the clock has gone back behind it (set back, or moved by a client), so a
// new message is never sorted behind older ones.
int64_t sendingTime(Database& db, const ChatRef& chat)
{
    const int64_t now = nowMilliseconds();
    auto latest = db.query(
        "SELECT max(sentMs) AS ms FROM chat_messages WHERE kind = ? AND chatId = ?", json::array({chat.kind, chat.id}));
    if (latest.front()["ms"].is_null())
        return now;
    // With the latest message at 5000, a clock of 4000 or 5000 gives 5001 and a clock of 9000
    // gives 9000. An empty chat has taken the clock's time above.
    return std::max(now, latest.front()["ms"].get<int64_t>() + 1);
}

// Whether the text holds a control character (tabs and line breaks aside, which a player may type
// and JSON may hold between its tokens): a NUL or an escape in a message would reach every
// member's screen and the stores as sent, and the JSON reader of the kinds' data stops at a NUL,
// taking whatever follows it along.
bool hasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of non-ASCII letters are negative and would count as
        // below 0x20. As an unsigned byte 0xC3 is 195 and passes, so UTF-8 text gets through.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
    });
}

// A message's type and data as the send checks them; the error code of what is wrong.
std::optional<std::string> badMessage(const std::string& type, const std::optional<std::string>& data)
{
    // The test for missing data must stay ahead of those that read it. Size counts bytes, not
    // letters: 16384 pass and 16385 are refused.
    if (!MESSAGE_TYPES.contains(type) || !data || data->empty() || data->size() > MAX_MESSAGE_DATA
        || hasControlCharacter(*data))
        return "INVALID_INPUT";
    // With exceptions switched off the parser marks bad JSON as discarded, so it ends as an error
    // code like the other cases.
    if (type != "text" && json::parse(*data, nullptr, false).is_discarded())
        return "INVALID_INPUT";
    return std::nullopt;
}

// Every member still in the chat hears of a new message on their channel: the contact or group
// record in their view, its chat with the message under "messages".
void publishChatMessage(App& app, const ChatRef& chat, const json& message)
{
    Database& db = app.database();
    for (const auto& row : db.query("SELECT userId FROM chat_members WHERE kind = ? AND chatId = ? AND hasLeft = 0 "
                                    "ORDER BY userId",
             json::array({chat.kind, chat.id}))) {
        const std::string userId = row["userId"].get<std::string>();
        // Built anew for each member, since the record names the other side and the chat keys
        // count what this member has not read. Contacts are asked for without their chats, because
        // the one chat needed is added below.
        json records = chat.kind == "contact" ? contactsOf(app, userId, false) : groupsOf(app, userId);
        auto view = chatView(app, chat.kind, chat.id, userId);
        // A member row may outlive the record, for example when a contact id was set up again with
        // other users. Such a member is passed over and the rest still hear.
        if (!records.contains(chat.id) || !view)
            continue;
        json record = records[chat.id];
        json keys = *view;
        keys["messages"] = json::array({message});
        // For groups this replaces the "chat" that groupsOf has already put in, which has no
        // "messages".
        record["chat"] = keys;
        realtimePublishToUser(app, userId, json {{chat.kind, record}});
    }
}

// Fields are checked before the right to write, so a malformed message in a blocked contact gives
// INVALID_INPUT, not NOT_AVAILABLE. Nothing is stored until all checks have passed.
json messageSend(Call& call, const ChatRef& chat, const std::string& me, const json& member)
{
    Database& db = call.app.database();
    std::string type = formValue(call.form, "type").value_or("");
    auto data = formValue(call.form, "data");
    if (auto error = badMessage(type, data))
        refusePlatformCall(*error);
    auto appData = formValue(call.form, "appData");
    // Application data is optional, but when given it must be JSON whatever the message type is.
    if (appData && (hasControlCharacter(*appData) || json::parse(*appData, nullptr, false).is_discarded()))
        refusePlatformCall("INVALID_INPUT");
    if (!canSend(db, chat, member))
        refusePlatformCall("NOT_AVAILABLE");
    json message = storeMessage(db, chat, me, sendingTime(db, chat), type, *data, appData, std::string("Brimble"));
    // Comes after storing because the view sent along reads the latest message and the unread
    // count from the table. The sender is a member as well and gets the message on their own
    // channel.
    publishChatMessage(call.app, chat, message);
    return json {{"message", message}};
}

json messageRead(Call& call, const ChatRef& chat, const std::string& me)
{
    auto text = formValue(call.form, "messageSentAt");
    if (!text)
        refusePlatformCall("INVALID_INPUT");
    // Only the caller's row moves, and only forward: with readMs 5000, a call for 4000 changes
    // nothing. Unread counts follow from this time, so no message row needs a change.
    call.app.database().run(
        "UPDATE chat_members SET readMs = max(readMs, ?) WHERE kind = ? AND chatId = ? AND userId = ?",
        json::array({msOfText(*text), chat.kind, chat.id, me}));
    return json {{"success", true}};
}

// Only tells the client where to upload and with which form fields; nothing is stored here, and
// the content is sent as a message of its own afterwards.
json initUpload(Call& call, const ChatRef& chat)
{
    std::string contentType = formValue(call.form, "contentType").value_or("");
    if (contentType.empty())
        refusePlatformCall("INVALID_INPUT");
    Service* storage = call.app.service("storage");
    // Without a storage service the base is empty and the upload address is just "/upload".
    const std::string base = storage ? storage->url() : std::string();
    auto target = [&](const std::string& type, const std::string& name) {
        // A contact upload at 1401624000000 gets "uploads/contact-1401624000000-content". The
        // ending keeps content and preview apart when both are made within one millisecond.
        std::string key = "uploads/" + chat.kind + "-" + std::to_string(nowMilliseconds()) + "-" + name;
        return json {{"uploadUrl", base + "/upload"}, {"uploadFields", json {{"key", key}, {"Content-Type", type}}}};
    };
    json reply {{"content", target(contentType, "content")}};
    if (auto previewType = formValue(call.form, "previewType"); previewType && !previewType->empty())
        reply["preview"] = target(*previewType, "preview");
    return reply;
}

// The caller is settled first, so an unknown token is refused before the path is looked at. A chat
// that does not exist and one the caller is not in give the same INVALID_INPUT as a malformed
// path.
json chatCall(Call& call, const std::string& kind, std::string_view prefix)
{
    const std::string me = platformCaller(call);
    // The raw path where the server keeps it: an id may hold an encoded "/", so the path is split
    // before it is decoded. Where only the decoded path is there, the id is what stands between
    // the prefix and the action.
    static const std::vector<std::string> ACTIONS {"message/get", "message/send", "message/read", "message/initUpload",
        "update", "block", "unblock", "add", "leave"};
    std::optional<std::string> id;
    std::string action;
    // Cuts off the query string; without a "?" find gives npos and the whole target is kept.
    std::string raw = call.request.target.substr(0, call.request.target.find('?'));
    if (!raw.empty() && raw.compare(0, prefix.size(), prefix) == 0) {
        std::string_view rest = std::string_view(raw).substr(prefix.size());
        size_t slash = rest.find('/');
        if (slash != std::string_view::npos) {
            // The first slash ends the id, so "c%2F1/message/get" gives the id "c/1" and the
            // action "message/get". An id that cannot be decoded stays empty and is refused below.
            id = decodePathSegment(rest.substr(0, slash));
            action = std::string(rest.substr(slash + 1));
        }
    } else if (call.path().compare(0, prefix.size(), prefix) == 0) {
        std::string rest = call.path().substr(prefix.size());
        for (const auto& known : ACTIONS) {
            // Here the id may hold plain slashes, so the action is matched from the end:
            // "c/1/message/send" gives "c/1". The slash in front keeps "block" from matching
            // "c1/unblock", and the size test demands at least one character of id.
            if (rest.size() > known.size() + 1 && rest.ends_with("/" + known)) {
                id = rest.substr(0, rest.size() - known.size() - 1);
                action = known;
            }
        }
    }
    if (!id || id->empty())
        refusePlatformCall("INVALID_INPUT");
    ChatRef chat {kind, *id};
    Database& db = call.app.database();
    ensureTables(db);
    // Each action below depends on this row: messagesGet reads it again without a test, and
    // contactBlock takes the caller to be one of the two sides.
    auto member = memberOf(db, chat, me);
    if (!member)
        refusePlatformCall("INVALID_INPUT");
    if (action == "message/get")
        return messagesGet(call, chat, me);
    if (action == "message/send")
        return messageSend(call, chat, me, *member);
    if (action == "message/read")
        return messageRead(call, chat, me);
    if (action == "message/initUpload")
        return initUpload(call, chat);
    if (kind == "contact" && (action == "block" || action == "unblock"))
        return contactBlock(call, chat.id, me, action == "block");
    // "update" has two meanings. With a "topic" on a group it changes the topic and
    // "newMessageNotif" is not looked at; otherwise it falls through to the notification switch
    // below.
    if (kind == "group"
        && (action == "add" || action == "leave" || (action == "update" && formValue(call.form, "topic"))))
        return groupChange(call, chat.id, me, action);
    if (action == "update") {
        if (!formValue(call.form, "newMessageNotif"))
            refusePlatformCall("INVALID_INPUT");
        // The field is known to be there, so the fallback does not count: "true" and "1" switch
        // notifications on, and other text switches them off.
        db.run("UPDATE chat_members SET notif = ? WHERE kind = ? AND chatId = ? AND userId = ?",
            json::array({truthyField(call, "newMessageNotif", true) ? 1 : 0, chat.kind, chat.id, me}));
        return json {{"success", true}};
    }
    refusePlatformCall("INVALID_INPUT");
}

// ---- control ----

std::vector<std::string> userList(const nlohmann::json& body, const char* key)
{
    // A missing key gives an empty list, which lets "blocking" and "left" be optional while
    // addContact and addGroup refuse an empty "users" themselves.
    std::vector<std::string> out;
    if (!body.contains(key))
        return out;
    if (!body[key].is_array())
        throw ControlError(std::string("\"") + key + "\" must be a list of user ids");
    for (const auto& v : body[key]) {
        if (!v.is_string() || v.get<std::string>().empty())
            throw ControlError(std::string("\"") + key + "\" must be a list of user ids");
        out.push_back(v.get<std::string>());
    }
    return out;
}

// The fallback serves a missing key only; an empty or non-text value is an error. addMessage
// passes an empty fallback so that it can tell that the key was missing.
std::string chosenId(const nlohmann::json& body, const char* key, const std::string& fallback)
{
    if (!body.contains(key))
        return fallback;
    if (!body[key].is_string() || body[key].get<std::string>().empty())
        throw ControlError(std::string("\"") + key + "\" must be a non-empty text");
    return body[key].get<std::string>();
}

// The state is seen from the side of me: it says "blocking" when me blocks, and being blocked by
// the other does not show.
json contactRecord(const std::string& id, const std::string& me, const std::string& other, bool blocking)
{
    return json {{"contactId", id}, {"userId", other}, {"viaUserIdentifier", "brimId_" + other},
        {"viaMeIdentifier", "brimId_" + me}, {"state", blocking ? "blocking" : "live"}};
}

json addContact(Database& db, const nlohmann::json& body)
{
    auto users = userList(body, "users");
    if (users.size() != 2 || users[0] == users[1])
        throw ControlError("\"users\" must name two different users");
    auto blocking = userList(body, "blocking");
    auto blocks
        = [&](const std::string& u) { return std::find(blocking.begin(), blocking.end(), u) != blocking.end(); };
    std::string id
        = chosenId(body, "contactId", "contact-" + std::to_string(nowMilliseconds()) + "-" + users[0] + "-" + users[1]);
    // Replacing lets control set up an existing contact id again, with new sides and block flags.
    // The member rows below are only added when missing, so a known member keeps read time and
    // notification setting.
    db.run("INSERT OR REPLACE INTO chat_contacts (id, userA, userB, blockA, blockB) VALUES (?, ?, ?, ?, ?)",
        json::array({id, users[0], users[1], blocks(users[0]) ? 1 : 0, blocks(users[1]) ? 1 : 0}));
    json members = json::object();
    for (int i = 0; i < 2; ++i) {
        db.run("INSERT OR IGNORE INTO chat_members (kind, chatId, userId) VALUES ('contact', ?, ?)",
            json::array({id, users[i]}));
        // 1 - i is the other side: index 0 is paired with users[1] and index 1 with users[0].
        members[users[i]] = contactRecord(id, users[i], users[1 - i], blocks(users[i]));
    }
    return json {{"contactId", id}, {"members", members}};
}

json addGroup(Database& db, const nlohmann::json& body)
{
    auto users = userList(body, "users");
    if (users.empty())
        throw ControlError("\"users\" must name the members");
    auto left = userList(body, "left");
    std::string id = chosenId(body, "groupId", "group-" + std::to_string(nowMilliseconds()));
    // A topic that is missing or not text counts as no topic and is no error.
    std::string topic = body.contains("topic") && body["topic"].is_string() ? body["topic"].get<std::string>() : "";
    db.run("INSERT OR REPLACE INTO chat_groups (id, topic) VALUES (?, ?)", json::array({id, topic}));
    json members = json::object();
    for (const auto& user : users) {
        bool gone = std::find(left.begin(), left.end(), user) != left.end();
        // Unlike in addContact the row is replaced, so a member named again starts over with
        // notifications on and nothing read. Members the new list does not name keep their rows.
        db.run("INSERT OR REPLACE INTO chat_members (kind, chatId, userId, hasLeft) VALUES ('group', ?, ?, ?)",
            json::array({id, user, gone ? 1 : 0}));
        members[user]
            = json {{"groupId", id}, {"topic", topic}, {"userIds", users}, {"pendingIdentifiers", json::array()},
                {"canAddMembers", !gone}, {"canEditTopic", !gone}, {"canSetNotifSetting", !gone}};
    }
    return json {{"groupId", id}, {"members", members}};
}

json addMessage(Database& db, const nlohmann::json& body)
{
    // "groupId" wins when both ids are given; chatControl makes the same choice when it publishes.
    const bool group = body.contains("groupId");
    ChatRef chat {group ? "group" : "contact", chosenId(body, group ? "groupId" : "contactId", "")};
    if (chat.id.empty())
        throw ControlError("\"contactId\" or \"groupId\" is required");
    std::string from = chosenId(body, "fromUserId", "");
    // Membership is enough here. canSend is not asked, so control can also write for someone who
    // has left a group or into a blocked contact.
    if (from.empty() || !memberOf(db, chat, from))
        throw ControlError("\"fromUserId\" must name a member of the chat");
    // The time is used as given, so history can be laid down in the past; storeMessage moves it
    // only when the sender already has a message then.
    if (!body.contains("sentAtMs") || !body["sentAtMs"].is_number_integer())
        throw ControlError("\"sentAtMs\" must be a whole number of milliseconds");
    std::string type = body.contains("type") && body["type"].is_string() ? body["type"].get<std::string>() : "text";
    std::optional<std::string> data;
    // Data given as JSON instead of text is written out as text first, so an object and its text
    // form end up stored alike.
    if (body.contains("data"))
        data = body["data"].is_string() ? body["data"].get<std::string>() : body["data"].dump();
    if (badMessage(type, data))
        throw ControlError("\"type\" and \"data\" must make a message the platform takes");
    // The app of the family the message was written in: the game's own unless named.
    std::string fromApp = "Brimble";
    if (body.contains("fromApp")) {
        if (!body["fromApp"].is_string() || body["fromApp"].get<std::string>().empty())
            throw ControlError("\"fromApp\" must be an app id");
        fromApp = body["fromApp"].get<std::string>();
    }
    return json {
        {"message", storeMessage(db, chat, from, body["sentAtMs"].get<int64_t>(), type, *data, std::nullopt, fromApp)}};
}

} // namespace

void ensureChatTables(Database& db)
{
    ensureTables(db);
}

// Leaves type, data, membership and the right to write to the caller. A "leave" event needs this,
// as its sender has already left when it is posted.
json postChatMessage(App& app, const std::string& kind, const std::string& id, const std::string& from,
    const std::string& type, const std::string& data)
{
    Database& db = app.database();
    ensureTables(db);
    const ChatRef chat {kind, id};
    json message
        = storeMessage(db, chat, from, sendingTime(db, chat), type, data, std::nullopt, std::string("Brimble"));
    publishChatMessage(app, chat, message);
    return message;
}

std::optional<json> chatView(App& app, const std::string& kind, const std::string& id, const std::string& userId)
{
    Database& db = app.database();
    ensureTables(db);
    ChatRef chat {kind, id};
    auto member = memberOf(db, chat, userId);
    if (!member)
        return std::nullopt;
    return chatKeys(db, chat, userId, *member);
}

void installPlatformChats(Service& service)
{
    // The path registered here has no "/api", but the prefix handed to chatCall does, because it
    // is compared with the path of the request.
    addPlatformApi(service, "/contact/id/*", [](Call& call) { return chatCall(call, "contact", "/api/contact/id/"); });
    addPlatformApi(service, "/group/*", [](Call& call) { return chatCall(call, "group", "/api/group/"); });
}

// None means the call is not one of these three, and it is decided before the body is parsed or a
// table is touched.
std::optional<Reply> chatControl(App& app, const std::string& method, const std::string& path, const std::string& body)
{
    if (method != "POST" || (path != "/contacts" && path != "/groups" && path != "/chat/messages"))
        return std::nullopt;
    try {
        nlohmann::json json = nlohmann::json::parse(body);
        if (!json.is_object())
            throw ControlError("the body must be a JSON object");
        Database& db = app.database();
        ensureTables(db);
        if (path == "/contacts")
            return Reply::json(addContact(db, json));
        if (path == "/groups")
            return Reply::json(addGroup(db, json));
        // addMessage only stores; publishing follows here, so members hear of a control message as
        // they do of a sent one. It has thrown by now if the id was missing or not text.
        nlohmann::ordered_json added = addMessage(db, json);
        const bool group = json.contains("groupId");
        const auto& id = json[group ? "groupId" : "contactId"];
        if (id.is_string() && added.contains("message"))
            publishChatMessage(app, ChatRef {group ? "group" : "contact", id.get<std::string>()}, added["message"]);
        return Reply::json(added);
    } catch (const ControlError& e) {
        return Reply::error(400, e.what());
    } catch (const nlohmann::json::exception& e) {
        return Reply::error(400, std::string("bad JSON: ") + e.what());
    }
}

} // namespace devserver
