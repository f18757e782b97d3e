#pragma once

#include "Certificates.h"
#include "Database.h"
#include "Listener.h"
#include "RequestLog.h"
#include "ScriptBook.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace devserver {

class Service;
class Control;
struct GameBotTurns;

struct Options {
    std::filesystem::path dataDir;
    ListenerSettings listener;
    std::map<std::string, int> ports; // by service name or "control"; absent: ephemeral
    std::filesystem::path storageDir; // the storage service's files (samples/, albums/); empty: none
    int loginWindowSeconds {300}; // five failed e-mail logins within it refuse the next
};

// The whole program: the services, the control listener, and what they share (certificates,
// request log, scripts, state database, the stop signal).
class App {
public:
    // In the order they are printed.
    static constexpr std::array<const char*, 8> serviceNames {
        "game", "platform", "realtime", "music", "storage", "sdk", "web", "social"};

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Makes the certificates, opens log and state, binds every port and starts serving.
    // Throws std::runtime_error when any of it fails.
    void start();
    // The lines that tell a launcher where everything is (format in README.md).
    void printEndpoints(std::ostream& out) const;

    void requestStop();
    bool stopping() const { return _stopping; }
    void waitForStopRequest();
    // Closes every port, waits for the requests in hand, flushes the log.
    void stop();

    // Sleeps, but wakes at once when a stop is requested; true when the full time passed.
    bool sleepFor(int milliseconds);

    const Options& options() const { return _options; }
    const ListenerSettings& listenerSettings() const { return _options.listener; }
    const TlsFiles& tls() const { return _tls; }
    RequestLog& log() { return *_log; }
    ScriptBook& scripts() { return _scripts; }
    Database& database() { return *_database; }
    GameBotTurns& gameBotTurns() { return *_gameBotTurns; }
    Service* service(const std::string& name);
    const std::vector<std::unique_ptr<Service>>& services() const { return _services; }
    std::string controlUrl() const;

private:
    Options _options;
    TlsFiles _tls;
    std::unique_ptr<RequestLog> _log;
    std::unique_ptr<Database> _database;
    std::unique_ptr<GameBotTurns> _gameBotTurns;
    ScriptBook _scripts;
    std::vector<std::unique_ptr<Service>> _services;
    std::unique_ptr<Control> _control;
    std::atomic<bool> _stopping {false};
    std::mutex _stopMutex;
    std::condition_variable _stopCondition;
    bool _stopped {false};
};

} // namespace devserver
