/*
 * Answers the contact and group calls of the platform: lists, lookups, suggestions, new groups,
 * blocking, group changes and reports. Its records are built from tables shared with the chat code
 * and take their chat keys from chatView, while the chat code calls contactsOf and groupsOf to
 * build what it publishes. A contact is one row with two sides, so functions first work out which
 * side the caller is. The other side, or someone invited to a group, may be a bare identifier
 * until an account holds it. Changes to a group are also posted into its chat as events.
 */
#include "PlatformContacts.h"

#include "Accounts.h"
#include "App.h"
#include "Call.h"
#include "Clock.h"
#include "Database.h"
#include "PlatformChats.h"
#include "PlatformGames.h"
#include "Realtime.h"
#include "Service.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

// Marks a person known by something other than a user id. contactGet and addMembers refuse input
// that is only the prefix with nothing behind it.
const char* const PENDING_PREFIXES[] = {"email_", "phoneNumber_", "facebookId_"};

void ensureTables(Database& db)
{
    // The chat tables come along because the queries here read and write contacts, groups and
    // members in them. All statements leave existing tables alone, so calling this at the start of
    // each request is fine.
    ensureChatTables(db);
    db.exec(
        "CREATE TABLE IF NOT EXISTS platform_reports (seq INTEGER PRIMARY KEY AUTOINCREMENT, fromUserId TEXT NOT NULL, "
        "userId TEXT NOT NULL, reason TEXT NOT NULL, atMs INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS platform_suggestions (userId TEXT NOT NULL, suggestedId TEXT NOT NULL, "
        "PRIMARY KEY (userId, suggestedId));"
        "CREATE TABLE IF NOT EXISTS platform_suggestions_ignored (userId TEXT NOT NULL, ignoredId TEXT NOT NULL, "
        "PRIMARY KEY (userId, ignoredId));"
        "CREATE TABLE IF NOT EXISTS platform_group_pending (groupId TEXT NOT NULL, identifier TEXT NOT NULL, "
        "PRIMARY KEY (groupId, identifier))");
}

// A person reached by an identifier only: the contact's other side is that identifier.
bool isIdentifier(const std::string& side)
{
    // Only the start of the text is looked at, so "email_" alone counts as well; code that takes
    // identifiers from a request checks for the rest itself.
    return std::any_of(std::begin(PENDING_PREFIXES), std::end(PENDING_PREFIXES),
        [&](const char* prefix) { return side.starts_with(prefix); });
}

// A list field sent as JSON text; anything else is refused.
std::vector<std::string> textList(const Call& call, std::string_view name)
{
    std::vector<std::string> out;
    auto text = formValue(call.form, name);
    // An absent or empty field is an empty list, not an error, and the callers decide whether they
    // need an entry.
    if (!text || text->empty())
        return out;
    // Bad JSON gives a discarded value, which is no array either, so the one test below covers
    // both. The field ["ann","bob"] gives two entries.
    json list = json::parse(*text, nullptr, false);
    if (!list.is_array())
        refusePlatformCall("INVALID_INPUT");
    for (const auto& item : list) {
        if (!item.is_string() || item.get<std::string>().empty())
            refusePlatformCall("INVALID_INPUT");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Builds the contact as me sees it. Both sides share the row, so the same contact gives two
// different records.
json contactRecord(App& app, const json& row, const std::string& me, bool includeChats)
{
    // With userA "ann", userB "bob" and blockA 1, ann sees bob with the state "blocking", while
    // bob sees ann with the state "live".
    const bool meIsA = row["userA"].get<std::string>() == me;
    const std::string other = row[meIsA ? "userB" : "userA"].get<std::string>();
    const bool blocking = row[meIsA ? "blockA" : "blockB"].get<int64_t>() != 0;
    const std::string id = row["id"].get<std::string>();
    json record {{"contactId", id}, {"viaMeIdentifier", "brimId_" + me}, {"state", blocking ? "blocking" : "live"}};
    if (isIdentifier(other)) {
        // An identifier goes out as it stands and without "userId". contactGet relies on that
        // absence to know that there is no user object to add.
        record["viaUserIdentifier"] = other;
    } else {
        record["userId"] = other;
        record["viaUserIdentifier"] = "brimId_" + other;
    }
    record["games"] = gamesOfConnection(app, id);
    // The chat is left out when not asked for, which spares its queries when a record is only
    // published. It is also missing when me has no member row, since chatView then gives none.
    if (includeChats)
        if (auto chat = chatView(app, "contact", id, me))
            record["chat"] = *chat;
    return record;
}

std::vector<json> contactRows(Database& db, const std::string& me)
{
    return db.query("SELECT * FROM chat_contacts WHERE userA = ? OR userB = ? ORDER BY id", json::array({me, me}));
}

std::optional<json> contactRow(Database& db, const std::string& a, const std::string& b)
{
    // Who is userA depends on who made the contact, so both orders are tried; a and b may be
    // passed either way round.
    auto rows = db.query("SELECT * FROM chat_contacts WHERE (userA = ? AND userB = ?) OR (userA = ? AND userB = ?)",
        json::array({a, b, b, a}));
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

// The contact of the two sides, made when there is none.
json contactBetween(Database& db, const std::string& me, const std::string& other)
{
    // Looking first keeps a pair at one contact, whichever side asks.
    if (auto row = contactRow(db, me, other))
        return *row;
    // A caller with three contacts gets an id such as "contact-1401624000000-3". The count keeps
    // two contacts apart that the same caller makes within one millisecond.
    std::string id = "contact-" + std::to_string(nowMilliseconds()) + "-" + std::to_string(contactRows(db, me).size());
    db.run("INSERT INTO chat_contacts (id, userA, userB) VALUES (?, ?, ?)", json::array({id, me, other}));
    // Without a member row chatCall would refuse the user and chatView would give nothing, so the
    // contact would have no usable chat.
    db.run("INSERT OR IGNORE INTO chat_members (kind, chatId, userId) VALUES ('contact', ?, ?)", json::array({id, me}));
    // An identifier has no account that could read or write, so it gets no member row.
    if (!isIdentifier(other))
        db.run("INSERT OR IGNORE INTO chat_members (kind, chatId, userId) VALUES ('contact', ?, ?)",
            json::array({id, other}));
    return *contactRow(db, me, other);
}

// Adds a user object once. Identifiers and ids already in the map are passed over, the latter to
// save the lookup, and an id the platform does not know is silently left out.
void addUser(App& app, json& users, const std::string& id)
{
    if (isIdentifier(id) || users.contains(id))
        return;
    if (auto user = platformUserObject(app, id))
        users[id] = *user;
}

json contactList(Call& call)
{
    const std::string me = platformCaller(call);
    auto chats = formValue(call.form, "includeChats");
    bool includeChats = chats && (*chats == "true" || *chats == "1");
    // The contacts carry only ids; the user objects go beside them in a map of their own, read
    // from the same rows.
    return json {{"users", contactUsersOf(call.app, me)}, {"contacts", contactsOf(call.app, me, includeChats)}};
}

// The account an identifier names; none when nobody holds it.
std::optional<std::string> holderOf(Accounts& accounts, const std::string& identifier)
{
    // Cuts the prefix off: "facebookId_42" gives "42". It is called only after the prefix was
    // found, so the text is long enough.
    auto value = [&](const char* prefix) { return identifier.substr(std::string_view(prefix).size()); };
    if (identifier.starts_with("email_"))
        return accounts.holderOfEmail(value("email_"));
    if (identifier.starts_with("facebookId_"))
        return accounts.holderOfFacebookId(value("facebookId_"));
    // Phone numbers end here: no account is looked up for them, so they stay identifiers.
    return std::nullopt;
}

// Works in two ways. An "identifier" finds the contact with that person or makes it; without one,
// "contactIds" only looks up contacts that exist. Both answer with a map from contact id to
// record.
json contactGet(Call& call)
{
    const std::string me = platformCaller(call);
    Database& db = call.app.database();
    ensureTables(db);
    auto flag = formValue(call.form, "includeUserData");
    const bool withUsers = flag && (*flag == "true" || *flag == "1");
    json contacts = json::object();
    json users = json::object();
    auto take = [&](const json& row) {
        json record = contactRecord(call.app, row, me, false);
        if (withUsers && record.contains("userId"))
            addUser(call.app, users, record["userId"].get<std::string>());
        contacts[row["id"].get<std::string>()] = record;
    };
    if (auto identifier = formValue(call.form, "identifier")) {
        std::string other;
        if (identifier->starts_with("brimId_")) {
            // 7 is the length of "brimId_", so "brimId_bob" gives "bob", the reverse of what
            // contactRecord puts in front.
            other = identifier->substr(7);
            if (other.empty() || other == me)
                refusePlatformCall("INVALID_INPUT");
            // Must come before contactBetween, which would otherwise store a contact with a user
            // who does not exist.
            if (!platformUserObject(call.app, other))
                refusePlatformCall("USER_NOT_FOUND");
        } else {
            auto prefix = std::find_if(std::begin(PENDING_PREFIXES), std::end(PENDING_PREFIXES),
                [&](const char* p) { return identifier->starts_with(p); });
            // Refuses an unknown prefix, and a known one with nothing behind it: "email_" has 6
            // characters, just as many as its prefix.
            if (prefix == std::end(PENDING_PREFIXES) || identifier->size() == std::string_view(*prefix).size())
                refusePlatformCall("INVALID_INPUT");
            Accounts accounts(db);
            // If an account holds the identifier, the contact is made with that account; otherwise
            // the identifier itself becomes the other side. This is also how callers can reach
            // themselves, so the test for me follows the lookup.
            other = holderOf(accounts, *identifier).value_or(*identifier);
            if (other == me)
                refusePlatformCall("INVALID_INPUT");
        }
        take(contactBetween(db, me, other));
    } else {
        for (const auto& id : textList(call, "contactIds")) {
            // The condition on the two sides keeps other people's contacts out. An unknown id and
            // one of somebody else are both just missing from the reply.
            for (const auto& row : db.query("SELECT * FROM chat_contacts WHERE id = ? AND (userA = ? OR userB = ?)",
                     json::array({id, me, me})))
                take(row);
        }
    }
    json reply {{"contact", contacts}};
    if (withUsers)
        reply["user"] = users;
    return reply;
}

// Fellow group members who are no contact yet, and the users named by control; minus ignored ones.
std::vector<std::string> suggestionsOf(Database& db, const std::string& me)
{
    ensureTables(db);
    std::vector<std::string> out;
    auto add = [&](const std::string& id) {
        // Drops the caller, repeats and people who are contacts already. The order of finding is
        // kept, so fellow group members stand before the users named by control.
        if (id == me || std::find(out.begin(), out.end(), id) != out.end() || contactRow(db, me, id))
            return;
        if (!db.query("SELECT 1 FROM platform_suggestions_ignored WHERE userId = ? AND ignoredId = ?",
                   json::array({me, id}))
                 .empty())
            return;
        out.push_back(id);
    };
    // The join pairs each group the caller is still in with the members still in it. DISTINCT is
    // needed because two people may share several groups, and the caller's own row, which matches
    // too, is dropped by add.
    for (const auto& row :
        db.query("SELECT DISTINCT other.userId AS id FROM chat_members mine JOIN chat_members other "
                 "ON other.kind = 'group' AND other.chatId = mine.chatId AND other.hasLeft = 0 "
                 "WHERE mine.kind = 'group' AND mine.userId = ? AND mine.hasLeft = 0 ORDER BY other.userId",
            json::array({me})))
        add(row["id"].get<std::string>());
    for (const auto& row : db.query(
             "SELECT suggestedId FROM platform_suggestions WHERE userId = ? ORDER BY suggestedId", json::array({me})))
        add(row["suggestedId"].get<std::string>());
    return out;
}

json suggestedReply(App& app, const std::string& me)
{
    json suggested = json::object();
    // addUser skips ids without a user object, so these do not appear in the reply.
    for (const auto& id : suggestionsOf(app.database(), me))
        addUser(app, suggested, id);
    return json {{"suggested", suggested}};
}

json suggestionCall(Call& call)
{
    const std::string me = platformCaller(call);
    const std::string prefix = "/api/contact/suggestion/";
    // The path is split before decoding, so an encoded slash inside an id does not end it.
    std::string raw = call.request.target.substr(0, call.request.target.find('?'));
    // A path without the prefix leaves rest empty; that has no slash and is refused below.
    // "bob/delete" gives the id "bob".
    std::string rest = raw.compare(0, prefix.size(), prefix) == 0 ? raw.substr(prefix.size()) : std::string();
    if (rest == "list")
        return suggestedReply(call.app, me);
    size_t slash = rest.find('/');
    if (slash == std::string::npos || rest.substr(slash + 1) != "delete")
        refusePlatformCall("INVALID_INPUT");
    std::string id = decodePathSegment(rest.substr(0, slash)).value_or("");
    if (id.empty())
        refusePlatformCall("INVALID_INPUT");
    ensureTables(call.app.database());
    // The id is noted as ignored rather than deleted, because fellow group members are worked out
    // afresh each time and would come straight back. Ignoring someone twice changes nothing.
    call.app.database().run(
        "INSERT OR IGNORE INTO platform_suggestions_ignored (userId, ignoredId) VALUES (?, ?)", json::array({me, id}));
    return suggestedReply(call.app, me);
}

// ---- groups ----

std::vector<std::string> activeMembers(Database& db, const std::string& groupId)
{
    // Row order is the order of joining. addMembers replaces the row of someone who comes back,
    // which gives it a new rowid and puts them at the end.
    std::vector<std::string> out;
    for (const auto& row :
        db.query("SELECT userId FROM chat_members WHERE kind = 'group' AND chatId = ? AND hasLeft = 0 "
                 "ORDER BY rowid",
            json::array({groupId})))
        out.push_back(row["userId"].get<std::string>());
    return out;
}

// Stricter than memberOf in the chat code, which also finds people who have left.
bool isActiveMember(Database& db, const std::string& groupId, const std::string& userId)
{
    auto members = activeMembers(db, groupId);
    return std::find(members.begin(), members.end(), userId) != members.end();
}

json groupRecord(App& app, const std::string& groupId, const std::string& me)
{
    Database& db = app.database();
    auto topic = db.query("SELECT topic FROM chat_groups WHERE id = ?", json::array({groupId}));
    json pending = json::array();
    for (const auto& row : db.query(
             "SELECT identifier FROM platform_group_pending WHERE groupId = ? ORDER BY rowid", json::array({groupId})))
        pending.push_back(row["identifier"]);
    // Whoever has left keeps no rights: all three options follow from this one value.
    const bool active = isActiveMember(db, groupId, me);
    json record {{"groupId", groupId}, {"userIds", activeMembers(db, groupId)}, {"pendingIdentifiers", pending},
        {"options", {{"canAddMembers", active}, {"canEditTopic", active}, {"canSetNotifSetting", active}}}};
    // The key is left out when the topic is null or empty, so a group without a topic has no
    // "topic" at all.
    if (!topic.empty() && topic.front()["topic"].is_string() && !topic.front()["topic"].get<std::string>().empty())
        record["topic"] = topic.front()["topic"];
    if (auto chat = chatView(app, "group", groupId, me))
        record["chat"] = *chat;
    return record;
}

void postEvent(App& app, const std::string& groupId, const std::string& from, const json& event)
{
    // The event is stored as a message of from, so it appears in the history, counts as unread for
    // the others and is published. A join carries data such as {"event":"join","userId":"bob"}.
    postChatMessage(app, "group", groupId, from, "json/chatEvent", event.dump());
}

// Adds platform users by id and people by identifier (an account holding it joins as a member).
void addMembers(App& app, const std::string& groupId, const std::string& me, const std::vector<std::string>& userIds,
    const std::vector<std::string>& identifiers)
{
    Database& db = app.database();
    Accounts accounts(db);
    std::vector<std::string> joined;
    // Joining waits until both lists have been checked, so one unknown user or bad identifier
    // leaves the group's members as they were.
    for (const auto& id : userIds) {
        if (!platformUserObject(app, id))
            refusePlatformCall("USER_NOT_FOUND");
        joined.push_back(id);
    }
    for (const auto& identifier : identifiers) {
        // In "email_" the underscore is at position 5, and 5 + 1 equals the size of 6, so a bare
        // prefix is refused.
        if (!isIdentifier(identifier) || identifier.find('_') + 1 == identifier.size())
            refusePlatformCall("INVALID_INPUT");
        if (auto holder = holderOf(accounts, identifier))
            joined.push_back(*holder);
        else
            db.run("INSERT OR IGNORE INTO platform_group_pending (groupId, identifier) VALUES (?, ?)",
                json::array({groupId, identifier}));
    }
    for (const auto& id : joined) {
        // Asked anew in each round, so a person named both by id and by identifier joins once and
        // causes one event.
        if (isActiveMember(db, groupId, id))
            continue;
        // Someone who left has a row already, so it is replaced. The columns not named fall back
        // to their defaults: notifications on and nothing read.
        db.run("INSERT OR REPLACE INTO chat_members (kind, chatId, userId, hasLeft) VALUES ('group', ?, ?, 0)",
            json::array({groupId, id}));
        // Posted after the row is written, so the new member is among those who hear of the join.
        if (id != me)
            postEvent(app, groupId, me, json {{"event", "join"}, {"userId", id}});
    }
}

json groupList(Call& call)
{
    const std::string me = platformCaller(call);
    json users = json::object();
    // The groups carry user ids only; the loop collects the people of all of them into one map,
    // each once however many groups they share.
    json groups = groupsOf(call.app, me);
    for (const auto& [id, group] : groups.items())
        for (const auto& member : group["userIds"])
            addUser(call.app, users, member.get<std::string>());
    return json {{"users", users}, {"groups", groups}};
}

json groupCreate(Call& call)
{
    const std::string me = platformCaller(call);
    Database& db = call.app.database();
    ensureTables(db);
    auto userIds = textList(call, "userIds");
    auto identifiers = textList(call, "identifiers");
    // A group needs someone besides its maker, by user id or by identifier.
    if (userIds.empty() && identifiers.empty())
        refusePlatformCall("INVALID_INPUT");
    std::string topic = formValue(call.form, "topic").value_or("");
    // The text "null" is taken as no topic, the same as an absent field.
    if (topic == "null")
        topic.clear();
    std::string id = "group-" + std::to_string(nowMilliseconds()) + "-" + me;
    db.run("INSERT INTO chat_groups (id, topic) VALUES (?, ?)", json::array({id, topic}));
    // The maker must be a member before addMembers runs: the join events are posted in their name
    // and published to active members, and a maker who also names themselves is then skipped.
    db.run("INSERT INTO chat_members (kind, chatId, userId) VALUES ('group', ?, ?)", json::array({id, me}));
    addMembers(call.app, id, me, userIds, identifiers);
    json users = json::object();
    // Read after the members were added, so the record and the users taken from it include them.
    json record = groupRecord(call.app, id, me);
    for (const auto& member : record["userIds"])
        addUser(call.app, users, member.get<std::string>());
    return json {{"users", users}, {"group", record}};
}

} // namespace

// Keyed by contact id, so that publishing code can pick out one record. It reads all contacts of
// me for that, and chats only on request.
json contactsOf(App& app, const std::string& me, bool includeChats)
{
    Database& db = app.database();
    ensureTables(db);
    json contacts = json::object();
    for (const auto& row : contactRows(db, me))
        contacts[row["id"].get<std::string>()] = contactRecord(app, row, me, includeChats);
    return contacts;
}

json contactUsersOf(App& app, const std::string& me)
{
    Database& db = app.database();
    ensureTables(db);
    json users = json::object();
    // Picks the side that is not me. Identifiers among them are dropped by addUser, so this map
    // can be smaller than that of contactsOf.
    for (const auto& row : contactRows(db, me))
        addUser(app, users, row[row["userA"].get<std::string>() == me ? "userB" : "userA"].get<std::string>());
    return users;
}

json groupsOf(App& app, const std::string& me)
{
    Database& db = app.database();
    ensureTables(db);
    json groups = json::object();
    // Groups the user has left are not listed, although their member rows remain.
    for (const auto& row :
        db.query("SELECT chatId FROM chat_members WHERE kind = 'group' AND userId = ? AND hasLeft = 0 "
                 "ORDER BY chatId",
            json::array({me})))
        groups[row["chatId"].get<std::string>()] = groupRecord(app, row["chatId"].get<std::string>(), me);
    return groups;
}

int suggestedCountOf(App& app, const std::string& me)
{
    // Runs the whole search and takes its size, so the rules on contacts, repeats and ignored
    // users hold here too.
    return static_cast<int>(suggestionsOf(app.database(), me).size());
}

// Sets the caller's own block flag. The other side's flag is untouched, so lifting one block does
// not let messages through while the other stands.
json contactBlock(Call& call, const std::string& contactId, const std::string& me, bool block)
{
    Database& db = call.app.database();
    auto rows = db.query("SELECT userA FROM chat_contacts WHERE id = ?", json::array({contactId}));
    if (rows.empty())
        refusePlatformCall("INVALID_INPUT");
    // Anyone who is not userA is taken for userB, so the caller must be known to be a side
    // already; chatCall sees to that with its member test. A placeholder cannot stand for a column
    // name, hence the choice between two fixed words.
    const char* column = rows.front()["userA"].get<std::string>() == me ? "blockA" : "blockB";
    db.run(std::string("UPDATE chat_contacts SET ") + column + " = ? WHERE id = ?",
        json::array({block ? 1 : 0, contactId}));
    // Both sides see the contact's new state on their channels.
    for (const auto& row : db.query("SELECT userA, userB FROM chat_contacts WHERE id = ?", json::array({contactId}))) {
        for (const char* side : {"userA", "userB"}) {
            const std::string userId = row[side].get<std::string>();
            // Read after the update, so the record has the new state. Only the one who blocks sees
            // "blocking"; the other side's record still says "live" unless they block too.
            json contacts = contactsOf(call.app, userId, false);
            if (contacts.contains(contactId))
                realtimePublishToUser(call.app, userId, json {{"contact", contacts[contactId]}});
        }
    }
    return json {{"success", true}};
}

json groupChange(Call& call, const std::string& groupId, const std::string& me, const std::string& action)
{
    Database& db = call.app.database();
    ensureTables(db);
    // chatCall lets people pass who have left, since their member row remains, so changes need
    // this stricter test.
    if (!isActiveMember(db, groupId, me))
        refusePlatformCall("INVALID_INPUT");
    if (action == "add") {
        auto userIds = textList(call, "userIds");
        auto identifiers = textList(call, "identifiers");
        if (userIds.empty() && identifiers.empty())
            refusePlatformCall("INVALID_INPUT");
        addMembers(call.app, groupId, me, userIds, identifiers);
        return json {{"group", groupRecord(call.app, groupId, me)}};
    }
    if (action == "leave") {
        // Leaving comes before the event, so the event goes only to those who stay, while the
        // leaver is told below to delete the group. The row is marked and not removed, which keeps
        // the history readable for them.
        db.run("UPDATE chat_members SET hasLeft = 1 WHERE kind = 'group' AND chatId = ? AND userId = ?",
            json::array({groupId, me}));
        postEvent(call.app, groupId, me, json {{"event", "leave"}, {"userId", me}});
        realtimePublishToUser(call.app, me, json {{"delete", json {{"group", json::array({groupId})}}}});
        return json {{"success", true}};
    }
    // What is neither "add" nor "leave" is a topic change; chatCall sends "update" here only with
    // a "topic". An empty text clears the topic.
    std::string topic = formValue(call.form, "topic").value_or("");
    db.run("UPDATE chat_groups SET topic = ? WHERE id = ?", json::array({topic, groupId}));
    postEvent(call.app, groupId, me, json {{"event", "topic"}, {"userId", me}, {"topic", topic}});
    return json {{"group", groupRecord(call.app, groupId, me)}};
}

json reportUser(Call& call, const std::string& me, const std::string& userId)
{
    // A report needs a reason, must be about somebody else and must name a known user; it is
    // stored only after all three tests.
    auto reason = formValue(call.form, "reason");
    if (!reason || reason->empty())
        refusePlatformCall("INVALID_INPUT");
    if (userId == me)
        refusePlatformCall("INVALID_INPUT");
    if (!platformUserObject(call.app, userId))
        refusePlatformCall("USER_NOT_FOUND");
    ensureTables(call.app.database());
    call.app.database().run("INSERT INTO platform_reports (fromUserId, userId, reason, atMs) VALUES (?, ?, ?, ?)",
        json::array({me, userId, *reason, nowMilliseconds()}));
    return json {{"success", true}};
}

// Paths with a fixed name are set up here, along with suggestions. Those that name one contact or
// group are set up by installPlatformChats, which comes back to contactBlock and groupChange.
void installPlatformContacts(Service& service)
{
    addPlatformApi(service, "/contact/list", contactList);
    addPlatformApi(service, "/contact/get", contactGet);
    addPlatformApi(service, "/contact/suggestion/*", suggestionCall);
    addPlatformApi(service, "/group/list", groupList);
    addPlatformApi(service, "/group/create", groupCreate);
}

// Reads back the reports and plants suggestions. None is returned for a call that is neither, so
// another handler can take it.
std::optional<Reply> contactsControl(
    App& app, const std::string& method, const std::string& path, const std::string& body)
{
    Database& db = app.database();
    if (method == "GET" && path == "/reports") {
        ensureTables(db);
        return Reply::json(
            json {{"reports", db.query("SELECT fromUserId, userId, reason FROM platform_reports ORDER BY seq")}});
    }
    if (method != "POST" || path != "/contacts/suggestions")
        return std::nullopt;
    // Text that is not JSON gives a discarded value, which is no object, so it gets the same 400
    // as a body with missing fields.
    nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (!request.is_object() || !request.contains("userId") || !request["userId"].is_string()
        || !request.contains("suggested") || !request["suggested"].is_array())
        return Reply::error(400, "the body needs \"userId\" and a list \"suggested\"");
    ensureTables(db);
    for (const auto& id : request["suggested"]) {
        if (!id.is_string())
            return Reply::error(400, "\"suggested\" must list user ids");
        // Suggestions add up over several calls, and one that is there already is kept once. The
        // user ids are not looked up here; addUser leaves unknown ones out of the reply later.
        db.run("INSERT OR IGNORE INTO platform_suggestions (userId, suggestedId) VALUES (?, ?)",
            json::array({request["userId"].get<std::string>(), id.get<std::string>()}));
    }
    return Reply::json(json {{"suggested", request["suggested"]}});
}

} // namespace devserver
