#pragma once

// A test fixture running an App in this process over a fresh data folder, with a client that
// trusts the App's own certificate authority.
#include "App.h"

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

    std::filesystem::path dir;
    std::unique_ptr<App> app;

private:
    std::string _prefix;
};

} // namespace devserver::testing
