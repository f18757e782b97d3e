#include "App.h"
#include "Call.h"
#include "Service.h"
#include "Services.h"
#include "WebReferrals.h"

#include <cctype>

namespace devserver {

namespace {

std::string escapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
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
    installWebLegalPages(service);
}

} // namespace devserver
