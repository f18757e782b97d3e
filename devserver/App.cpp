/*
 * Builds the shared objects and the listeners, runs them and takes them down in a fixed order.
 * start opens the log and database before it creates the services that reach them through App, and
 * the destructor falls back on stop. requestStop, waitForStopRequest and sleepFor share one mutex,
 * condition and flag, so a single request wakes every waiter.
 */
#include "App.h"
#include "Clock.h"

#include "Control.h"
#include "GameBots.h"
#include "Service.h"
#include "Services.h"

#include <chrono>

namespace devserver {

App::App(Options options)
    : _options(std::move(options))
    , _gameBotTurns(std::make_unique<GameBotTurns>())
{
    // A clock set for an earlier program in this process (a test's) is not this one's.
    setClock(std::nullopt);
}

App::~App()
{
    stop();
}

void App::start()
{
    std::error_code code;
    // The error code is not read; the directory check below decides, and it also accepts a folder
    // that existed before.
    std::filesystem::create_directories(_options.dataDir, code);
    if (!std::filesystem::is_directory(_options.dataDir))
        throw std::runtime_error("cannot make the data directory " + _options.dataDir.string());
    _options.dataDir = std::filesystem::absolute(_options.dataDir);
    _tls = ensureCertificates(_options.dataDir);
    _log = std::make_unique<RequestLog>(_options.dataDir / "requests.jsonl");
    _database = std::make_unique<Database>(_options.dataDir / "state.db");

    using Install = void (*)(Service&);
    // Matched to serviceNames by index: installs[3] is installMusic, for "music". A new service
    // needs the same position in both arrays.
    static constexpr std::array<Install, serviceNames.size()> installs {installGame, installPlatform, installRealtime,
        installMusic, installStorage, installSdk, installWeb, installSocial};
    for (size_t i = 0; i < serviceNames.size(); ++i) {
        auto service = std::make_unique<Service>(serviceNames[i], *this);
        installEcho(*service);
        installs[i](*service);
        _services.push_back(std::move(service));
    }
    _control = std::make_unique<Control>(*this);

    auto portOf = [this](const std::string& name) {
        auto found = _options.ports.find(name);
        return found == _options.ports.end() ? 0 : found->second;
    };
    // All ports are bound before any listener starts, so a bind that throws ends the start before
    // a request is served.
    for (auto& service : _services)
        service->listener().bind(portOf(service->name()));
    _control->listener().bind(portOf("control"));
    for (auto& service : _services)
        service->listener().start();
    _control->listener().start();
}

void App::printEndpoints(std::ostream& out) const
{
    out << "ca " << _tls.caCert.string() << '\n';
    out << "log " << _log->file().string() << '\n';
    for (const auto& service : _services)
        out << "service " << service->name() << ' ' << service->url() << '\n';
    out << "control " << controlUrl() << '\n';
    // endl flushes, so a launcher reading through a pipe gets the whole list at once.
    out << "ready" << std::endl;
}

std::string App::controlUrl() const
{
    return _control ? _control->listener().url() : std::string();
}

Service* App::service(const std::string& name)
{
    for (auto& service : _services) {
        if (service->name() == name)
            return service.get();
    }
    return nullptr;
}

void App::requestStop()
{
    {
        // Setting the flag under the mutex keeps a waiter from missing the notification between
        // its check and its sleep.
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stopCondition.notify_all();
}

void App::waitForStopRequest()
{
    std::unique_lock lock(_stopMutex);
    _stopCondition.wait(lock, [this] { return _stopping.load(); });
}

bool App::sleepFor(int milliseconds)
{
    std::unique_lock lock(_stopMutex);
    // wait_for returns the predicate, true when stopping, hence the negation.
    return !_stopCondition.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return _stopping.load(); });
}

void App::stop()
{
    if (_stopped)
        return;
    _stopped = true;
    requestStop();
    // Closing every port first, then waiting, keeps the wait for idle keep-alive connections
    // to one period for all listeners together.
    for (auto& service : _services)
        service->listener().server().stop();
    // Null when start never ran or threw early.
    if (_control)
        _control->listener().server().stop();
    for (auto& service : _services)
        service->listener().stop();
    if (_control)
        _control->listener().stop();
    // Closed after the listeners, since requests in hand may still use the log and database.
    if (_log)
        _log->close();
    if (_database)
        _database->close();
}

} // namespace devserver
