#include "GameEndpointRows.h"

#include "Accounts.h"
#include "App.h"
#include "Digest.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"
#include "Mailbox.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

// The player's own record: its data, names and password, sessions, settings and flags, and the
// mails of the account.

namespace devserver::game {

namespace {

Reply userData(Request& r)
{
    return Reply::json(userPayload(r.call, r.userId, json::object()));
}

Reply updateUser(Request& r)
{
    json changes = json::object();
    if (auto login = r.call.param("login")) {
        bool valid = login->size() >= 3 && login->size() <= 20
            && std::all_of(login->begin(), login->end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
        if (!valid)
            return gameError("INVALID_USERNAME");
        auto holder = r.players.findBy("login", *login);
        if (holder && *holder != r.userId)
            return gameError("USERNAME_ALREADY_TAKEN");
        changes["login"] = *login;
    }
    for (const char* member : {"description", "firstName", "lastName", "email", "gender", "fuid"}) {
        if (auto value = r.call.param(member))
            changes[member] = *value;
    }
    auto record = r.players.merge(r.userId, changes);
    return Reply::json(json {{"user", *record}});
}

Reply updatePassword(Request& r)
{
    std::string secret = r.text("password");
    if (secret.empty())
        secret = r.text("passwordhash");
    if (secret.empty())
        return gameError("GENERIC_ERROR");
    // Only a salted hash is kept.
    std::string salt = randomHex(8);
    r.players.setPasswordHash(r.userId, salt + ":" + sha256Hex(salt + secret));
    return empty();
}

// Every session of the player ends, not only the one sent: the early start-up request and the
// game's own each opened one, and a signed-out player must not stay signed in through the other.
Reply logout(Request& r)
{
    r.players.closeSessions(r.userId);
    return empty();
}

Handler mergeInto(std::vector<std::string> members)
{
    return [members](Request& r) {
        json changes = json::object();
        for (const auto& member : members) {
            if (auto value = r.call.param(member))
                changes[member] = *value;
        }
        r.players.merge(r.userId, changes);
        return empty();
    };
}

// "/user/updatepush-status/": the advanced settings the player changed, each "true" or "false",
// kept on the player's record under the members its later records are read by.
Reply updatePushStatus(Request& r)
{
    static const std::vector<std::pair<const char*, const char*>> members {{"shouldPush", "pushEnabled"},
        {"shouldFilterChat", "chatFiltered"}, {"shouldShowLocation", "locationShown"},
        {"shouldRemainOffline", "shouldRemainOffline"}};
    json changes = json::object();
    for (const auto& [sent, kept] : members) {
        auto value = r.call.param(sent);
        if (!value)
            continue;
        if (*value != "true" && *value != "false")
            return gameError("GENERIC_ERROR");
        changes[kept] = *value == "true";
    }
    r.players.merge(r.userId, changes);
    return empty();
}

Reply getFlags(Request& r)
{
    return Reply::json(json {{"data", flagsOf(r.players, r.userId)}});
}

Reply updateFlags(Request& r)
{
    json flags = flagsOf(r.players, r.userId);
    json changes = r.jsonParam("flags");
    for (auto& [key, value] : changes.items())
        flags[key] = value;
    r.players.merge(r.userId, json {{"flags", flags}});
    return Reply::json(json {{"data", flags}});
}

Reply deleteFlags(Request& r)
{
    json flags = flagsOf(r.players, r.userId);
    json names = r.jsonParam("flags");
    for (const auto& name : names) {
        if (name.is_string())
            flags.erase(name.get<std::string>());
    }
    r.players.merge(r.userId, json {{"flags", flags}});
    return Reply::json(json {{"data", flags}});
}

// "user/check-login/" and "user/check-email/": whether no game record has that login (or that
// address, compared without case), as "newLogin" or "newEmail".
Handler isNew(std::string member, std::string answer)
{
    return [member, answer](Request& r) {
        const std::string value = r.text(member.c_str());
        bool found = member == "email" ? r.players.findByIgnoringCase("email", value).has_value()
                                       : r.players.findBy("login", value).has_value();
        return Reply::json(json {{answer, !found}});
    };
}

// "user/passwordemail/": the reset mail for the account of that address (confirmed or still
// waiting), delivered to the mailbox with its one-use link to the web service's reset page.
Reply passwordEmail(Request& r)
{
    const std::string email = r.text("email");
    Accounts accounts(r.call.app.database());
    std::optional<std::string> account = accounts.holderOfEmail(email);
    if (!account)
        account = accounts.holderOfPendingEmail(email);
    auto holder = r.players.findBy("email", email);
    if (!account && holder)
        account = r.players.platformId(*holder);
    if (!account)
        return gameError("USER_NOT_FOUND");
    if (holder)
        r.userId = *holder;
    noteOnly(r, "mail:password");
    Mailbox mailbox(r.call.app);
    mailbox.deliver(email, "password", "Reset your Brimble password",
        "Someone asked for a new password for your Brimble account. Follow the link to choose one; it works once, "
        "within an hour. If it was not you, nothing changes.",
        mailbox.startLink("password", *account, email));
    return empty();
}

// "user/verify-email/": the confirmation mail of an address waiting on the player's account. A
// player who is not signed in yet (the log-in's "confirm your address" popup) sends no user id:
// the address alone names the account then, and only one that waits for it gets the mail.
Reply verifyEmail(Request& r)
{
    const std::string email = r.text("email");
    Accounts accounts(r.call.app.database());
    std::optional<std::string> account;
    if (!r.userId.empty()) {
        account = r.players.platformId(r.userId);
    } else {
        account = accounts.holderOfPendingEmail(email);
        if (!account)
            return gameError("UnknownUser");
    }
    noteOnly(r, "mail:verify");
    auto user = account ? accounts.byId(*account) : std::nullopt;
    if (user && std::find(user->pendingEmails.begin(), user->pendingEmails.end(), email) != user->pendingEmails.end()) {
        Mailbox(r.call.app).deliverConfirmation(*account, email);
    }
    return empty();
}

// "user/rate-feedback/": kept for the team when it says something and rates 0 to 5 stars.
Reply rateFeedback(Request& r)
{
    const std::string rate = r.text("rate");
    if (rate.size() != 1 || rate[0] < '0' || rate[0] > '5' || r.text("feedback").empty())
        return gameError("GENERIC_ERROR");
    return noteOnly(r, "feedback");
}

} // namespace

void addAccountEndpoints(EndpointTable& table)
{
    using K = Kind;
    table.insert({
        {"/user/data/", {{"userId"}, {}, userData}},
        {"/user/update/", {{"userId"}, {}, updateUser}},
        {"/user/updatepassword/", {{"userId"}, {}, updatePassword}},
        {"/user/grandwell/authenticate/", {{}, {}, nullptr}},
        {"/user/passwordemail/", {{"email"}, {}, passwordEmail}},
        {"/user/verify-email/", {{"email", "userId", "mailType"}, {}, verifyEmail, true}},
        {"/user/logout/", {{"userId", "deviceType"}, {}, logout}},
        {"/user/pushToken/",
            {{"userId", "deviceType"}, {}, mergeInto({"deviceType", "pushToken", "isPremium", "isDev"})}},
        {"/user/rate-feedback/", {{"userId", "feedback", "rate"}, {}, rateFeedback}},
        {"/user/updatepush-status/", {{"userId"}, {}, updatePushStatus}},
        {"/user/updatefilter-chat-status/", {{"userId"}, {}, mergeInto({"chatFiltered", "filterChatStatus"})}},
        {"/user/check-email/", {{"email"}, {}, isNew("email", "newEmail")}},
        {"/user/check-login/", {{"login"}, {}, isNew("login", "newLogin")}},
        {"/user/flags/get/", {{"userId"}, {}, getFlags}},
        {"/user/flags/update/", {{"userId", "flags"}, {{"flags", K::Object}}, updateFlags}},
        {"/user/flags/delete/", {{"userId", "flags"}, {{"flags", K::Array}}, deleteFlags}},
        {"/user/ping/", {{"userId"}, {}, nullptr}},
    });
}

} // namespace devserver::game
