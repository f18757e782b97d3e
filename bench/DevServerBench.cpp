// The local game server under load: "/user/data/" (a player's whole start-up payload, read and
// written in the state database) from 50 parallel clients, beside "/echo" (the same TLS
// connections and request decoding, no state) from as many. Each client keeps its connection and
// plays its own player, as 50 games started at once would.
#include "App.h"
#include "Service.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatio.h"

namespace {

using nlohmann::json;

constexpr int CLIENTS = 50;
// Requests each client sends per iteration.
constexpr int EACH = 4;

struct Player {
    std::string id, token;
};

class Server {
public:
    Server()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "devserver-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        _dir = pattern;
        devserver::Options options;
        options.dataDir = _dir;
        app = std::make_unique<devserver::App>(options);
        app->start();
        for (int i = 0; i < CLIENTS; ++i)
            players.push_back(newPlayer("bench" + std::to_string(i)));
    }
    ~Server()
    {
        app.reset();
        std::filesystem::remove_all(_dir);
    }

    std::unique_ptr<httplib::Client> client(const std::string& base) const
    {
        auto c = std::make_unique<httplib::Client>(base);
        c->set_ca_cert_path(app->tls().caCert.string());
        c->enable_server_certificate_verification(true);
        c->set_keep_alive(true);
        c->set_read_timeout(60);
        return c;
    }

    std::unique_ptr<devserver::App> app;
    std::vector<Player> players;

private:
    Player newPlayer(const std::string& name)
    {
        auto control = client(app->controlUrl());
        auto made = control->Post("/users", json {{"username", name}}.dump(), "application/json");
        if (!made || made->status != 200)
            throw std::runtime_error("cannot make a player");
        auto game = client(app->service("game")->url());
        auto first = game->Post("/user/get-create-grando/",
            httplib::Params {{"authToken", json::parse(made->body)["authToken"]}, {"v", "1"}, {"version", "2.4.0"}});
        if (!first || first->status != 200)
            throw std::runtime_error("cannot start a player");
        json user = json::parse(first->body)["user"];
        return {user["id"], user["token"]};
    }

    std::filesystem::path _dir;
};

Server& server()
{
    static Server instance;
    return instance;
}

// Every client sends EACH requests at once with the others; false when any failed.
bool parallelRound(const std::string& path, bool asPlayer)
{
    Server& s = server();
    std::atomic<bool> failed {false};
    std::vector<std::thread> clients;
    static std::vector<std::unique_ptr<httplib::Client>> connections;
    if (connections.empty()) {
        for (int i = 0; i < CLIENTS * 2; ++i)
            connections.push_back(s.client(s.app->service("game")->url()));
    }
    for (int i = 0; i < CLIENTS; ++i) {
        clients.emplace_back([&, i] {
            auto& connection = *connections[asPlayer ? i : CLIENTS + i];
            httplib::Params form {{"v", "1"}, {"version", "2.4.0"}};
            if (asPlayer) {
                form.emplace("userId", s.players[i].id);
                form.emplace("authToken", s.players[i].token);
            }
            for (int n = 0; n < EACH; ++n) {
                auto result = connection.Post(path, form);
                // A kept connection the server closed as idle (during the other benchmark) just as
                // it was reused: sent once more, on a new one.
                if (!result)
                    result = connection.Post(path, form);
                if (!result || result->status != 200) {
                    if (!failed.exchange(true))
                        std::fprintf(stderr, "%s: %s\n", path.c_str(),
                            result ? ("status " + std::to_string(result->status)).c_str()
                                   : httplib::to_string(result.error()).c_str());
                }
            }
        });
    }
    for (auto& client : clients)
        client.join();
    return !failed;
}

void BM_UserDataFrom50Clients(benchmark::State& state)
{
    for (auto _ : state) {
        if (!parallelRound("/user/data/", true)) {
            state.SkipWithError("a request failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * CLIENTS * EACH);
}
BENCHMARK(BM_UserDataFrom50Clients)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EchoFrom50Clients(benchmark::State& state)
{
    for (auto _ : state) {
        if (!parallelRound("/echo", false)) {
            state.SkipWithError("a request failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * CLIENTS * EACH);
}
BENCHMARK(BM_EchoFrom50Clients)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // A player's payload is a few dozen statements and records; an echo none. What matters is the
    // rate 50 games starting together get: well over the 14 requests a second of a server that
    // synced every statement and looked at every player on each payload.
    reporter.printRatio("BM_UserDataFrom50Clients/real_time", "BM_EchoFrom50Clients/real_time");
    if (auto round = reporter.time("BM_UserDataFrom50Clients/real_time")) {
        // The time is in milliseconds per round of CLIENTS * EACH requests.
        std::printf("/user/data/ from %d clients: %.0f requests/s (goal: far over the 14 of before)\n", CLIENTS,
            CLIENTS * EACH * 1000 / *round);
    }
    return 0;
}
