#include "Accounts.h"
#include "App.h"
#include "Call.h"
#include "Pictures.h"
#include "Service.h"
#include "Services.h"
#include "SmileyNames.h"
#include "SocialNetwork.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace devserver {

namespace {

// The generator writes this many tones per sample folder; every song id maps onto one of them.
constexpr int TONES = 5;

std::vector<std::string> segments(const std::string& path)
{
    std::vector<std::string> out;
    size_t start = 1;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

// A name that stays inside its folder: no separators, no parent, no hidden or control bytes.
bool plainName(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    for (unsigned char c : name) {
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.'))
            return false;
    }
    return true;
}

// ".." anywhere, or a slash or backslash sent encoded, could reach outside the folders.
bool escapes(const Call& call)
{
    std::string raw = call.request.target.substr(0, call.request.target.find('?'));
    std::string lower;
    for (char c : raw)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("%2f") != std::string::npos || lower.find("%5c") != std::string::npos
        || lower.find('\\') != std::string::npos)
        return true;
    for (const auto& s : segments(call.path()))
        if (s == ".." || s == "." || s.find("..") != std::string::npos)
            return true;
    return false;
}

int toneOf(const std::string& id)
{
    unsigned sum = 0;
    for (unsigned char c : id)
        sum = sum * 31 + c;
    return static_cast<int>(sum % TONES);
}

std::optional<std::string> readFile(const std::filesystem::path& file)
{
    std::ifstream f(file, std::ios::binary);
    if (!f)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string typeOf(const std::string& name)
{
    auto ends = [&](const char* e) {
        std::string s(e);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".mp3"))
        return "audio/mpeg";
    if (ends(".m4a"))
        return "audio/mp4";
    if (ends(".mp4"))
        return "video/mp4";
    if (ends(".png"))
        return "image/png";
    if (ends(".jpg") || ends(".jpeg"))
        return "image/jpeg";
    return "application/octet-stream";
}

// The file under the storage folder that a sample path names, if any: "{dir}/{id}.{ext}" maps
// onto "samples/{dir}/toneK.{ext}"; "long/{name}" is served by its own name.
std::optional<std::filesystem::path> sampleFile(const std::vector<std::string>& s)
{
    // s[0] == "samples"
    if (s.size() == 3 && s[1] == "long")
        return std::filesystem::path("samples/long") / s[2];
    if (s.size() < 3)
        return std::nullopt;
    const std::string& file = s.back();
    size_t dot = file.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return std::nullopt;
    std::string id = file.substr(0, dot);
    std::string ext = file.substr(dot + 1);
    std::string dir;
    for (size_t i = 1; i + 1 < s.size(); ++i)
        dir += (dir.empty() ? "" : "/") + s[i];
    static const std::vector<std::pair<std::string, std::string>> known {
        {"free", "mp3"},
        {"paid/20s", "mp3"},
        {"paid/20sHD", "mp3"},
        {"aac/mono/10s", "m4a"},
        {"aac/stereo/10s", "m4a"},
        {"aac/mono/15s", "m4a"},
        {"aac/stereo/15s", "m4a"},
        {"aac/stereo/15s/SD", "m4a"},
        {"aac/stereo/15s/HD", "m4a"},
    };
    for (const auto& [d, e] : known) {
        if (d == dir && e == ext) {
            std::string folder = d == "aac/stereo/15s" ? "aac/stereo/15s/SD" : d;
            return std::filesystem::path("samples") / folder / ("tone" + std::to_string(toneOf(id)) + "." + e);
        }
    }
    return std::nullopt;
}

Reply serve(Call& call)
{
    if (escapes(call))
        return Reply::error(400, "bad path");
    auto s = segments(call.path());
    for (const auto& name : s)
        if (!plainName(name))
            return Reply::error(400, "bad path");
    const auto& root = call.app.options().storageDir;
    std::optional<std::filesystem::path> relative;
    if (s.size() == 2 && s[0] == "albums")
        relative = std::filesystem::path("albums") / s[1];
    else if (s[0] == "samples")
        relative = sampleFile(s);
    if (!relative || root.empty())
        return Reply::error(404, "not found");
    auto body = readFile(root / *relative);
    if (!body)
        return Reply::error(404, "not found");
    Reply reply;
    reply.contentType = typeOf(relative->filename().string());
    reply.body = std::move(*body);
    return reply;
}

// One path segment of letters, digits, "_", "-" and "." (not "." or ".."): nothing in it can
// reach another path.
bool validSegment(const std::string& s)
{
    if (s.empty() || s.size() > 128 || s == "." || s == "..")
        return false;
    return std::all_of(
        s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

int sideParam(const Call& call, const char* name, int fallback)
{
    auto value = call.param(name);
    if (!value)
        return fallback;
    try {
        return std::clamp(std::stoi(*value), 1, 1024);
    } catch (const std::exception&) {
        return fallback;
    }
}

Reply png(const std::string& bytes)
{
    Reply reply;
    reply.contentType = "image/png";
    reply.body = bytes;
    return reply;
}

std::string base64(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// The chat's newer smiley set, {"smileys": {name: base64 PNG}}: a 90 px picture (twice the chat's
// size) of its own colour for every smiley of the game's set.
const std::string& smileySet()
{
    static const std::string text = [] {
        nlohmann::ordered_json set = nlohmann::ordered_json::object();
        for (const auto& name : smileyNames())
            set[name] = base64(Pictures::person("smiley" + name, Pictures::initialsOf(name), 90, 90));
        return nlohmann::ordered_json {{"smileys", set}}.dump();
    }();
    return text;
}

// The initials a picture shows for an account's profile: of its first and last names, or else of
// its whole name.
std::string initialsIn(const nlohmann::ordered_json& profile, const char* first, const char* last, const char* whole)
{
    auto text = [&](const char* member) {
        return profile.contains(member) && profile[member].is_string() ? profile[member].get<std::string>()
                                                                       : std::string();
    };
    std::string initials = Pictures::initialsOf(text(first), text(last));
    return initials.empty() ? Pictures::initialsOf(text(whole)) : initials;
}

// Of the platform account's name when the host has one.
std::string platformInitials(Call& call, const std::string& id)
{
    auto user = Accounts(call.app.database()).byId(id);
    return user ? initialsIn(user->profile, "firstName", "lastName", "username") : std::string();
}

// The same for the social network's accounts, whose profile holds "first_name", "last_name", "name".
std::string socialInitials(Call& call, const std::string& id)
{
    auto account = SocialNetwork(call.app.database()).account(id);
    return account ? initialsIn(account->profile, "first_name", "last_name", "name") : std::string();
}

// Ids and names beginning with "missing" stand for what the host does not have.
bool known(const std::string& s)
{
    return s.rfind("missing", 0) != 0;
}

} // namespace

// The "storage" service: cloud storage: song samples and cover art, from the folder the
// sample generator wrote (--storage-dir).
void installStorage(Service& service)
{
    service.routes().add("GET", "/samples/*", serve);
    service.routes().add("GET", "/albums/*", serve);
    // The platform's player pictures: 400 px for size=400, else 70 px.
    service.routes().add("GET", "/pictures/*", [](Call& call) {
        std::string id = call.path().substr(std::string("/pictures/").size());
        if (!validSegment(id))
            return Reply::error(400, "bad picture id");
        if (!known(id))
            return Reply::error(404, "no picture for " + id);
        int side = call.param("size").value_or("") == "400" ? 400 : 70;
        return png(Pictures::person(id, platformInitials(call, id), side, side));
    });
    // The social network's pictures: /graph/{id}/picture?width=&height=.
    service.routes().add("GET", "/graph/*", [](Call& call) {
        std::string rest = call.path().substr(std::string("/graph/").size());
        // The platform library asks with a closing slash ("/picture/"), as the social network allows.
        if (!rest.empty() && rest.back() == '/')
            rest.pop_back();
        const std::string suffix = "/picture";
        if (rest.size() <= suffix.size() || rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) != 0)
            return Reply::error(404, "unknown path");
        std::string id = rest.substr(0, rest.size() - suffix.size());
        if (!validSegment(id))
            return Reply::error(400, "bad user id");
        if (!known(id))
            return Reply::error(404, "no picture for " + id);
        return png(Pictures::person(
            "f" + id, socialInitials(call, id), sideParam(call, "width", 70), sideParam(call, "height", 70)));
    });
    // The badges' pictures of the achievement banners, 80 x 80 px: one for each image name the
    // game server awards ("achievement-" and the badge), 404 for any other.
    service.routes().add("GET", "/images/achievements/80x80/*", [](Call& call) {
        std::string name = call.path().substr(std::string("/images/achievements/80x80/").size());
        if (!validSegment(name))
            return Reply::error(400, "bad image name");
        if (name.rfind("achievement-", 0) != 0)
            return Reply::error(404, "no achievement image " + name);
        return png(Pictures::badge(name, 80, 80));
    });
    // The playlist covers the home carousel shows, 100 x 100 px, drawn for the name; the
    // catalogue's covers sit one folder down ("opengraph/disco.png").
    service.routes().add("GET", "/images/facebook/*", [](Call& call) {
        std::string name = call.path().substr(std::string("/images/facebook/").size());
        if (name.rfind("opengraph/", 0) == 0)
            name = name.substr(std::string("opengraph/").size());
        if (!validSegment(name))
            return Reply::error(400, "bad cover name");
        if (!known(name))
            return Reply::error(404, "no cover " + name);
        return png(Pictures::cover(Pictures::coverKey(name), 100, 100));
    });
    // The offers' large playlist covers, 400 x 400 px, for the covers' file names (the made-up
    // playlists' and the shop's, "cover2.png", "lateNightClassics.png"); and the sponsored
    // playlists' campaign pictures, 540 x 640 px, for names starting "campaign-". 404 for others.
    service.routes().add("GET", "/images/facebookBig/*", [](Call& call) {
        std::string name = call.path().substr(std::string("/images/facebookBig/").size());
        if (!validSegment(name))
            return Reply::error(400, "bad cover name");
        if (!known(name) || !name.ends_with(".png"))
            return Reply::error(404, "no cover " + name);
        return png(Pictures::cover(Pictures::coverKey(name), 400, 400));
    });
    service.routes().add("GET", "/images/campaigns/*", [](Call& call) {
        std::string name = call.path().substr(std::string("/images/campaigns/").size());
        if (!validSegment(name))
            return Reply::error(400, "bad picture name");
        if (name.rfind("campaign-", 0) != 0)
            return Reply::error(404, "no campaign picture " + name);
        return png(Pictures::cover(name, 540, 640));
    });
    // Generic images (carousel panels, playlists, shop): 120 x 80 px.
    service.routes().add("GET", "/images/*", [](Call& call) {
        std::string name = call.path().substr(std::string("/images/").size());
        if (!validSegment(name))
            return Reply::error(400, "bad image name");
        if (!known(name))
            return Reply::error(404, "no image " + name);
        // A backdrop the game stretches under its own texts: the plain colour, no mark.
        return png(Pictures::backdrop(name, 120, 80));
    });
    // Files a test or a developer puts in <data dir>/assets/; without one, "smileys.json" is the
    // chat's newer smiley set drawn here; 404 for anything else.
    service.routes().add("GET", "/assets/*", [](Call& call) {
        std::string name = call.path().substr(std::string("/assets/").size());
        if (!validSegment(name))
            return Reply::error(400, "bad asset name");
        std::ifstream in(call.app.options().dataDir / "assets" / name, std::ios::binary);
        if (!in && name == "smileys.json") {
            Reply reply;
            reply.contentType = "application/json";
            reply.body = smileySet();
            return reply;
        }
        if (!in)
            return Reply::error(404, "no asset " + name);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        Reply reply;
        reply.contentType = name.ends_with(".json") ? "application/json" : "application/octet-stream";
        reply.body = bytes.str();
        return reply;
    });
}

} // namespace devserver
