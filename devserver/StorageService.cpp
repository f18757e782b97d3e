#include "App.h"
#include "Call.h"
#include "Service.h"
#include "Services.h"

#include <fstream>
#include <iterator>
#include <optional>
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

} // namespace

// The "storage" service: cloud storage: song samples and cover art, from the folder the
// sample generator wrote (--storage-dir).
void installStorage(Service& service)
{
    service.routes().add("GET", "/samples/*", serve);
    service.routes().add("GET", "/albums/*", serve);
}

} // namespace devserver
