/*
 * Runs the adapter's like and unlike actions against the shared development server and checks both
 * the replies and what the server logged. The fixture points the graph URL at the server and notes
 * the log position, so that a test reads only its own requests.
 */
#include "platform/FacebookMobile.h"

#include "app/settings/GameConfig.h"
#include "platform/native/Facebook.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

class FacebookMobileTest : public ::testing::Test {
protected:
    FacebookMobileTest()
        : server(testing::DevServer::shared())
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::GRAPH_URL = server.url("social");
        mark = server.logMark();
    }
    ~FacebookMobileTest() override
    {
        // The token and the settings are global, so they are reset here to keep them from reaching
        // the next test.
        Facebook::resetForTesting();
        GameConfig::resetForTesting();
        rt::URLRequestDefaults::setCAFile({});
    }
    rt::Value like(const std::string& object)
    {
        rt::Value reply;
        facebook.likeOnFacebookAction("/me/og.likes", rt::Value::object({{"object", object}}),
            [&](const rt::Value& r) { reply = r; });
        // Each reply is an object, so an undefined value means no answer yet. Without a session
        // the reply is already there and the loop has nothing to wait for.
        loop->runUntil([&] { return !reply.isUndefined(); });
        return reply;
    }

    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    int64_t mark {0};
    FacebookMobile facebook;
};

TEST_F(FacebookMobileTest, LikeActionsAreGraphRequestsOfTheSession)
{
    EXPECT_TRUE(like("https://songs.example/x").get("error").isObject());
    // The like without a token was answered locally, so the server saw nothing.
    EXPECT_TRUE(server.log(mark, "social").empty());

    Facebook::getInstance().setAccessToken("fb-secret");
    // The log mark in the name varies the object, since the shared server may remember earlier
    // likes.
    const std::string object = "https://songs.example/fb-" + std::to_string(server.logMark());
    rt::Value first = like(object);
    ASSERT_TRUE(first.get("id").isString()) << first.toString();
    rt::Value again = like(object);
    // Liking the same object twice is refused, with a message that names the existing like's id.
    EXPECT_NE(again.get("error").get("message").toString().find(": " + first.get("id").asString()), std::string::npos);
    facebook.unlikeOnFacebookAction(first.get("id").asString());
    // Unlike takes no callback, so the log shows when it arrived: two likes and one delete make
    // three.
    ASSERT_TRUE(loop->runUntil([&] { return server.log(mark, "social").size() == 3; }));

    auto sent = server.log(mark, "social");
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, "/me/og.likes");
    EXPECT_EQ(sent[0].field("object"), object);
    EXPECT_EQ(sent[0].field("access_token"), testing::DevServer::masked("fb-secret"));
    EXPECT_EQ(sent[2].method, "DELETE");
    EXPECT_EQ(sent[2].path, "/" + first.get("id").asString());
    EXPECT_EQ(sent[2].status, 200);
    // The object can be liked again without an error, which shows that the delete took effect.
    EXPECT_EQ(like(object).get("error").type(), rt::Value::Type::Undefined);
}

} // namespace
} // namespace brimble
