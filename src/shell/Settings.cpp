/*
 * Turns named text settings into checked fields of a Settings object. One table, keys(), ties each
 * name to a kind, a help text and the string that holds its value; set() looks the name up, checks
 * the value by its kind and only then stores it. A settings file goes from load() to read() to
 * set(), one line at a time, and a refused line comes out as a SettingsError to which read() has
 * added the source and line. set() does not ask whether files or folders exist; that is left to
 * check(), a separate call for when the values are in.
 */
#include "shell/Settings.h"

#include "runtime/loop/Capabilities.h"
#include "runtime/net/URLAddress.h"
#include "runtime/text/Font.h"
#include "runtime/values/Text.h"
#include "shell/SettingsError.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#ifndef BRIMBLE_APP_DIR_FROM_PROGRAM
#error "BRIMBLE_APP_DIR_FROM_PROGRAM must give the application folder relative to the program's folder"
#endif

namespace fs = std::filesystem;

namespace brimble {

namespace {

std::string inQuotes(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

std::string checkedUrl(std::string_view value)
{
    std::string_view rest;
    if (value.substr(0, 8) == "https://")
        rest = value.substr(8);
    else if (value.substr(0, 7) == "http://")
        rest = value.substr(7);
    else
        throw SettingsError("expected an http:// or https:// URL, got " + inQuotes(value));
    // Without the cast, bytes of 0x80 and above would be negative where char is signed and be
    // refused as blanks. A query or fragment can't stay, because a path appended later would land
    // inside it.
    for (char c : value) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#' || c == 0x7F)
            throw SettingsError("a base URL has no blanks, query or fragment, got " + inQuotes(value));
    }
    std::string_view host = rest.substr(0, rest.find_first_of("/:"));
    if (host.empty())
        throw SettingsError("the URL names no host: " + inQuotes(value));
    // Paths are appended to the base ("/version/"), so it ends without a slash.
    std::string url(value);
    while (url.back() == '/')
        url.pop_back();
    return url;
}

std::string knownDevices()
{
    std::string names;
    for (const auto& p : rt::Capabilities::profiles())
        names += (names.empty() ? "" : ", ") + p.name;
    return names;
}

} // namespace

// The publish/subscribe settings, each of its own form.
static std::string checkedText(std::string_view name, std::string_view value)
{
    // Blanks are refused before the rules for single names, so even the list in discovery-ports
    // can't have a space after a comma. A name with no branch below gets just this check. The
    // branches rely on set() having refused an empty value: front() and stol() need at least one
    // character.
    for (char c : value) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            throw SettingsError(inQuotes(name) + " has no blanks or control characters");
    }
    if (name == "realtime-origin-suffix") {
        auto address = rt::URLAddress::parse("https://x" + std::string(value));
        if (value.size() < 2 || value[0] != '.' || !address || value.find_first_of("/?#@") != std::string_view::npos)
            throw SettingsError("expected a dot, a domain and maybe :PORT, not " + inQuotes(value));
    } else if (name == "realtime-cipher-iv") {
        if (value.size() != 16)
            throw SettingsError("expected 16 characters, not " + std::to_string(value.size()));
    } else if (name == "realtime-retry-cap-ms") {
        // At most 9 characters, all digits, keep stol() from overflowing or throwing an exception
        // of its own type. "999" is refused; "1000" and "001000" are accepted.
        if (value.size() > 9 || value.find_first_not_of("0123456789") != std::string_view::npos
            || std::stol(std::string(value)) < 1000)
            throw SettingsError("expected a whole number of milliseconds of at least 1000, not " + inQuotes(value));
    } else if (name == "store-domain") {
        auto address = rt::URLAddress::parse("https://x." + std::string(value));
        if (!address || value.find_first_of(":/?#@[]") != std::string_view::npos || value.front() == '.'
            || value.back() == '.')
            throw SettingsError("expected a domain such as apps.localhost, not " + inQuotes(value));
    } else if (name == "ads-fill") {
        if (value != "true" && value != "false")
            throw SettingsError("expected true or false, not " + inQuotes(value));
    } else if (name == "keychain") {
        if (value != "files" && value != "secret-service")
            throw SettingsError("expected files or secret-service, not " + inQuotes(value));
    } else if (name == "discovery-ports") {
        std::size_t count = 0;
        // An empty entry, as in "4000,,4001", fails the digit test. Length and digits are tested
        // before stoi(), which then sees at most 99999. The count goes up only for a port in
        // range, and the 65th makes the list invalid.
        for (const std::string& port : Settings::splitHosts(std::string(value))) {
            bool digits
                = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(port) < 1024 || std::stoi(port) > 65535 || ++count > 64)
                throw SettingsError(
                    "expected up to 64 comma-separated ports from 1024 to 65535, not " + inQuotes(value));
        }
    } else if (name == "push-registration") {
        if (value != "succeed" && value != "fail")
            throw SettingsError("expected succeed or fail, not " + inQuotes(value));
    }
    return std::string(value);
}

using K = GameConfig::ServiceKeys;

// Builds the table row of a value kept in serviceKeys: the pointer to a Settings member is null
// and the one into ServiceKeys is set, which is what valueOf() goes by.
static Settings::Key secret(std::string_view name, std::string_view help, std::string K::*member)
{
    return {name, Settings::Kind::Secret, help, nullptr, member};
}

const std::vector<Settings::Key>& Settings::keys()
{
    // Built on the first call and kept until the program ends, so the pointers findKey() returns
    // stay valid. A row here is enough for set() and read() to accept a new name, but a Text
    // setting with a form of its own also needs a branch in checkedText(), which matches by name.
    // The "empty:" cases in the help texts can't be reached through set(), as it refuses empty
    // values.
    static const std::vector<Key> all = {
        {"game-url", Kind::Url, "base URL of the game server", &Settings::gameUrl},
        {"platform-url", Kind::Url, "base URL of the platform server", &Settings::platformUrl},
        {"realtime-url", Kind::Url, "base URL of the publish/subscribe service", &Settings::realtimeUrl},
        {"music-url", Kind::Url, "base URL of the music services", &Settings::musicUrl},
        {"storage-url", Kind::Url, "base URL of the cloud storage", &Settings::storageUrl},
        {"sdk-url", Kind::Url, "base URL of the analytics SDK's collector", &Settings::sdkUrl},
        {"web-url", Kind::Url,
            "base URL of the game's web host: terms and privacy pages, store pages and referral links",
            &Settings::webUrl},
        {"store-domain", Kind::Text, "the app store's web domain; its hosts serve the store pages",
            &Settings::storeDomain},
        {"ca-file", Kind::File, "PEM file of certificate authorities to trust as well", &Settings::caFile},
        {"app-dir", Kind::Directory, "the application's own files (descriptor, splash images)", &Settings::appDir},
        {"storage-dir", Kind::Directory, "the application's private storage", &Settings::storageDir},
        {"cache-dir", Kind::Directory, "the application's cache", &Settings::cacheDir},
        {"device", Kind::Device, "device profile the program presents itself as", &Settings::device},
        {"font-dir", Kind::Directory, "where the font files are", &Settings::fontDir},
        secret("flurry-ios-api-key", "analytics key, iOS", &K::FLURRY_IOS_API_KEY),
        secret("flurry-premium-ios-api-key", "analytics key, iOS premium", &K::FLURRY_PREMIUM_IOS_API_KEY),
        secret("flurry-android-api-key", "analytics key, Android", &K::FLURRY_ANDROID_API_KEY),
        secret("flurry-premium-android-api-key", "analytics key, Android premium", &K::FLURRY_PREMIUM_ANDROID_API_KEY),
        secret("flurry-amazon-api-key", "analytics key, Amazon", &K::FLURRY_AMAZON_API_KEY),
        secret("flurry-premium-amazon-api-key", "analytics key, Amazon premium", &K::FLURRY_PREMIUM_AMAZON_API_KEY),
        secret("mopub-ios-phone-banner-zone-id", "ad unit, iOS phone banner", &K::MOPUB_IOS_PHONE_BANNER_ZONE_ID),
        secret("mopub-ios-phone-interstitial-zone-id", "ad unit, iOS phone interstitial",
            &K::MOPUB_IOS_PHONE_INTERSTITIAL_ZONE_ID),
        secret("mopub-ios-tablet-banner-zone-id", "ad unit, iOS tablet banner", &K::MOPUB_IOS_TABLET_BANNER_ZONE_ID),
        secret("mopub-ios-tablet-interstitial-zone-id", "ad unit, iOS tablet interstitial",
            &K::MOPUB_IOS_TABLET_INTERSTITIAL_ZONE_ID),
        secret("mopub-android-phone-banner-zone-id", "ad unit, Android phone banner",
            &K::MOPUB_ANDROID_PHONE_BANNER_ZONE_ID),
        secret("mopub-android-phone-interstitial-zone-id", "ad unit, Android phone interstitial",
            &K::MOPUB_ANDROID_PHONE_INTERSTITIAL_ZONE_ID),
        secret("mopub-android-tablet-banner-zone-id", "ad unit, Android tablet banner",
            &K::MOPUB_ANDROID_TABLET_BANNER_ZONE_ID),
        secret("mopub-android-tablet-interstitial-zone-id", "ad unit, Android tablet interstitial",
            &K::MOPUB_ANDROID_TABLET_INTERSTITIAL_ZONE_ID),
        secret("tapjoy-ios-app-id", "offer-wall application id, iOS", &K::TAPJOY_IOS_APP_ID),
        secret("tapjoy-android-app-id", "offer-wall application id, Android", &K::TAPJOY_ANDROID_APP_ID),
        secret("tapjoy-ios-app-secret-key", "offer-wall secret key, iOS", &K::TAPJOY_IOS_APP_SECRET_KEY),
        secret("tapjoy-android-app-secret-key", "offer-wall secret key, Android", &K::TAPJOY_ANDROID_APP_SECRET_KEY),
        {"live-group-url", Kind::Url, "the live players' group page the tournament disclaimer names",
            &Settings::liveGroupUrl},
        {"rights-society-fr-url", Kind::Url, "the French music-rights society's page the legal page links to",
            &Settings::frenchRightsSocietyUrl},
        {"rights-society-gb-url", Kind::Url, "the British music-rights society's page the legal page links to",
            &Settings::britishRightsSocietyUrl},
        {"video-search-url", Kind::Url, "root of the music-video search; empty: music-url", &Settings::videoSearchUrl},
        {"streaming-search-url", Kind::Url, "root of the streaming service's track search; empty: music-url",
            &Settings::streamingSearchUrl},
        {"graph-url", Kind::Url, "base URL of the social network's graph API", &Settings::graphUrl},
        {"social-cover-url", Kind::Url, "where the covers shown on the social network are; empty: under storage-url",
            &Settings::socialCoverUrl},
        {"concert-app-ios-store-url", Kind::Url, "the concert service's app on the iOS store",
            &Settings::concertAppIosStoreUrl},
        {"concert-app-android-store-url", Kind::Url, "the concert service's app on the Android store",
            &Settings::concertAppAndroidStoreUrl},
        {"game-server-hosts", Kind::Hosts, "hosts, comma-separated, the game server may send the client to",
            &Settings::gameServerHosts},
        {"deep-link-canvas-hosts", Kind::Hosts, "hosts, comma-separated, whose social-network canvas page opens links",
            &Settings::deepLinkCanvasHosts},
        {"realtime-origin-suffix", Kind::Text, "ends the publish/subscribe hosts: a dot, a domain, maybe :PORT",
            &Settings::realtimeOriginSuffix},
        {"realtime-subscribe-key", Kind::Text,
            "the publish/subscribe service's public key, when the platform gives none",
            &Settings::realtimeSubscribeKey},
        {"realtime-cipher-iv", Kind::Text, "the 16 characters that start the chain of enciphered channel messages",
            &Settings::realtimeCipherIV},
        {"realtime-retry-cap-ms", Kind::Text, "the longest wait, in ms, before a failing channel is asked again",
            &Settings::realtimeRetryCapMs},
        {"device-schemes", Kind::Text, "URL schemes, comma-separated, that apps of the simulated phone answer to",
            &Settings::deviceSchemes},
        {"wifi-interface", Kind::Text, "the interface the phone reports as Wi-Fi; empty: the default route's",
            &Settings::wifiInterface},
        {"cellular-interface", Kind::Text, "the interface the phone reports as cellular; empty: none",
            &Settings::cellularInterface},
        {"mac-interface", Kind::Text, "the interface whose hardware address makes the device id; empty: Wi-Fi's",
            &Settings::macInterface},
        {"device-dir", Kind::Directory, "where the phone keeps its vendor and advertising ids", &Settings::deviceDir},
        {"ad-tracking", Kind::Text, "\"limited\": the phone hides its advertising id", &Settings::adTracking},
        {"alert-answer", Kind::Text,
            "button index a headless run taps on native alerts, or \"none\": they wait on the screen for a tap",
            &Settings::alertAnswer},
        {"ads-fill", Kind::Text, "whether the simulated ad network fills its ads: true or false", &Settings::adsFill},
        {"keychain", Kind::Text, "where the phone's keychain keeps its items: files or secret-service",
            &Settings::keychain},
        {"keychain-dir", Kind::Directory, "the folder of the phone's keychain files", &Settings::keychainDir},
        secret("attribution-dev-key", "the install-attribution service's developer key", &K::APPS_FLYER_DEV_KEY),
        {"discovery-ports", Kind::Text, "loopback UDP ports of nearby discovery, comma-separated",
            &Settings::discoveryPorts},
        {"push-registration", Kind::Text, "whether the phone registers for push notifications: succeed or fail",
            &Settings::pushRegistration},
    };
    return all;
}

// Finds the string behind a row, in serviceKeys or in the object itself. One of the row's two
// pointers has to be set, since following a null member pointer is undefined. The const overload
// must make the same choice, or reads and writes would part ways.
std::string& Settings::valueOf(const Key& key)
{
    return key.secret ? serviceKeys.*(key.secret) : this->*(key.member);
}

const std::string& Settings::valueOf(const Key& key) const
{
    return key.secret ? serviceKeys.*(key.secret) : this->*(key.member);
}

const Settings::Key* Settings::findKey(std::string_view name)
{
    for (const Key& key : keys()) {
        if (key.name == name)
            return &key;
    }
    return nullptr;
}

// The font folder has a value from the start, so check() tests it even when no setting named it.
Settings::Settings()
    : fontDir(rt::Font::DEFAULT_DIRECTORY)
{
}

// Stores one setting over any earlier value. The checks come before the assignment, so a refused
// value leaves the field as it was, and as an empty value is refused, a setting can't be cleared
// this way. Only files and folders make use of base.
void Settings::set(std::string_view name, std::string_view value, const fs::path& base)
{
    const Key* key = findKey(name);
    if (!key)
        throw SettingsError("unknown setting " + inQuotes(name));
    if (value.empty())
        throw SettingsError("missing value for " + inQuotes(name));
    std::string& field = valueOf(*key);
    switch (key->kind) {
    case Kind::Secret:
        // Checked for form only: the message never repeats a secret.
        for (char c : value) {
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
                throw SettingsError("a key or id has no blanks or control characters");
        }
        field = std::string(value);
        break;
    case Kind::Url:
        field = checkedUrl(value);
        break;
    case Kind::File:
    case Kind::Directory:
        // A relative path is taken from base, while an absolute one replaces it. With base
        // "/srv/brimble", "../data/" becomes "/srv/data/" and then loses its slash; the size test
        // keeps the root "/" whole. Normalising works on the text alone, so links aren't followed
        // and nothing has to exist yet.
        field = (base / fs::path(value)).lexically_normal().string();
        if (field.size() > 1 && field.back() == '/')
            field.pop_back();
        break;
    case Kind::Device:
        if (!rt::Capabilities::findProfile(value))
            throw SettingsError("unknown device " + inQuotes(value) + " (known: " + knownDevices() + ")");
        field = std::string(value);
        break;
    case Kind::Text:
        field = checkedText(name, value);
        break;
    case Kind::Hosts:
        // Each entry must be a host and no more: "play.localhost" passes, "play.localhost:8443"
        // fails for its colon. The list is stored as written, blanks around commas included, so a
        // reader of the field has to split it again.
        for (const auto& host : splitHosts(value)) {
            auto address = rt::URLAddress::parse("https://" + host);
            if (!address || host.find_first_of(":/?#@") != std::string::npos)
                throw SettingsError("expected host names separated by commas, not " + inQuotes(host));
        }
        field = std::string(value);
        break;
    }
}

// Cuts at the commas and trims each part; the port list uses it too. "a, b" gives "a" and "b".
// "a,,b" keeps an empty middle entry, which the callers here refuse, but "a," gives just "a", as
// nothing is left after the comma. An empty list gives no entries.
std::vector<std::string> Settings::splitHosts(std::string_view list)
{
    std::vector<std::string> hosts;
    while (!list.empty()) {
        auto comma = list.find(',');
        std::string_view part = rt::trimmedView(list.substr(0, comma));
        hosts.emplace_back(part);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return hosts;
}

// Applies the lines as it goes: when one fails, the settings from the lines before it stay in
// place. The source serves only to name the text in messages.
void Settings::read(std::string_view text, std::string_view source, const fs::path& base)
{
    std::map<std::string, int, std::less<>> seen;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = rt::trimmedView(text.substr(0, end));
        // The last line may have no newline. Then end is npos, and npos + 1 would wrap to 0 and
        // read the same text for ever.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        // Skipped lines are counted too, so the number in a message is the line's place in the
        // text. A '#' opens a comment only at the start of a line; after a value it is part of the
        // value.
        if (line.empty() || line.front() == '#')
            continue;
        std::string where = std::string(source) + " line " + std::to_string(lineNumber) + ": ";
        // The first '=' splits the line, so a value may contain more of them.
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            throw SettingsError(where + "expected \"key = value\", got " + inQuotes(line));
        std::string key(rt::trimmedView(line.substr(0, eq)));
        if (key.empty())
            throw SettingsError(where + "no key before '='");
        // A repeated key is an error within one text only, since the map starts empty at each
        // call. A second read() or a later set() simply replaces the value.
        if (auto first = seen.find(key); first != seen.end())
            throw SettingsError(
                where + inQuotes(key) + " is set twice (first on line " + std::to_string(first->second) + ")");
        seen.emplace(key, lineNumber);
        try {
            set(key, rt::trimmedView(line.substr(eq + 1)), base);
        } catch (const SettingsError& e) {
            throw SettingsError(where + e.what());
        }
    }
}

void Settings::load(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fail only when read, so it is tested for by
    // itself; it would otherwise pass for an empty settings file.
    if (!in || fs::is_directory(file, ec))
        throw SettingsError("cannot read the settings file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    // Relative paths in the file start from the file's own folder. Making it absolute here keeps
    // the stored paths right even if the working directory changes later.
    fs::path base = fs::absolute(file, ec).parent_path();
    read(text.str(), file.string(), base);
}

// Tests on disk what set() took on its form, stopping at the first problem; empty settings are
// skipped. The error_code overloads don't throw, so a path that can't be examined counts as
// missing.
void Settings::check() const
{
    std::error_code ec;
    if (!appDir.empty() && !fs::is_directory(appDir, ec))
        throw SettingsError("app-dir: no such directory " + appDir);
    if (!fontDir.empty() && !fs::is_directory(fontDir, ec))
        throw SettingsError("font-dir: no such directory " + fontDir);
    if (!caFile.empty() && (!fs::is_regular_file(caFile, ec) || !std::ifstream(caFile).is_open()))
        throw SettingsError("ca-file: no readable file " + caFile);
    // These two folders may be missing; it is an error only if something other than a folder
    // stands at the path. Comparing addresses picks the setting's name for the message.
    for (const auto* dir : {&storageDir, &cacheDir}) {
        if (!dir->empty() && fs::exists(*dir, ec) && !fs::is_directory(*dir, ec))
            throw SettingsError(
                std::string(dir == &storageDir ? "storage-dir" : "cache-dir") + ": not a directory " + *dir);
    }
}

// Works from Linux's link to the running program and returns an empty string when that can't be
// read. For a program at "/opt/b/bin/brimble" and a macro of "../app" the result is "/opt/b/app".
// Whether the folder exists is not tested here.
std::string Settings::generatedAppDir()
{
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return (program.parent_path() / BRIMBLE_APP_DIR_FROM_PROGRAM).lexically_normal().string();
}

} // namespace brimble
