// The device services' servers: the analytics collector ("sdk") and the store pages and referral
// links ("web"), answered by the services of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// Fixture on an AppTest set up as "devserver-device". Its helpers send requests to the "sdk" and
// "web" services of app or to its control address, so a test can write through a service and read
// the outcome back through a control call.
class DevicePathsTest : public devserver::testing::AppTest {
protected:
    DevicePathsTest()
        : AppTest("devserver-device")
    {
    }
    // Sends the body as it stands under the JSON content type, so a test can also post text that
    // is not JSON.
    httplib::Result postBatch(const std::string& body) const
    {
        return client(app->service("sdk")->url()).Post("/analytics/batch", body, "application/json");
    }
    // The query is appended to the path unchanged, so it has to bring its own "?", as in
    // "?kind=event". Left empty, it asks for the records unfiltered.
    json analytics(const std::string& query = "") const
    {
        auto result = client(app->controlUrl()).Get("/sdk/analytics" + query);
        EXPECT_EQ(result->status, 200);
        return json::parse(result->body)["records"];
    }
    httplib::Result web(const std::string& path) const { return client(app->service("web")->url()).Get(path); }
};

// Sends one record of each of five kinds, two of them with parameters, then reads them back
// unfiltered and by kind.
TEST_F(DevicePathsTest, BatchesAreStoredWithTheirKeyAndReadByKind)
{
    json batch = {{"key", "SDKKEY0123456789ABCD"},
        {"records",
            {{{"kind", "session"}, {"name", "start"}},
                {{"kind", "event"}, {"name", "Quiz played"}, {"parameters", {{"genre", "rock"}}}},
                {{"kind", "timedEvent"}, {"name", "Loading"}},
                {{"kind", "error"}, {"name", "IO"}, {"parameters", {{"message", "lost"}}}},
                {{"kind", "userId"}, {"name", "u-1"}}}}};
    auto result = postBatch(batch.dump());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(json::parse(result->body)["stored"], 5);
    json all = analytics();
    ASSERT_EQ(all.size(), 5u);
    // The batch's key is copied into the stored record, and a record sent without parameters gets
    // no "parameters" member. The whole object is compared, so an extra member would fail the test
    // too.
    EXPECT_EQ(all[0], json({{"key", "SDKKEY0123456789ABCD"}, {"kind", "session"}, {"name", "start"}}));
    json events = analytics("?kind=event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["parameters"], json({{"genre", "rock"}}));
}

// The bad batches go to one App in turn, and the check at the end covers them together.
TEST_F(DevicePathsTest, AMissingKeyOrAMalformedRecordKeepsTheWholeBatchOut)
{
    const json good = {{"kind", "event"}, {"name", "ok"}};
    // Several cases put a good record ahead of the bad one: a collector that stored records while
    // still checking the batch would leave the good one behind.
    const std::vector<std::pair<std::string, json>> cases = {
        {"no key", {{"records", {good}}}},
        {"empty key", {{"key", ""}, {"records", {good}}}},
        {"records not an array", {{"key", "K"}, {"records", good}}},
        {"record not an object", {{"key", "K"}, {"records", {good, 3}}}},
        {"unknown kind", {{"key", "K"}, {"records", {good, {{"kind", "purchase"}, {"name", "x"}}}}}},
        {"name not text", {{"key", "K"}, {"records", {good, {{"kind", "event"}, {"name", 1}}}}}},
        {"parameter not text",
            {{"key", "K"}, {"records", {{{"kind", "event"}, {"name", "e"}, {"parameters", {{"n", 1}}}}}}}},
    };
    for (const auto& [what, batch] : cases) {
        auto result = postBatch(batch.dump());
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, 400) << what;
        EXPECT_TRUE(json::parse(result->body).contains("error")) << what;
    }
    // Written by hand, since dump() yields well-formed JSON.
    auto result = postBatch("{not json");
    EXPECT_EQ(result->status, 400);
    EXPECT_TRUE(analytics().empty());
}

TEST_F(DevicePathsTest, StorePagesNameTheirId)
{
    struct Case {
        std::string path;
        int status;
        std::string id;
    };
    // Under /app/ the id is "id" and digits: "id54x" and a bare "543210" give 404, while a details
    // page asked for without its id gives 400. The last case sends an escaped tag as the id and
    // expects its angle brackets as HTML entities in the page.
    const std::vector<Case> cases = {
        {"/app/id543210", 200, "543210"},
        {"/app/id54x", 404, ""},
        {"/app/543210", 404, ""},
        {"/store/apps/details?id=com.quillbrooke.natterly", 200, "com.quillbrooke.natterly"},
        {"/store/apps/details", 400, ""},
        {"/gp/dmusic/device/mp3/store/track/B00T", 200, "B00T"},
        {"/gp/dmusic/device/mp3/store/album/%3Cb%3E", 200, "&lt;b&gt;"},
    };
    for (const auto& c : cases) {
        auto result = web(c.path);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, c.status) << c.path;
        if (c.status == 200) {
            // rfind from position 0 matches at the start alone, so a charset after the type is
            // accepted.
            EXPECT_EQ(result->get_header_value("Content-Type").rfind("text/html", 0), 0u) << c.path;
            EXPECT_NE(result->body.find("<span class=\"id\">" + c.id + "</span>"), std::string::npos) << c.path;
        }
    }
}

// The client does not follow redirects by itself, so the test sees the 302 of a hop and its
// Location rather than the page behind it.
TEST_F(DevicePathsTest, ReferralsRedirectAsSeeded)
{
    control("/web/referrals", {{"code", "first"}, {"location", app->service("web")->url() + "/referral/second"}});
    control("/web/referrals", {{"code", "second"}, {"location", "https://itunes.apps.localhost/app/id42"}});
    // A null location is accepted and seeds a redirect without a Location header, unlike the
    // number 5 below, which is refused.
    control("/web/referrals", {{"code", "nowhere"}, {"location", nullptr}});
    control("/web/referrals", {{"code", "../x"}}, 400);
    control("/web/referrals", {{"code", "y"}, {"location", 5}}, 400);
    auto first = web("/referral/first");
    EXPECT_EQ(first->status, 302);
    EXPECT_EQ(first->get_header_value("Location"), app->service("web")->url() + "/referral/second");
    EXPECT_EQ(web("/referral/second")->get_header_value("Location"), "https://itunes.apps.localhost/app/id42");
    auto nowhere = web("/referral/nowhere");
    EXPECT_EQ(nowhere->status, 302);
    EXPECT_FALSE(nowhere->has_header("Location"));
    // A code that was not seeded gives 404, which sets it apart from "nowhere", seeded without a
    // target.
    EXPECT_EQ(web("/referral/unknown")->status, 404);
}

} // namespace

TEST_F(DevicePathsTest, AdsAreFilledAtTheAskedSizeAndBadRequestsRefused)
{
    auto sdk = client(app->service("sdk")->url());
    // The escaped "%3A" makes the keywords arrive as "appVersion:3121".
    auto banner = sdk.Get("/ads/fill?format=banner&unit=unit-1&width=320&height=50&keywords=appVersion%3A3121");
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->status, 200);
    json creative = json::parse(banner->body);
    EXPECT_EQ(creative["width"], 320);
    EXPECT_EQ(creative["height"], 50);
    EXPECT_TRUE(creative["clickUrl"].get<std::string>().starts_with("https://"));
    EXPECT_FALSE(creative.contains("expiresInMs"));
    auto full = sdk.Get("/ads/fill?format=interstitial&unit=unit-2&width=320&height=480&testing=1");
    ASSERT_EQ(full->status, 200);
    json ad = json::parse(full->body);
    EXPECT_NE(ad["id"], creative["id"]);
    // 3600000 ms is one hour; the banner's reply above must not have this member.
    EXPECT_EQ(ad["expiresInMs"], 3600000);
    auto landing = sdk.Get("/ads/landing?creative=" + ad["id"].get<std::string>());
    EXPECT_EQ(landing->status, 200);

    // Each request breaks one thing: an unknown format, no unit, a zero width, a height of 5000,
    // and a width of "3a", which a parser that stops at the first non-digit would take for 3.
    for (const char* bad :
        {"/ads/fill?format=video&unit=u&width=1&height=1", "/ads/fill?format=banner&width=1&height=1",
            "/ads/fill?format=banner&unit=u&width=0&height=50", "/ads/fill?format=banner&unit=u&width=320&height=5000",
            "/ads/fill?format=banner&unit=u&width=3a&height=50"}) {
        SCOPED_TRACE(bad);
        auto refused = sdk.Get(bad);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
        EXPECT_TRUE(json::parse(refused->body).contains("error"));
    }
}
