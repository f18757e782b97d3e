#include "shell/CommandLine.h"
#include "shell/Settings.h"
#include "shell/SettingsError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using brimble::CommandLine;
using brimble::Settings;
using brimble::SettingsError;
namespace fs = std::filesystem;

// The message of the SettingsError that `fn` throws, "" when it throws none.
template<class F> std::string errorOf(F&& fn)
{
    try {
        fn();
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "";
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("brimble-settings-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "app");
        fs::create_directories(root / "fonts");
        std::ofstream(root / "ca.pem") << "-----BEGIN CERTIFICATE-----\n";
    }
    void TearDown() override { fs::remove_all(root); }

    std::string write(const std::string& name, const std::string& text)
    {
        std::ofstream(root / name, std::ios::binary) << text;
        return (root / name).string();
    }
    fs::path root;
};

TEST_F(SettingsTest, AFileSetsEveryKey)
{
    Settings s;
    s.read("# local servers\n"
           "\n"
           "game-url = https://127.0.0.1:4000/\n"
           "  platform-url=https://127.0.0.1:4001\r\n"
           "realtime-url = http://localhost:4002\n"
           "music-url = https://127.0.0.1:4003\n"
           "storage-url = https://[::1]:4004\n"
           "ca-file = ca.pem\n"
           "app-dir = /opt/brimble/app/\n"
           "storage-dir = data/storage\n"
           "cache-dir = /tmp/with space/cache\n"
           "device = iPad2\n"
           "font-dir = fonts\n"
           "game-server-hosts = 127.0.0.1, api.brimble.example\n",
        "play.conf", root);
    EXPECT_EQ(Settings::splitHosts(s.gameServerHosts), (std::vector<std::string> {"127.0.0.1", "api.brimble.example"}));
    EXPECT_EQ(s.gameUrl, "https://127.0.0.1:4000"); // no trailing slash: paths are appended
    EXPECT_EQ(s.platformUrl, "https://127.0.0.1:4001");
    EXPECT_EQ(s.realtimeUrl, "http://localhost:4002");
    EXPECT_EQ(s.musicUrl, "https://127.0.0.1:4003");
    EXPECT_EQ(s.storageUrl, "https://[::1]:4004");
    EXPECT_EQ(s.caFile, (root / "ca.pem").string()); // relative to the file's folder
    EXPECT_EQ(s.appDir, "/opt/brimble/app");
    EXPECT_EQ(s.storageDir, (root / "data/storage").string());
    EXPECT_EQ(s.cacheDir, "/tmp/with space/cache");
    EXPECT_EQ(s.device, "iPad2");
    EXPECT_EQ(s.fontDir, (root / "fonts").string());

    Settings defaults;
    EXPECT_EQ(defaults.device, "iPhone5");
    EXPECT_EQ(defaults.fontDir, "/usr/share/fonts/truetype/dejavu");
    EXPECT_EQ(defaults.gameUrl, "");
    EXPECT_EQ(defaults.appDir, "");
}

TEST_F(SettingsTest, BadLinesNameTheFileTheLineAndTheProblem)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"# ok\ngame-url https://x\n", "f.conf line 2: expected \"key = value\""},
        {"= https://x\n", "f.conf line 1: no key before '='"},
        {"gmae-url = https://x\n", "f.conf line 1: unknown setting \"gmae-url\""},
        {"game-url =\n", "f.conf line 1: missing value for \"game-url\""},
        {"device = \t\n", "f.conf line 1: missing value for \"device\""},
        {"game-url = ftp://x\n", "f.conf line 1: expected an http:// or https:// URL"},
        {"game-url = https://\n", "f.conf line 1: the URL names no host"},
        {"game-url = https://:80/x\n", "f.conf line 1: the URL names no host"},
        {"game-url = https://x/a b\n", "f.conf line 1: a base URL has no blanks, query or fragment"},
        {"game-url = https://x/?a=1\n", "f.conf line 1: a base URL has no blanks, query or fragment"},
        {"game-server-hosts = a.example, https://b.example\n",
            "f.conf line 1: expected host names separated by commas, not \"https://b.example\""},
        {"game-server-hosts = a.example,,b\n", "f.conf line 1: expected host names separated by commas, not \"\""},
        {"device = Nokia\n", "f.conf line 1: unknown device \"Nokia\" (known: iPhone4, iPhone5"},
        {"device = iPad2\n\ndevice = iPad2\n", "f.conf line 3: \"device\" is set twice (first on line 1)"},
        {"realtime-origin-suffix = realtime.localhost\n", "f.conf line 1: expected a dot, a domain and maybe :PORT"},
        {"realtime-origin-suffix = .x/y\n", "f.conf line 1: expected a dot, a domain and maybe :PORT"},
        {"realtime-cipher-iv = short\n", "f.conf line 1: expected 16 characters, not 5"},
        {"realtime-retry-cap-ms = 999\n", "f.conf line 1: expected a whole number of milliseconds of at least 1000"},
        {"realtime-subscribe-key = a b\n", "f.conf line 1: \"realtime-subscribe-key\" has no blanks"},
        {"ads-fill = yes\n", "f.conf line 1: expected true or false, not \"yes\""},
        {"store-domain = apps.localhost:4100\n", "f.conf line 1: expected a domain such as apps.localhost"},
        {"store-domain = .apps.localhost\n", "f.conf line 1: expected a domain such as apps.localhost"},
        {"store-domain = a/b\n", "f.conf line 1: expected a domain such as apps.localhost"},
        {"sdk-url = ftp://x\n", "f.conf line 1: expected an http:// or https:// URL"},
        {"keychain = gnome\n", "f.conf line 1: expected files or secret-service, not \"gnome\""},
        {"attribution-dev-key = a b\n", "f.conf line 1: a key or id has no blanks or control characters"},
        {"discovery-ports = 80\n", "f.conf line 1: expected up to 64 comma-separated ports from 1024 to 65535"},
        {"discovery-ports = 47310,,47311\n", "f.conf line 1: expected up to 64 comma-separated ports"},
        {"discovery-ports = 47310,99999\n", "f.conf line 1: expected up to 64 comma-separated ports"},
        {"push-registration = refuse\n", "f.conf line 1: expected succeed or fail, not \"refuse\""},
    };
    for (const auto& c : cases) {
        Settings s;
        std::string error = errorOf([&] { s.read(c.text, "f.conf", root); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST_F(SettingsTest, ThePublishSubscribeSettingsKeepTheirValues)
{
    Settings s;
    s.read("realtime-origin-suffix = .realtime.localhost:4100\nrealtime-subscribe-key = sub-c-1\n"
           "realtime-cipher-iv = 0123456789abcdef\nrealtime-retry-cap-ms = 30000\n",
        "f.conf", root);
    EXPECT_EQ(s.realtimeOriginSuffix, ".realtime.localhost:4100");
    EXPECT_EQ(s.realtimeSubscribeKey, "sub-c-1");
    EXPECT_EQ(s.realtimeCipherIV, "0123456789abcdef");
    EXPECT_EQ(s.realtimeRetryCapMs, "30000");
}

TEST_F(SettingsTest, TheStoreDomainDefaultsToTheLocalOne)
{
    Settings s;
    EXPECT_EQ(s.storeDomain, "apps.localhost");
    s.read("store-domain = store.test\nsdk-url = https://127.0.0.1:4200\nweb-url = https://127.0.0.1:4201/\n", "f.conf",
        root);
    EXPECT_EQ(s.storeDomain, "store.test");
    EXPECT_EQ(s.sdkUrl, "https://127.0.0.1:4200");
    EXPECT_EQ(s.webUrl, "https://127.0.0.1:4201");
}

TEST_F(SettingsTest, FlagsOverTheFileWinWhereverTheyStand)
{
    std::string file = write("s.conf",
        "game-url = https://file-game\nplatform-url = https://file-platform\napp-dir = app\ndevice = iPad2\n");
    auto line = CommandLine::parse({"--game-url", "https://flag-game/", "--settings", file, "--device=iPhone4",
        "--headless", "--exit-after", "gameReady", "--exit-after-ms", "3000"});
    EXPECT_TRUE(line.headless);
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.exitAfter, "gameReady");
    EXPECT_EQ(line.exitAfterMs, 3000);
    Settings s = line.settings();
    EXPECT_EQ(s.gameUrl, "https://flag-game");
    EXPECT_EQ(s.platformUrl, "https://file-platform");
    EXPECT_EQ(s.device, "iPhone4");
    EXPECT_EQ(s.appDir, (root / "app").string());

    // A relative path on the command line is taken from the working directory.
    auto relative = CommandLine::parse({"--cache-dir", "cache"});
    EXPECT_EQ(relative.settings().cacheDir, (fs::current_path() / "cache").string());
    EXPECT_TRUE(CommandLine::parse({"--help"}).help);
}

TEST_F(SettingsTest, ArgumentsAfterADoubleDashAreTheLaunchArguments)
{
    auto line = CommandLine::parse({"--headless", "--", "brimble://challenge/42", "--device"});
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.launchArguments, (std::vector<std::string> {"brimble://challenge/42", "--device"}));
    EXPECT_TRUE(CommandLine::parse({"--headless"}).launchArguments.empty());
}

TEST_F(SettingsTest, ALaunchNotificationIsAPayloadObject)
{
    const std::string payload = R"({"type": "app.challenge", "sender": "12345"})";
    EXPECT_EQ(CommandLine::parse({"--launch-notification", payload}).launchNotification, payload);
    EXPECT_EQ(CommandLine::parse({"--headless"}).launchNotification, std::nullopt);
    for (const char* bad : {"[1]", "{\"a\":", "challenge"}) {
        std::string error = errorOf([&] { CommandLine::parse({"--launch-notification", bad}); });
        EXPECT_EQ(error, "--launch-notification wants a JSON object, got \"" + std::string(bad) + "\"");
    }
}

TEST_F(SettingsTest, BadFlagsAreClearErrors)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"play"}, "unexpected argument \"play\""},
        {{"-h"}, "unexpected argument \"-h\""},
        {{"--game-url"}, "--game-url needs a value"},
        {{"--storage-dir", "--headless"}, "--storage-dir needs a value"},
        {{"--device="}, "--device needs a value"},
        {{"--settings"}, "--settings needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--exit-after-ms", "soon"}, "--exit-after-ms wants a whole number"},
        {{"--exit-after-ms", "-5"}, "--exit-after-ms wants a whole number"},
        {{"--exit-after-ms", "10x"}, "--exit-after-ms wants a whole number"},
        {{"--exit-after", "[Milestone] - gameReady"},
            "--exit-after: unknown milestone \"[Milestone] - gameReady\" (known: startExecution, Main.onStart, "
            "Main.showMainScreen, onFocusIn, gameReady)"},
    };
    for (const auto& c : cases) {
        std::string error = errorOf([&] { CommandLine::parse(c.args); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.args[0] << " gave: " << error;
    }
}

TEST_F(SettingsTest, ValuesThatDoNotFitTheMachineAreClearErrors)
{
    std::string good = write("good.conf", "app-dir = app\n");
    std::string bad = write("bad.conf", "font-dir = nowhere\n");
    std::string notDir = write("plain", "x");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--settings", (root / "missing.conf").string()}, "cannot read the settings file " + root.string()},
        {{"--settings", root.string()}, "cannot read the settings file"},
        {{"--settings", bad}, "font-dir: no such directory " + (root / "nowhere").string()},
        {{"--settings", good, "--app-dir", (root / "none").string()}, "app-dir: no such directory"},
        {{"--settings", good, "--ca-file", (root / "no.pem").string()}, "ca-file: no readable file"},
        {{"--settings", good, "--storage-dir", notDir}, "storage-dir: not a directory"},
        {{"--settings", good, "--game-url", "localhost:4000"}, "--game-url: expected an http:// or https:// URL"},
        {{"--settings", good, "--device", "Pager"}, "--device: unknown device \"Pager\""},
    };
    for (const auto& c : cases) {
        std::string error = errorOf([&] { CommandLine::parse(c.args).settings(); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.args.back() << " gave: " << error;
    }
    EXPECT_EQ(errorOf([&] {
        CommandLine::parse({"--settings", good, "--ca-file", (root / "ca.pem").string()}).settings();
    }),
        "");
}

TEST_F(SettingsTest, ServiceKeysAreSettingsWithBuiltInDefaults)
{
    const auto builtIn = brimble::GameConfig::defaultServiceKeys();
    EXPECT_EQ(Settings().serviceKeys.TAPJOY_IOS_APP_SECRET_KEY, builtIn.TAPJOY_IOS_APP_SECRET_KEY);
    EXPECT_EQ(Settings().serviceKeys.FLURRY_AMAZON_API_KEY, builtIn.FLURRY_AMAZON_API_KEY);

    std::string file
        = write("keys.conf", "tapjoy-android-app-secret-key = fromDeployment\nflurry-ios-api-key = FILEKEY\n");
    Settings s = CommandLine::parse({"--settings", file, "--flurry-ios-api-key", "FLAGKEY"}).settings();
    EXPECT_EQ(s.serviceKeys.TAPJOY_ANDROID_APP_SECRET_KEY, "fromDeployment");
    EXPECT_EQ(s.serviceKeys.FLURRY_IOS_API_KEY, "FLAGKEY");
    EXPECT_EQ(s.serviceKeys.TAPJOY_IOS_APP_SECRET_KEY, builtIn.TAPJOY_IOS_APP_SECRET_KEY);

    // A refused value is not repeated in the message.
    std::string error = errorOf([&] { CommandLine::parse({"--tapjoy-ios-app-secret-key=se cret"}).settings(); });
    EXPECT_EQ(error.rfind("--tapjoy-ios-app-secret-key: ", 0), 0u) << error;
    EXPECT_EQ(error.find("se cret"), std::string::npos) << error;
}

TEST(CommandLineUsage, ListsEveryFlag)
{
    std::string usage = CommandLine::usage();
    for (const auto& key : Settings::keys())
        EXPECT_NE(usage.find("--" + std::string(key.name) + " "), std::string::npos) << key.name;
    for (const char* flag : {"--help", "--headless", "--settings FILE", "--exit-after MILESTONE", "--exit-after-ms N"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    // The keys are listed, their values are not.
    const Settings defaults;
    for (const auto& key : Settings::keys()) {
        if (key.kind == Settings::Kind::Secret) {
            EXPECT_EQ(usage.find(defaults.valueOf(key)), std::string::npos) << key.name;
        }
    }
}

} // namespace
