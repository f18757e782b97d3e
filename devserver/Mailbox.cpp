/*
 * Keeps sent mail as JSON lines in a file and the links inside those mails as rows in the
 * database. A confirmation first stores its link through startLink, then deliver appends the mail
 * that carries it. Whoever opens the link presents its code: link() looks the code up without
 * using it up, and endLink removes the row, so the single use rests on calling endLink after a
 * successful link(). File access is serialised by one mutex, which the link methods never take.
 */
#include "Mailbox.h"

#include "App.h"
#include "Database.h"
#include "Digest.h"
#include "GameEndpoints.h"
#include "Service.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace devserver {

using json = nlohmann::ordered_json;

namespace {

// One lock for the whole process, created on first use, so several Mailbox objects over the same
// file also exclude each other.
std::mutex& fileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

Mailbox::Mailbox(App& app)
    : _app(app)
{
    _app.database().exec("CREATE TABLE IF NOT EXISTS mail_links (code_hash TEXT PRIMARY KEY, purpose TEXT NOT NULL, "
                         "user_id TEXT NOT NULL, email TEXT NOT NULL, expires INTEGER NOT NULL)");
}

json Mailbox::deliver(const std::string& to, const std::string& kind, const std::string& subject,
    const std::string& text, const std::string& link)
{
    // Held from counting to appending: two deliveries running at once would otherwise count the
    // same lines and give out the same number.
    std::lock_guard<std::mutex> lock(fileMutex());
    std::ifstream in(_app.options().dataDir / "mailbox.jsonl");
    std::string line;
    int64_t count = 0;
    // Blank lines don't count, so a file with three mails gives the next one seq 4. A missing file
    // reads as no lines and gives seq 1.
    while (std::getline(in, line))
        count += line.empty() ? 0 : 1;
    json mail;
    mail["seq"] = count + 1;
    mail["time"] = nowSeconds();
    mail["to"] = to;
    mail["kind"] = kind;
    mail["subject"] = subject;
    mail["text"] = text;
    mail["link"] = link;
    const auto file = _app.options().dataDir / "mailbox.jsonl";
    std::ofstream out(file, std::ios::app);
    out << mail.dump() << "\n";
    out.close();
    // The mails hold working links: the owner's alone, like the keys beside them.
    std::error_code ignored;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ignored);
    return mail;
}

void Mailbox::deliverConfirmation(const std::string& userId, const std::string& email)
{
    // The startLink argument is evaluated before deliver runs, so the row exists before the mail
    // can be read.
    deliver(email, "confirm", "Confirm your address for Brimble",
        "Follow the link to confirm this address for your Brimble account; it works once, within an hour.",
        startLink("confirm", userId, email));
}

json Mailbox::read(const std::string& to) const
{
    std::lock_guard<std::mutex> lock(fileMutex());
    json mails = json::array();
    std::ifstream in(_app.options().dataDir / "mailbox.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        // Without exceptions, a line that isn't JSON parses to a discarded value, which is no
        // object and is skipped; one bad line doesn't hide the other mails.
        json mail = json::parse(line, nullptr, false);
        if (!mail.is_object())
            continue;
        if (to.empty() || lower(mail.value("to", std::string())) == lower(to))
            mails.push_back(mail);
    }
    return mails;
}

std::string Mailbox::startLink(const std::string& purpose, const std::string& userId, const std::string& email)
{
    std::string code = randomHex(16);
    _app.database().run("INSERT INTO mail_links (code_hash, purpose, user_id, email, expires) VALUES (?, ?, ?, ?, ?)",
        nlohmann::json::array({sha256Hex(code), purpose, userId, email, nowSeconds() + LINK_SECONDS}));
    Service* web = _app.service("web");
    // Any purpose but "password" leads to the confirmation page. Without a web service the link is
    // just the path and query.
    const std::string page = purpose == "password" ? "/password/reset" : "/email/confirm";
    return (web ? web->url() : std::string()) + page + "?code=" + code;
}

std::optional<Mailbox::Link> Mailbox::link(const std::string& purpose, const std::string& code) const
{
    if (code.empty())
        return std::nullopt;
    // The comparison is strict: a link made at second 1000 expires at 4600, so it is found at 4599
    // and no longer at 4600. The purpose must match too, so a confirmation code can't reset a
    // password.
    auto rows = _app.database().query(
        "SELECT user_id, email FROM mail_links WHERE code_hash = ? AND purpose = ? AND expires > ?",
        nlohmann::json::array({sha256Hex(code), purpose, nowSeconds()}));
    if (rows.empty())
        return std::nullopt;
    return Link {rows.front()["user_id"].get<std::string>(), rows.front()["email"].get<std::string>()};
}

void Mailbox::endLink(const std::string& purpose, const std::string& code)
{
    _app.database().run("DELETE FROM mail_links WHERE code_hash = ? AND purpose = ?",
        nlohmann::json::array({sha256Hex(code), purpose}));
}

} // namespace devserver
