#pragma once

// A test fixture running an App in this process over a fresh data folder, with a client that
// trusts the App's own certificate authority.
#include "App.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace devserver::testing {

class AppTest : public ::testing::Test {
protected:
    // `prefix` names the data folder made under the temporary directory.
    explicit AppTest(std::string prefix)
        : _prefix(std::move(prefix))
    {
    }
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (_prefix + "-XXXXXX")).string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        Options options;
        options.dataDir = dir;
        options.listener.threads = 4;
        app = std::make_unique<App>(options);
        app->start();
    }
    void TearDown() override
    {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    httplib::Client client(const std::string& base) const
    {
        httplib::Client c(base);
        c.set_ca_cert_path(app->tls().caCert.string());
        c.enable_server_certificate_verification(true);
        c.set_read_timeout(30);
        return c;
    }

    // A control call with a JSON body, expected to answer `status`; its JSON answer.
    nlohmann::json control(const std::string& path, const nlohmann::json& body, int status = 200) const
    {
        auto result = client(app->controlUrl()).Post(path, body.dump(), "application/json");
        if (!result)
            throw std::runtime_error("no reply from control " + path);
        EXPECT_EQ(result->status, status) << path << ": " << result->body;
        return nlohmann::json::parse(result->body);
    }

    // A player of the game server, made through the platform as the client makes one.
    struct Player {
        std::string id, token, platformToken;
    };
    Player player(const std::string& name) const
    {
        std::string platformToken = control("/users", {{"username", name}})["authToken"].get<std::string>();
        nlohmann::json payload = post("/user/get-create-grando/", {{"authToken", platformToken}});
        return {payload["user"]["id"].get<std::string>(), payload["user"]["token"].get<std::string>(), platformToken};
    }
    // A game server request, with the version fields the client sends, expected to answer 200.
    nlohmann::json post(const std::string& path, httplib::Params form) const
    {
        form.emplace("v", "1");
        form.emplace("version", "2.4.0");
        auto result = client(app->service("game")->url()).Post(path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        EXPECT_EQ(result->status, 200) << path << ": " << result->body;
        return nlohmann::json::parse(result->body);
    }
    // A request signed in as `who`.
    nlohmann::json call(const Player& who, const std::string& path, httplib::Params form = {}) const
    {
        form.emplace("userId", who.id);
        form.emplace("authToken", who.token);
        return post(path, form);
    }

    std::filesystem::path dir;
    std::unique_ptr<App> app;

private:
    std::string _prefix;
};

} // namespace devserver::testing
