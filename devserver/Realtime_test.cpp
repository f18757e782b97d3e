// The publish/subscribe service's messages, published through the control interface and read back
// by a subscriber, against the services of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "Realtime.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

class RealtimeTest : public devserver::testing::AppTest {
protected:
    RealtimeTest()
        : AppTest("devserver-realtime")
    {
    }
    // The subscribe reply after `token` on the channel: [messages, token, channels].
    json subscribe(const std::string& key, const std::string& channel, const std::string& token) const
    {
        auto result = client(app->service("realtime")->url()).Get("/subscribe/" + key + "/" + channel + "/0/" + token);
        if (!result)
            throw std::runtime_error("no reply from subscribe");
        EXPECT_EQ(result->status, 200) << result->body;
        return json::parse(result->body);
    }
};

json nested(size_t levels)
{
    json value = 1;
    for (size_t i = 0; i < levels; ++i)
        value = json::array({value});
    return value;
}

// A message is bounded as the JSON the servers take: a bigger or deeper one is refused with 400
// and never stored, so it never reaches a subscriber, whose reply carries the others whole.
TEST_F(RealtimeTest, AMessageOutOfItsBoundsIsRefusedAndNeverDelivered)
{
    using devserver::MAX_REALTIME_MESSAGE_BYTES;
    using devserver::MAX_REALTIME_MESSAGE_DEPTH;
    struct Case {
        const char* name;
        json message;
        bool taken;
    };
    // A text message's JSON is the text and its two quotes.
    const Case cases[] {
        {"a message at the size bound", std::string(MAX_REALTIME_MESSAGE_BYTES - 2, 'a'), true},
        {"a byte over", std::string(MAX_REALTIME_MESSAGE_BYTES - 1, 'b'), false},
        {"8 MB", std::string(8 * 1024 * 1024, 'c'), false},
        {"nested to the depth bound", nested(MAX_REALTIME_MESSAGE_DEPTH), true},
        {"a level deeper", nested(MAX_REALTIME_MESSAGE_DEPTH + 1), false},
        {"600 levels", nested(600), false},
        {"a plain object", json {{"user", {{"id", "1"}}}}, true},
    };
    auto keyReply = client(app->controlUrl()).Get("/realtime/key");
    ASSERT_TRUE(keyReply);
    const std::string subscribeKey = json::parse(keyReply->body)["subscribeKey"];
    control("/realtime/settings", {{"holdMs", 0}});
    const std::string start = subscribe(subscribeKey, "bounded", "0")[1];
    std::vector<json> taken;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control("/realtime/publish", {{"channel", "bounded"}, {"message", c.message}}, c.taken ? 200 : 400);
        if (c.taken)
            taken.push_back(c.message);
    }
    const json reply = subscribe(subscribeKey, "bounded", start);
    ASSERT_TRUE(reply[0].is_array());
    EXPECT_EQ(reply[0].get<std::vector<json>>(), taken);
}

} // namespace
