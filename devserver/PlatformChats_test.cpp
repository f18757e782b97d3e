// The platform's chats of contacts and groups, answered by the services of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

class PlatformChatsTest : public devserver::testing::AppTest {
protected:
    PlatformChatsTest()
        : AppTest("devserver-chats")
    {
    }
    void TearDown() override
    {
        control("/clock", {{"now", nullptr}});
        AppTest::TearDown();
    }
    std::string account(const std::string& userId) const
    {
        return control("/users", {{"userId", userId}, {"username", userId}})["authToken"].get<std::string>();
    }
    json chat(const std::string& token, const std::string& path, httplib::Params form = {}) const
    {
        form.emplace("authToken", token);
        form.emplace("apiVersion", "1.3.0");
        auto result = client(app->service("platform")->url()).Post("/api/contact/id/" + path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        EXPECT_EQ(result->status, 200) << path << ": " << result->body;
        return json::parse(result->body);
    }
};

// The servers' clock can go back (a client sets it, or the machine's does): a message sent then is
// still the chat's newest, a millisecond after the one before it, whoever sent that.
TEST_F(PlatformChatsTest, AMessageSentAfterTheClockWentBackIsStillTheNewest)
{
    constexpr double JUNE_2014 = 1401624000;
    const std::string ann = account("ann"), bob = account("bob");
    control("/contacts", {{"users", {"ann", "bob"}}, {"contactId", "c1"}});

    control("/clock", {{"now", JUNE_2014}});
    const json first = chat(ann, "c1/message/send", {{"type", "text"}, {"data", "first"}})["message"];
    control("/clock", {{"now", JUNE_2014 - 3600}});
    const json second = chat(bob, "c1/message/send", {{"type", "text"}, {"data", "second"}})["message"];
    const json third = chat(bob, "c1/message/send", {{"type", "text"}, {"data", "third"}})["message"];

    EXPECT_NEAR(second["sentAt"].get<double>(), first["sentAt"].get<double>() + 0.001, 1e-6);
    EXPECT_GT(third["sentAt"].get<double>(), second["sentAt"].get<double>());
    const json page = chat(ann, "c1/message/get");
    EXPECT_EQ(page["latestMessage"]["data"], "third");
    ASSERT_EQ(page["messages"].size(), 3u);
    EXPECT_EQ(page["messages"][0]["data"], "third");
    EXPECT_EQ(page["messages"][1]["data"], "second");
    EXPECT_EQ(page["messages"][2]["data"], "first");
    EXPECT_EQ(page["nbUnread"], 2) << "both of bob's messages are newer than anything ann read";
}

// A message's text and data are taken as sent, control characters aside (a tab is text), as a
// request's head refuses them: a NUL, a line break or an escape sequence is refused whole, in the
// data of any kind and in the application data, and nothing of it is stored.
TEST_F(PlatformChatsTest, AMessageWithAControlCharacterIsRefused)
{
    const std::string ann = account("ann"), bob = account("bob");
    control("/contacts", {{"users", {"ann", "bob"}}, {"contactId", "c1"}});
    struct Case {
        const char* name;
        httplib::Params form;
        bool taken;
    };
    const Case cases[] {
        {"a NUL", {{"type", "text"}, {"data", std::string("hi\0there", 8)}}, false},
        {"a line break", {{"type", "text"}, {"data", "hi\nthere\r\n"}}, true},
        {"an escape sequence", {{"type", "text"}, {"data", "\x1b[31mred"}}, false},
        {"a delete", {{"type", "text"}, {"data", "hi\x7f"}}, false},
        {"a NUL after the JSON of a sticker", {{"type", "json/sticker"}, {"data", std::string("{\"id\":1}\0x", 10)}},
            false},
        {"a NUL in the application data", {{"type", "text"}, {"data", "plain"}, {"appData", std::string("{}\0", 3)}},
            false},
        {"a tab", {{"type", "text"}, {"data", "hi\tthere"}}, true},
        {"letters of any script", {{"type", "text"}, {"data", "h\xC3\xA9 \xE2\x9C\x93"}}, true},
    };
    std::vector<std::string> stored;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json reply = chat(ann, "c1/message/send", c.form);
        if (c.taken) {
            EXPECT_FALSE(reply.contains("error")) << reply.dump();
            stored.insert(stored.begin(), c.form.find("data")->second);
        } else {
            EXPECT_EQ(reply.value("error", ""), "INVALID_INPUT") << reply.dump();
        }
    }
    const json page = chat(bob, "c1/message/get");
    std::vector<std::string> kept;
    for (const auto& message : page["messages"])
        kept.push_back(message["data"].get<std::string>());
    EXPECT_EQ(kept, stored);
}

} // namespace
