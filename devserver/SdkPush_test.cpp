// The simulated phones' push gateway on the "sdk" service, fed by the control call "POST /push".
#include "AppTest.h"
#include "SdkPush.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

namespace {

using nlohmann::json;

// The same 32 bytes in both spellings, bare digits and the bracketed groups of eight; the tests
// mix them to reach one queue.
const std::string DIGITS = "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9";
const std::string TEXT_FORM = "<0a1b2c3d 4e5f6071 8293a4b5 c6d7e8f9 0a1b2c3d 4e5f6071 8293a4b5 c6d7e8f9>";

class SdkPushTest : public devserver::testing::AppTest {
protected:
    SdkPushTest()
        : AppTest("devserver-push")
    {
    }
    // With nothing queued for the token this call blocks until the gateway lets go, so tests that
    // expect an immediate answer queue a push first or send a bad query.
    json wait(const std::string& query, int status = 200) const
    {
        auto result = client(app->service("sdk")->url()).Get("/push/wait?" + query);
        EXPECT_TRUE(result);
        if (!result)
            return json();
        EXPECT_EQ(result->status, status) << query << ": " << result->body;
        return json::parse(result->body);
    }
};

TEST_F(SdkPushTest, TokensTakeEitherFormAndAnythingElseIsRefused)
{
    EXPECT_EQ(devserver::pushTokenDigits(TEXT_FORM), DIGITS);
    EXPECT_EQ(devserver::pushTokenDigits("0A1B2C3D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F60718293A4B5C6D7E8F9"), DIGITS);
    // Nothing at all, too few digits, and a text of the right length whose first two characters
    // are not hex.
    for (const char* bad : {"", "<0a1b>", "zz1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9"})
        EXPECT_EQ(devserver::pushTokenDigits(bad), "") << bad;

    const json payload = {{"type", "app.challenge"}, {"sender", "12345"}};
    const std::vector<std::pair<std::string, json>> refused = {
        {"no token", {{"payload", payload}}},
        {"short token", {{"token", "<0a1b2c3d>"}, {"payload", payload}}},
        {"payload not an object", {{"token", DIGITS}, {"payload", "hello"}}},
        {"unknown state", {{"token", DIGITS}, {"payload", payload}, {"state", "suspended"}}},
    };
    // Each body has one flaw, and control is told to expect the 400.
    for (const auto& [what, body] : refused) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(control("/push", body, 400).contains("error"));
    }
    EXPECT_EQ(wait("token=abc", 400).count("error"), 1u);
    // The token is valid here, so the refusal comes from the minus sign in "after".
    EXPECT_EQ(wait("token=" + DIGITS + "&after=-1", 400).count("error"), 1u);
}

// Follows two pushes for one token through queueing, delivery and acknowledgement.
TEST_F(SdkPushTest, PushesWaitForTheirTokenInOrderUntilAcknowledged)
{
    const json first = {{"type", "app.challenge"}, {"sender", "12345"}, {"aps", {{"alert", "Your turn"}}}};
    const json second = {{"path", "/challenge/7"}};
    // The two pushes name the token in different forms and must still land in the same queue.
    int64_t one = control("/push", {{"token", TEXT_FORM}, {"payload", first}, {"state", "inactive"}})["seq"];
    int64_t two = control("/push", {{"token", DIGITS}, {"payload", second}})["seq"];
    // A push for another token, which must not appear in the answers below.
    control("/push", {{"token", std::string(64, 'f')}, {"payload", json::object()}});
    // Queued, the pushes are on disk under their token's hash: the digits are in no file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.find(DIGITS), std::string::npos) << entry.path();
    }

    // Without "after" the wait starts from 0, which acknowledges nothing, so both pushes come
    // back.
    json pushes = wait("token=" + DIGITS)["pushes"];
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0], json({{"seq", one}, {"payload", first}, {"state", "inactive"}}));
    // The payload keeps its members' order; a push without a state leaves it to the device.
    EXPECT_EQ(pushes[0]["payload"].dump(), first.dump());
    EXPECT_EQ(pushes[1], json({{"seq", two}, {"payload", second}}));

    // Asking past the first drops it for good; a later start from 0 sees the second only.
    EXPECT_EQ(wait("token=" + DIGITS + "&after=" + std::to_string(one))["pushes"].size(), 1u);
    // Going back to 0 cannot revive the first push, because the call before deleted its row.
    EXPECT_EQ(wait("token=" + DIGITS + "&after=0")["pushes"].front()["seq"], two);
}

// Covers the wake-up path: the wait starts on an empty queue and the push comes later from another
// thread.
TEST_F(SdkPushTest, AHeldWaitAnswersWhenItsPushArrives)
{
    // The async policy forces a thread of its own; a deferred call would not start until get and
    // could never be seen waiting.
    auto held = std::async(std::launch::async, [this] { return wait("token=" + DIGITS); });
    // The wait is held: nothing has come for it yet.
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    control("/push", {{"token", DIGITS}, {"payload", {{"path", "/shop"}}}, {"state", "background"}});
    // The 10 seconds are well under the 25-second hold, so a wait that merely ran out of time
    // would fail here.
    ASSERT_EQ(held.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    json pushes = held.get()["pushes"];
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0]["state"], "background");
}

} // namespace
