// The social network's graph API and dialogs ("social"), with its accounts seeded by control calls,
// answered by the services of an App run in this process.
#include "App.h"
#include "AppTest.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// Exercises the graph API and the dialogs over HTTP, from the login to the stored data. Each test
// puts its accounts in place through control calls, then carries the token it got from the seeding
// or from the login dialog into later requests. The request helpers check the HTTP status and hand
// back the parsed body, so a refusal is read the same way as a success. What was stored is checked
// either through the graph itself or through the control address, which needs no token.
class SocialNetworkPathsTest : public devserver::testing::AppTest {
protected:
    SocialNetworkPathsTest()
        : AppTest("devserver-social")
    {
    }
    httplib::Client social() const { return client(app->service("social")->url()); }
    json get(const std::string& path, const httplib::Params& params, int status = 200) const
    {
        // The empty headers select the httplib overload that appends the parameters to the path as
        // a query string.
        auto result = social().Get(path, params, httplib::Headers {});
        EXPECT_TRUE(result) << path;
        EXPECT_EQ(result->status, status) << path << ": " << result->body;
        return json::parse(result->body);
    }
    json post(const std::string& path, const httplib::Params& params, int status = 200) const
    {
        // httplib sends the parameters as a URL-encoded form, which the handlers read with the
        // same param() lookup as a query.
        auto result = social().Post(path, params);
        EXPECT_TRUE(result) << path;
        EXPECT_EQ(result->status, status) << path << ": " << result->body;
        return json::parse(result->body);
    }
    json state(const std::string& id) const
    {
        auto result = client(app->controlUrl()).Get("/social/users/" + id);
        return json::parse(result->body);
    }
};

TEST_F(SocialNetworkPathsTest, TheDevicesAccountLogsInAndThePlatformTakesItsToken)
{
    // "email" is already granted here, so the login below, which asks for it again, must not list
    // it twice.
    json seeded
        = control("/social/users", {{"facebookId", "1001"}, {"device", "DEVICE-A"}, {"permissions", {"email"}}});
    EXPECT_EQ(seeded["facebookId"], "1001");
    get("/dialog/oauth", {{"scope", "email"}}, 400);
    // No account is signed in on DEVICE-B, so the dialog seeds one before it issues a token.
    json stranger = get("/dialog/oauth", {{"device", "DEVICE-B"}, {"scope", "email"}});
    EXPECT_NE(stranger["user_id"], "1001") << "a device nobody seeded gets an account of its own";
    json login = get("/dialog/oauth", {{"device", "DEVICE-A"}, {"scope", "email,user_birthday"}, {"client_id", "42"}});
    std::string token = login["access_token"];
    EXPECT_EQ(login["permissions"], json({"email", "user_birthday"}));
    EXPECT_GT(login["expires_in"].get<int>(), 0);

    // The permissions in the old list form, and the player by the token.
    EXPECT_EQ(get("/me", {{"access_token", token}, {"fields", "permissions"}})["permissions"],
        json({{"data", {{{"email", 1}, {"user_birthday", 1}}}}}));
    // "data" holds a single object with one member per permission, so the count is taken from its
    // first element: "email" and "user_birthday" make 2.
    EXPECT_EQ(get("/me/permissions", {{"access_token", token}})["data"][0].size(), 2u);
    EXPECT_EQ(get("/me", {{"access_token", "nope"}}, 400)["error"]["code"], 190);

    // A widened session keeps its token.
    json widened
        = get("/dialog/oauth", {{"device", "DEVICE-A"}, {"scope", "publish_actions"}, {"access_token", token}});
    // The dialog grants to the running session because the token passed in belongs to the device's
    // account; with no token, or another account's, it would issue a new one.
    EXPECT_EQ(widened["access_token"], token);
    EXPECT_EQ(widened["permissions"].size(), 3u);

    // The token from the login dialog goes to a different service here, which has to accept it as
    // "fbToken" to answer with a token of its own.
    auto platform = client(app->service("platform")->url())
                        .Post("/api/user/account/create",
                            httplib::Params {{"apiVersion", "1.3.0"}, {"appId", "Brimble"}, {"deviceId", "D"},
                                {"locale", "en"}, {"fbToken", token}});
    ASSERT_TRUE(platform);
    EXPECT_NE(platform->body.find("\"authToken\""), std::string::npos) << platform->body;
}

TEST_F(SocialNetworkPathsTest, MissingPermissionsAlbumsAndPhotosAnswerTheGraphsErrors)
{
    std::string token = control("/social/users", {{"facebookId", "2002"}})["accessToken"];
    struct Case {
        const char* path;
        httplib::Params params;
        // The graph's own error code, not the HTTP status: a missing publish permission gives code
        // 200 in a reply whose status is 400.
        int code;
    } refusals[] = {
        {"/me/feed", {{"access_token", token}, {"message", "hi"}}, 200},
        {"/me/albums", {{"access_token", token}, {"name", "Brimble"}}, 200},
        {"/me/albums", {{"access_token", "unknown"}, {"name", "Brimble"}}, 190},
    };
    // The token is looked up before the permission, so the unknown one gives 190 where the same
    // path with a valid token gives 200.
    for (const auto& c : refusals) {
        json answer = post(c.path, c.params, 400);
        EXPECT_EQ(answer["error"]["code"], c.code) << c.path;
        EXPECT_TRUE(answer["error"]["message"].is_string() && answer["error"]["type"].is_string());
    }
    // Reading likes needs "user_likes", and a missing permission for reading answers 10 instead of
    // the 200 for publishing.
    EXPECT_EQ(get("/me/likes/77", {{"access_token", token}}, 400)["error"]["code"], 10);

    // Seeding the same id again replaces the account, now with the permission that albums and
    // photos need, and the new token is used from here on.
    token = control("/social/users", {{"facebookId", "2002"}, {"permissions", {"publish_actions"}}})["accessToken"];
    std::string album = post(
        "/me/albums", {{"access_token", token}, {"name", "Brimble"}, {"privacy", R"({"value":"EVERYONE"})"}})["id"];
    // A part with an empty filename counts as a text field: the token is taken from one, and
    // "message" is stored with the photo. "Filedata" is looked up by its name.
    auto upload = [&](const std::string& albumId, const std::string& bytes) {
        httplib::MultipartFormDataItems items {{"access_token", token, "", ""}, {"message", "my score", "", ""},
            {"Filedata", bytes, "picture.jpg", "application/octet-stream"}};
        return social().Post("/" + albumId + "/photos", items);
    };
    // The length is given because the text starts with raw bytes: 4 of them and 18 characters make
    // 22. The space after \xE0 also ends the hex escape.
    const std::string jpeg("\xFF\xD8\xFF\xE0 rest of a picture", 22);
    // The album is checked before the picture, so a good JPEG for an unknown album gives 100,
    // while a wrong picture for a real album gets as far as 324.
    EXPECT_EQ(json::parse(upload("999", jpeg)->body)["error"]["code"], 100);
    EXPECT_EQ(json::parse(upload(album, "PNG, not JPEG")->body)["error"]["code"], 324);
    auto stored = upload(album, jpeg);
    EXPECT_EQ(stored->status, 200) << stored->body;
    json kept = state("2002")["albums"];
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["privacy"], R"({"value":"EVERYONE"})");
    // The two refused uploads returned before anything was stored, which leaves the one good
    // photo.
    ASSERT_EQ(kept[0]["photos"].size(), 1u);
    EXPECT_EQ(kept[0]["photos"][0]["message"], "my score");
    EXPECT_EQ(kept[0]["photos"][0]["bytes"], jpeg.size());
}

TEST_F(SocialNetworkPathsTest, RequestsAreSentByDialogListedAndDeletedInABatch)
{
    std::string me = control("/social/users", {{"facebookId", "3003"}, {"friends", {"3004"}}})["accessToken"];
    std::string friendToken = control("/social/users", {{"facebookId", "3004"}})["accessToken"];
    json sent = get("/dialog/apprequests", {{"access_token", me}, {"to", "3004"}, {"message", "play"}});
    std::string url = sent["result_url"];
    // The dialog numbers its recipients from 0 and writes the brackets percent-encoded, so one
    // recipient appears as to[0]. The id after it is the part of the request id behind the
    // underscore.
    EXPECT_NE(url.find("&to%5B0%5D=3004"), std::string::npos) << url;
    EXPECT_EQ(get("/dialog/feed", {{"access_token", me}, {"to", "9"}}, 400)["error"]["code"], 100);
    EXPECT_EQ(get("/me/friends", {{"access_token", me}, {"fields", "installed,first_name"}})["data"][0],
        json({{"id", "3004"}, {"installed", true}, {"first_name", "Test"}}));
    // A friend who does not use the app is listed without the field, as one to invite.
    control("/social/users", {{"facebookId", "3005"}, {"firstName", "Ines"}, {"installed", false}});
    // Replaces the friend list of 3003; the token from its first seeding is still expected to work
    // in the next request.
    control("/social/users", {{"facebookId", "3003"}, {"friends", {"3004", "3005"}}});
    json friends = get("/me/friends", {{"access_token", me}, {"fields", "installed,first_name"}})["data"];
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[1], json({{"id", "3005"}, {"first_name", "Ines"}}));
    EXPECT_EQ(control("/social/users", {{"facebookId", "3006"}, {"installed", "no"}}, 400)["error"],
        "\"installed\" must be true or false");

    control("/social/requests", {{"to", "3004"}, {"count", 2}});
    json listed = get("/me/apprequests", {{"access_token", friendToken}})["data"];
    // One request from the dialog and two from the control call.
    ASSERT_EQ(listed.size(), 3u);
    json batch = json::array({{{"method", "DELETE"}, {"relative_url", listed[0]["id"]}},
        {{"method", "DELETE"}, {"relative_url", "1_3003"}}});
    // A batch is handled before the check for "publish_actions", so 3004 can send it without any
    // permission. The reply as a whole has status 200, and each item carries its own code.
    json answers = post("/me", {{"access_token", friendToken}, {"batch", batch.dump()}});
    EXPECT_EQ(answers[0]["code"], 200);
    EXPECT_EQ(answers[1]["code"], 400) << "another account's request stays";
    EXPECT_EQ(get("/me/apprequests", {{"access_token", friendToken}})["data"].size(), 2u);
}

TEST_F(SocialNetworkPathsTest, ADeferredAppLinkIsGivenOnceToItsDevice)
{
    control("/social/applinks", {{"device", "DEV"}, {"url", "brimble://challenge/12"}});
    // Asking for another device comes first, to show that it gets an empty object and does not use
    // up the link of DEV.
    EXPECT_EQ(get("/applinks/deferred", {{"device", "OTHER"}}), json::object());
    EXPECT_EQ(get("/applinks/deferred", {{"device", "DEV"}})["url"], "brimble://challenge/12");
    EXPECT_EQ(get("/applinks/deferred", {{"device", "DEV"}}), json::object());
    control("/social/applinks", {{"device", "DEV"}}, 400);
    control("/social/users", {{"facebookId", "not digits"}}, 400);
}

} // namespace
