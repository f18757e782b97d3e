#include "Call.h"
#include "Reply.h"
#include "Service.h"
#include "Services.h"

#include <string>

namespace devserver {

namespace {

// Each page holds our own words, a link and a script, as a real legal page does: the client
// shows the words and neither follows the link nor runs the script.
Reply legalPage(const std::string& title, const std::string& body)
{
    Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html>\n<html><head><title>" + title
        + "</title><style>body { font-family: sans-serif; }</style></head><body>\n<h1>" + title + "</h1>\n" + body
        + "\n<p>Questions? Write to <a href=\"mailto:help@brimble.example\">the Brimble team</a>.</p>\n"
          "<script>document.title = 'never run';</script>\n</body></html>\n";
    return reply;
}

} // namespace

// The raw legal pages of the web service, which the sign-in flow shows in its web view.
void installWebLegalPages(Service& service)
{
    service.routes().add("GET", "/static/website/raw-terms.html", [](Call&) {
        return legalPage("Brimble Terms of Use",
            "<p>Brimble is a music quiz for fun. Play fair &amp; be kind to other players.</p>\n"
            "<p>Your coins and playlists belong to your account.<br>They cannot be sold.</p>");
    });
    service.routes().add("GET", "/static/website/raw-privacy.html", [](Call&) {
        return legalPage("Brimble Privacy Policy",
            "<p>We keep your e-mail address, your user name and your scores to run your games.</p>\n"
            "<p>We never sell them &amp; you may delete your account at any time.</p>");
    });
}

} // namespace devserver
