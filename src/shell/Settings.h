#pragma once

#include "core/settings/GameConfig.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// What the program needs to know about the machine and the hosts it runs against. The same keys
// are read from a settings file ("key = value" lines) and given as flags ("--key value").
// Paths are kept absolute: a relative one is taken from the settings file's folder, or from the
// working directory for a flag.
struct Settings {
    // Base URLs without a trailing slash; empty: the built-in hosts.
    std::string gameUrl;
    std::string platformUrl;
    std::string realtimeUrl;
    std::string musicUrl;
    std::string storageUrl;
    // The analytics SDK's collector, and the game's web host (terms and privacy pages, store pages, referral links).
    std::string sdkUrl;
    std::string webUrl;
    // The app store's web domain: store pages are on its hosts, and only they end a referral link.
    std::string storeDomain {"apps.localhost"};
    // The live players' group page named by the live mode's disclaimer; empty: the built-in one.
    std::string liveGroupUrl;
    std::string frenchRightsSocietyUrl;
    std::string britishRightsSocietyUrl;
    // The music services' roots (empty: music-url), the social network's graph API, its covers
    // (empty: under storage-url) and the concert app's store pages; empty: the built-in hosts.
    std::string videoSearchUrl;
    std::string streamingSearchUrl;
    std::string graphUrl;
    std::string socialCoverUrl;
    std::string concertAppIosStoreUrl;
    std::string concertAppAndroidStoreUrl;
    // Certificate authorities trusted besides the system store; empty: none.
    std::string caFile;
    // The application's own files; empty: the folder the build writes beside the program.
    std::string appDir;
    // Empty: the runtime's defaults under $XDG_DATA_HOME and $XDG_CACHE_HOME.
    std::string storageDir;
    std::string cacheDir;
    std::string device {"iPhone5"};
    std::string fontDir;
    // The analytics, ad and offer-wall keys and ids; the built-in ones unless set. Secrets: no
    // message, help text or log line shows their values.
    GameConfig::ServiceKeys serviceKeys {GameConfig::defaultServiceKeys()};
    // Host names, comma-separated, that may serve as the game server's root and receive its
    // tokens; empty: the game server's own host alone.
    std::string gameServerHosts;
    std::string deepLinkCanvasHosts;
    // The publish/subscribe service: the suffix of its request hosts (".name[:port]"), the key of
    // the service's public account, the 16-character vector of enciphered messages and the longest
    // wait between retries; empty: the built-in ones.
    std::string realtimeOriginSuffix;
    std::string realtimeSubscribeKey;
    std::string realtimeCipherIV;
    std::string realtimeRetryCapMs;
    // The simulated phone: URL schemes its apps answer to (comma-separated), the interfaces it
    // reports as Wi-Fi, cellular and for its device id, where it keeps its vendor and advertising
    // ids, "limited" ad tracking, and the button a headless run taps on its alerts (none: "none").
    std::string deviceSchemes;
    std::string wifiInterface;
    std::string cellularInterface;
    std::string macInterface;
    std::string deviceDir;
    std::string adTracking;
    std::string alertAnswer {"0"};
    // Whether the simulated ad network fills its ad loads: "true" or "false"; empty: it does.
    std::string adsFill;
    // The phone's keychain: "files" (a file per access group in keychain-dir; without a folder
    // nothing is kept) or "secret-service" (the desktop's secret service); empty: files.
    std::string keychain;
    std::string keychainDir;
    // The loopback UDP ports nearby discovery announces to, comma-separated; a browser listens on
    // the first free one. Empty: 47310 to 47313.
    std::string discoveryPorts;
    // "fail": the simulated phone refuses to register for remote notifications; empty or
    // "succeed": it registers.
    std::string pushRegistration;

    enum class Kind { Url, File, Directory, Device, Secret, Hosts, Text };
    struct Key {
        std::string_view name;
        Kind kind;
        std::string_view help;
        std::string Settings::*member {nullptr};
        // Set for Kind::Secret in place of `member`.
        std::string GameConfig::ServiceKeys::*secret {nullptr};
    };
    // Every key, in the order the help lists them.
    static const std::vector<Key>& keys();
    static const Key* findKey(std::string_view name);

    Settings();

    // The value a key holds in these settings.
    std::string& valueOf(const Key& key);
    const std::string& valueOf(const Key& key) const;

    // Sets one key after checking the value's form; a relative path is resolved against `base`.
    // Throws SettingsError (without a location: the caller adds it) for an unknown key, an empty
    // value or a value of the wrong form.
    void set(std::string_view key, std::string_view value, const std::filesystem::path& base);
    // Reads settings text over these settings: one "key = value" per line; blank lines and lines
    // starting with '#' are skipped; blanks around key and value are trimmed. `source` names the
    // text in errors ("FILE line N: ..."); relative paths are resolved against `base`. A key given
    // twice is an error.
    void read(std::string_view text, std::string_view source, const std::filesystem::path& base);
    // Reads a settings file; throws SettingsError when it cannot be read.
    void load(const std::filesystem::path& file);
    // Checks what the file system must hold: the application and font directories and the CA
    // file exist. Throws SettingsError naming the key.
    void check() const;

    // The host names of a "game-server-hosts" value, blanks trimmed.
    static std::vector<std::string> splitHosts(std::string_view list);
    // The folder the build writes the application files into, found from the program's location.
    static std::string generatedAppDir();
};

} // namespace brimble
