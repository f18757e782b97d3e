// The game server's paths behind choosing an opponent by e-mail address or user name, answered by
// the services of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

class SetupPathsTest : public devserver::testing::AppTest {
protected:
    SetupPathsTest()
        : AppTest("devserver-setup")
    {
    }
    void SetUp() override
    {
        AppTest::SetUp();
        std::string platformToken = control("/users", {{"username", "finder"}})["authToken"].get<std::string>();
        json payload = post("/user/get-create-grando/", {{"authToken", platformToken}});
        userId = payload["user"]["id"].get<std::string>();
        token = payload["user"]["token"].get<std::string>();
    }
    json post(const std::string& path, httplib::Params form) const
    {
        form.emplace("v", "1");
        form.emplace("version", "2.4.0");
        auto result = client(app->service("game")->url()).Post(path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        EXPECT_EQ(result->status, 200) << path << ": " << result->body;
        return json::parse(result->body);
    }

    std::string userId;
    std::string token;
};

TEST_F(SetupPathsTest, ALoginOrAnAddressThatAPlayerHasIsNotNew)
{
    post("/user/update/", {{"userId", userId}, {"authToken", token}, {"login", "seeded_one"}, {"email", "Seed@Example.org"}});
    struct Case {
        const char* path;
        const char* param;
        const char* value;
        const char* member;
        bool isNew;
    };
    const Case cases[] = {
        {"/user/check-login/", "login", "seeded_one", "newLogin", false},
        {"/user/check-login/", "login", "nobody_here", "newLogin", true},
        {"/user/check-email/", "email", "seed@example.org", "newEmail", false},
        {"/user/check-email/", "email", "SEED@EXAMPLE.ORG", "newEmail", false},
        {"/user/check-email/", "email", "other@example.org", "newEmail", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.value);
        json answer = post(c.path, {{c.param, c.value}});
        ASSERT_TRUE(answer.contains(c.member)) << answer.dump();
        EXPECT_EQ(answer[c.member], c.isNew);
    }
}

} // namespace
