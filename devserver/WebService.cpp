#include "Accounts.h"
#include "App.h"
#include "Call.h"
#include "Digest.h"
#include "Mailbox.h"
#include "Service.h"
#include "Services.h"
#include "WebReferrals.h"

#include <cctype>
#include <string_view>

namespace devserver {

namespace {

std::string escapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Reply page(const std::string& store, const std::string& what, const std::string& id)
{
    Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html>\n<html><head><title>" + escapeHtml(store) + "</title></head><body><h1>"
        + escapeHtml(store) + "</h1><p>" + escapeHtml(what) + " <span class=\"id\">" + escapeHtml(id)
        + "</span></p></body></html>\n";
    return reply;
}

Reply notFound()
{
    return Reply::error(404, "no such page");
}

Reply textPage(int status, const std::string& title, const std::string& body)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html>\n<html><head><title>" + escapeHtml(title) + "</title></head><body><h1>"
        + escapeHtml(title) + "</h1>" + body + "</body></html>\n";
    return reply;
}

Reply expiredLink()
{
    return textPage(
        404, "Link not valid", "<p>This link has been used already or is too old. Ask for a new mail in the game.</p>");
}

constexpr size_t MAX_PASSWORD = 128;
// The salt the game hashes passwords with before it sends them (its built-in one): the reset
// page hashes a new password alike, so the game's log-in takes it.
constexpr std::string_view GAME_PASSWORD_SALT = "Tune Quiz rocks big!";

// The page of a password reset mail's link: a form for the new password, then the account's new
// password, hashed as the game hashes the passwords it sends (with its salt), so the game's log-in
// takes it. Following a link mailed to the address also confirms the address.
void installPasswordReset(Service& service)
{
    service.routes().add("GET", "/password/reset", [](Call& call) {
        const std::string code = formValue(call.query, "code").value_or("");
        if (!Mailbox(call.app).link("password", code))
            return expiredLink();
        return textPage(200, "Choose a new password",
            "<form method=\"post\" action=\"/password/reset\"><input type=\"hidden\" name=\"code\" value=\""
                + escapeHtml(code)
                + "\"><label>New password <input type=\"password\" name=\"password\"></label>"
                  "<button type=\"submit\">Save</button></form>");
    });
    service.routes().add("POST", "/password/reset", [](Call& call) {
        const std::string code = call.param("code").value_or("");
        const std::string password = call.param("password").value_or("");
        Mailbox mailbox(call.app);
        auto link = mailbox.link("password", code);
        if (!link)
            return expiredLink();
        if (password.empty() || password.size() > MAX_PASSWORD)
            return textPage(400, "Choose a new password", "<p>The password must be 1 to 128 characters long.</p>");
        Accounts accounts(call.app.database());
        accounts.setPassword(link->userId, sha256Hex(password + std::string(GAME_PASSWORD_SALT)));
        accounts.confirmEmail(link->userId, link->email);
        // The lock-out guards against guessing the old password; the new one must log in at once.
        accounts.clearLoginFailuresOfAccount(link->userId);
        mailbox.endLink("password", code);
        return textPage(200, "Password changed", "<p>Your new password is saved: log in with it in the game.</p>");
    });
    service.routes().add("GET", "/email/confirm", [](Call& call) {
        const std::string code = formValue(call.query, "code").value_or("");
        Mailbox mailbox(call.app);
        auto link = mailbox.link("confirm", code);
        if (!link)
            return expiredLink();
        Accounts(call.app.database()).confirmEmail(link->userId, link->email);
        mailbox.endLink("confirm", code);
        return textPage(200, "Address confirmed",
            "<p>" + escapeHtml(link->email) + " is confirmed: you can log in with it in the game.</p>");
    });
}

} // namespace

// The "web" service: the store pages the client opens (App Store, Play store, music store) and
// the referral links that lead to them.
void installWeb(Service& service)
{
    // "/app/id{number}"
    service.routes().add("GET", "/app/*", [](Call& call) {
        const std::string rest = call.path().substr(std::string("/app/").size());
        if (rest.size() < 3 || rest.compare(0, 2, "id") != 0)
            return notFound();
        for (size_t i = 2; i < rest.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(rest[i])))
                return notFound();
        }
        return page("App Store", "app", rest.substr(2));
    });
    service.routes().add("GET", "/store/apps/details", [](Call& call) {
        auto id = formValue(call.query, "id");
        if (!id || id->empty())
            return Reply::error(400, "\"id\" is required");
        return page("Play Store", "app", *id);
    });
    service.routes().add("GET", "/gp/dmusic/device/mp3/store/*", [](Call& call) {
        const std::string rest = call.path().substr(std::string("/gp/dmusic/device/mp3/store/").size());
        size_t slash = rest.find('/');
        if (slash == std::string::npos || slash + 1 >= rest.size())
            return notFound();
        return page("MP3 Store", rest.substr(0, slash), rest.substr(slash + 1));
    });
    service.routes().add("GET", "/referral/*", [](Call& call) {
        const std::string code = call.path().substr(std::string("/referral/").size());
        auto hop = WebReferrals(call.app.database()).find(code);
        if (!hop)
            return notFound();
        Reply reply;
        reply.status = 302;
        reply.contentType = "text/html; charset=utf-8";
        if (hop->location)
            reply.headers.emplace_back("Location", *hop->location);
        return reply;
    });
    installPasswordReset(service);
    installWebLegalPages(service);
}

} // namespace devserver
