/*
 * Drives the uploader from publish() to its outcome event against a development server that plays
 * the social network, with scripted replies and a log of what was sent. The fixture points the
 * Graph address at that server, while two controller subclasses supply the permission answers and
 * the stored album id. A test usually scripts the replies, publishes and runs the loop until an
 * event is heard, then checks the events, the server's log and the saved album.
 */
#include "platform/FacebookScreenshotUploader.h"

#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SessionController.h"
#include "render/JpegDecoder.h"
#include "runtime/display/BitmapData.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/values/ByteArray.h"
#include "testing/core/FakeGame.h"

#include "testing/DevServer.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using testing::DevServer;
using testing::ScriptedReply;

// The player's permissions, as the session controller answers them: held, or asked and answered
// at once or later (a pending request the test completes).
class ScriptedSession : public SessionController {
public:
    enum class Ask { Accept, Refuse, Pending };
    // Accepting a request does not turn these flags on: with photo false and photoAnswer Accept,
    // hasFacebookPhotoPermissions() still answers false afterwards. An uploader that goes on has
    // therefore gone by the answer to its request, not by a second look at the flag.
    bool photo {true};
    bool publish {true};
    Ask photoAnswer {Ask::Accept};
    Ask publishAnswer {Ask::Accept};
    std::vector<std::string> asked;
    // Holds only the latest open request: when a second one is made, the first is replaced here.
    std::shared_ptr<TriggerFuture<rt::Value>> pending;

    bool hasFacebookPublishPermissions() override { return publish; }
    bool hasFacebookPhotoPermissions() override { return photo; }
    FuturePtr<rt::Value> askFacebookPublishPermissionsIfNecessary(const std::string& ref) override
    {
        asked.push_back("publish:" + ref);
        return answer(publishAnswer);
    }
    FuturePtr<rt::Value> askFacebookPhotoPermissionsIfNecessary(const std::string& ref) override
    {
        asked.push_back("photo:" + ref);
        return answer(photoAnswer);
    }

private:
    FuturePtr<rt::Value> answer(Ask how)
    {
        if (how == Ask::Accept)
            return Future<rt::Value>::completed(rt::Value::null());
        if (how == Ask::Refuse)
            return Future<rt::Value>::failed(rt::Value("CANCELLED_BY_USER"));
        pending = TriggerFuture<rt::Value>::create();
        return pending;
    }
};

class StoredAlbum : public ScreenshotController {
public:
    std::optional<std::string> album;
    // A log of saves beside the current id: saving the same id twice would not change `album` but
    // would show here.
    std::vector<std::string> saved;
    std::optional<std::string> getAccessToken() const override { return std::string("tok-secret-1"); }
    void saveAlbumId(const std::string& albumId) override
    {
        saved.push_back(albumId);
        album = albumId;
    }
    std::optional<std::string> getAlbumId() const override { return album; }
};

// The left half is yellow (red 0xEE, blue 0) and the right half blue (red 0x33, blue 0x99), so one
// colour channel is enough to tell the halves apart after the JPEG round trip.
std::shared_ptr<rt::BitmapData> screenshot(int width, int height)
{
    auto shot = rt::BitmapData::create(width, height, false, 0xFF336699);
    shot->fillRect({0, 0, double(width) / 2, double(height)}, 0xFFEEDD00);
    return shot;
}

// Its members are public since the failure table's lambdas reach them through a reference to this
// class; protected members could not be reached that way from the classes TEST_F derives.
class FacebookScreenshotUploaderTest : public ::testing::Test {
public:
    // The CA file, the Graph address and the logger's console are static settings, and the scripts
    // sit on a shared server, so they are set up for each test and put back in the destructor.
    FacebookScreenshotUploaderTest()
    {
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::GRAPH_URL = server.url("social");
        server.clearScripts("social");
    }
    ~FacebookScreenshotUploaderTest() override
    {
        for (const auto& line : printed)
            EXPECT_EQ(line.find("tok-secret-1"), std::string::npos) << "the token reached the log: " << line;
        server.clearScripts("social");
        GameConfig::GRAPH_URL = std::string(GameConfig::DEFAULT_GRAPH_URL);
        rt::URLRequestDefaults::setCAFile("");
        // The console hook captures this and writes to `printed`. This body runs before the
        // members are destroyed, so the logger is reset while they still exist.
        Logger::resetForTesting();
    }

    // The default height of 960 is above the 640 limit, so an ordinary publish goes through the
    // shrinking as well.
    std::shared_ptr<FacebookScreenshotUploader> uploader(
        std::optional<std::string> tags = std::nullopt, std::string comment = {}, int height = 960)
    {
        auto made = std::make_shared<FacebookScreenshotUploader>(screenshot(640, height), std::move(tags), comment);
        for (std::string_view type : {FacebookScreenshotUploader::PERMISSION_DENIED_ERROR_EVENT,
                 FacebookScreenshotUploader::ALBUM_CREATION_ERROR_EVENT,
                 FacebookScreenshotUploader::PICTURE_UPLOAD_ERROR_EVENT,
                 FacebookScreenshotUploader::COMMENT_UPLOAD_ERROR_EVENT,
                 FacebookScreenshotUploader::PUBLISH_SUCCESS_EVENT})
            made->addEventListener(type, [this, type] { events.emplace_back(type); });
        return made;
    }
    // Publishes and waits for the outcome; the events heard, which must then stay as they are.
    std::vector<std::string> publish(const std::shared_ptr<FacebookScreenshotUploader>& up)
    {
        events.clear();
        up->publish();
        EXPECT_TRUE(loop->runUntil([this] { return !events.empty(); }));
        // This condition is never met, so the loop goes on for the extra time given; a second
        // outcome event arriving late would then be in the returned list and break the comparison.
        loop->runUntil([] { return false; }, 100);
        return events;
    }
    void answer(const std::string& path, const std::string& body, int status = 200)
    {
        server.script(ScriptedReply("social", path).withStatus(status).withBody(body));
    }
    std::vector<std::string> partNames(const testing::LoggedRequest& request)
    {
        std::vector<std::string> names;
        rt::Value parts = rt::JSON::parse(request.json).get("parts");
        for (std::size_t i = 0; i < static_cast<std::size_t>(parts.get("length").toNumber()); ++i)
            names.push_back(parts.at(i).get("name").toString());
        return names;
    }
    // A missing part gives a default-constructed value instead of failing here, and of two parts
    // with one name the first is returned.
    rt::Value part(const testing::LoggedRequest& request, const std::string& name)
    {
        rt::Value parts = rt::JSON::parse(request.json).get("parts");
        for (std::size_t i = 0; i < static_cast<std::size_t>(parts.get("length").toNumber()); ++i) {
            if (parts.at(i).get("name").toString() == name)
                return parts.at(i);
        }
        return rt::Value();
    }
    std::size_t count(const std::string& title)
    {
        return static_cast<std::size_t>(std::count_if(
            printed.begin(), printed.end(), [&](const std::string& l) { return l.find(title) != std::string::npos; }));
    }

    DevServer& server {DevServer::shared()};
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    ScriptedSession session;
    StoredAlbum albums;
    std::vector<std::string> printed;
    std::vector<std::string> events;
};

const std::vector<std::string> SUCCESS {"PUBLISH_SUCCESS_EVENT"};

TEST_F(FacebookScreenshotUploaderTest, TheAlbumIsMadeOnceAndReusedByTheNextUpload)
{
    auto mark = server.logMark();
    answer("/me/albums", R"({"id":"alb1"})");
    answer("/alb1/photos", R"({"id":"pic1"})");
    auto first = uploader(R"([{"tag_uid":"42"}])", "Look at this");
    EXPECT_EQ(publish(first), SUCCESS);
    EXPECT_EQ(first->albumId(), "alb1");
    EXPECT_EQ(first->pictureId(), "pic1");
    EXPECT_EQ(albums.saved, (std::vector<std::string> {"alb1"}));

    auto made = server.log(mark, "social", "/me/albums");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].method, "POST");
    EXPECT_EQ(made[0].field("name"), "Brimble");
    EXPECT_EQ(made[0].field("message"), FacebookScreenshotUploader::ALBUM_DESCRIPTION());
    EXPECT_EQ(made[0].field("privacy"), R"({"value":"EVERYONE"})");
    EXPECT_EQ(made[0].field("access_token"), DevServer::masked("tok-secret-1"));
    auto photos = server.log(mark, "social", "/alb1/photos");
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(partNames(photos[0]),
        (std::vector<std::string> {"filename", "message", "access_token", "tags", "Filename", "Filedata", "Upload"}));
    rt::Value file = part(photos[0], "Filedata");
    EXPECT_EQ(file.get("filename").toString(), "picture.jpg");
    EXPECT_EQ(file.get("contentType").toString(), "application/octet-stream");
    // "Look at this" is 12 bytes long and the tags text checked on the next line is 18, so neither
    // was cut or escaped.
    EXPECT_EQ(part(photos[0], "message").get("bytes").toNumber(), 12);
    EXPECT_EQ(part(photos[0], "tags").get("bytes").toNumber(), 18);

    mark = server.logMark();
    answer("/alb1/photos", R"({"id":"pic2"})");
    EXPECT_EQ(publish(uploader()), SUCCESS);
    EXPECT_TRUE(server.log(mark, "social", "/me/albums").empty()) << "the stored album is used";
    EXPECT_EQ(server.log(mark, "social", "/alb1/photos").size(), 1u);
    EXPECT_EQ(albums.saved.size(), 1u);
}

TEST_F(FacebookScreenshotUploaderTest, TheCommentAndTheTagsAreSentOnlyWhenThereAreSome)
{
    albums.album = "alb1";
    struct Case {
        const char* name;
        std::optional<std::string> tags;
        std::string comment;
        std::vector<std::string> parts;
    };
    // A comment is a plain string, so empty means none and its part is left out. Tags are
    // optional: nullopt leaves the part out, while an empty string still sends it, with 0 bytes.
    const std::vector<Case> cases {
        {"neither", std::nullopt, "", {"filename", "access_token", "Filename", "Filedata", "Upload"}},
        {"an empty tag text is an empty field", std::string(), "hi",
            {"filename", "message", "access_token", "tags", "Filename", "Filedata", "Upload"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mark = server.logMark();
        // The id is a number here and a string in the other successful replies; both forms have to
        // count as success.
        answer("/alb1/photos", R"({"id":7})");
        EXPECT_EQ(publish(uploader(c.tags, c.comment)), SUCCESS);
        auto photos = server.log(mark, "social", "/alb1/photos");
        ASSERT_EQ(photos.size(), 1u);
        EXPECT_EQ(partNames(photos[0]), c.parts);
        if (c.tags) {
            EXPECT_EQ(part(photos[0], "tags").get("bytes").toNumber(), 0);
        }
    }
}

TEST_F(FacebookScreenshotUploaderTest, ScreenshotsTallerThan640PixelsAreShrunkWithTruncatedSizes)
{
    // The height comes first: {1077, 640, 380, 639} is a picture 640 wide and 1077 high. Its scale
    // is 640 / 1077, about 0.5942, so the width becomes 380.3 and is cut to 380, while the height
    // lands just under 640 in floating point and is cut to 639. {400, 900, 900, 400} shows that
    // width alone causes no shrinking.
    struct Case {
        int height;
        int width;
        int sentWidth;
        int sentHeight;
    };
    for (const Case c :
        {Case {640, 500, 500, 640}, Case {641, 641, 640, 640}, Case {1077, 640, 380, 639}, Case {400, 900, 900, 400}}) {
        SCOPED_TRACE(c.height);
        auto original = screenshot(c.width, c.height);
        // No shared_ptr owns this uploader, so shared_from_this() would throw on it; the test
        // calls only the encoding, not publish().
        FacebookScreenshotUploader up(original, std::nullopt);
        auto bytes = up.getScreenshotBytesArray();
        auto decoded = JpegDecoder::decode(bytes->bytes());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), c.sentWidth);
        EXPECT_EQ(decoded->height(), c.sentHeight);
        EXPECT_EQ(up.screenshot() == original, c.height <= 640) << "only a shrunk copy replaces the screenshot";
        // The smoothed copy keeps the picture: yellow on the left, blue on the right.
        EXPECT_NEAR(double((decoded->getPixel32(2, 2) >> 16) & 0xFF), 0xEE, 12);
        // Reading 3 pixels from the right edge keeps clear of the border between the halves; the
        // tolerance of 12 leaves room for JPEG loss.
        EXPECT_NEAR(double(decoded->getPixel32(c.sentWidth - 3, 2) & 0xFF), 0x99, 12);
    }
}

TEST_F(FacebookScreenshotUploaderTest, EachFailureEndsInItsOneEvent)
{
    using Ask = ScriptedSession::Ask;
    struct Case {
        const char* name;
        std::function<void(FacebookScreenshotUploaderTest&)> arrange;
        const char* event;
        const char* logged;
    };
    const std::vector<Case> cases {
        {"photo permission refused",
            [](FacebookScreenshotUploaderTest& t) {
                t.session.photo = false;
                t.session.photoAnswer = Ask::Refuse;
            },
            "PERMISSION_DENIED_ERROR_EVENT", "Player denied photo permission"},
        {"publish permission refused",
            [](FacebookScreenshotUploaderTest& t) {
                t.session.publish = false;
                t.session.publishAnswer = Ask::Refuse;
            },
            "PERMISSION_DENIED_ERROR_EVENT", "Player denied publish permission"},
        {"album answer not JSON", [](FacebookScreenshotUploaderTest& t) { t.answer("/me/albums", "<html>"); },
            "ALBUM_CREATION_ERROR_EVENT", "Wrong data sent"},
        {"album refused",
            [](FacebookScreenshotUploaderTest& t) {
                // The reply has HTTP status 200, so the refusal can be seen only in the body; the
                // 200 inside the error object is the network's own code and is not that status.
                t.answer("/me/albums", R"({"error":{"message":"no","type":"OAuthException","code":200}})");
            },
            "ALBUM_CREATION_ERROR_EVENT", "Create album failed"},
        {"album request failing", [](FacebookScreenshotUploaderTest& t) { t.answer("/me/albums", "{}", 500); },
            "ALBUM_CREATION_ERROR_EVENT", "IOErrorEvent"},
        {"photo without id",
            [](FacebookScreenshotUploaderTest& t) {
                t.albums.album = "alb9";
                t.answer("/alb9/photos", R"({"id":0})");
            },
            "PICTURE_UPLOAD_ERROR_EVENT", "Upload picture failed"},
        {"photo refused for its permission",
            [](FacebookScreenshotUploaderTest& t) {
                t.albums.album = "alb9";
                // The text contains )" after #200, which would end a plain R"( literal, hence the
                // j delimiter. Unlike code 100 in the retry test, this refusal leads to no new
                // album.
                t.answer("/alb9/photos", R"j({"error":{"message":"(#200)","type":"OAuthException","code":200}})j");
            },
            "PICTURE_UPLOAD_ERROR_EVENT", "Upload picture failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.photo = session.publish = true;
        session.photoAnswer = session.publishAnswer = ScriptedSession::Ask::Accept;
        albums.album.reset();
        albums.saved.clear();
        // Left in place, an earlier case's lines could satisfy the log check below: "Upload
        // picture failed" is expected by two cases.
        printed.clear();
        server.clearScripts("social");
        c.arrange(*this);
        auto stored = albums.album;
        EXPECT_EQ(publish(uploader()), (std::vector<std::string> {c.event}));
        EXPECT_GT(count(c.logged), 0u);
        EXPECT_EQ(albums.album, stored) << "a failure changes no stored album";
    }
}

TEST_F(FacebookScreenshotUploaderTest, ThePhotoStepTestsThePhotoPermission)
{
    albums.album = "alb1";
    struct Case {
        bool photo;
        bool publish;
        std::vector<std::string> asked;
    };
    // Only the permission that is missing may be asked for. If the photo step tested the publish
    // permission instead, it would ask for photos in the first case and fail to ask in the second.
    for (const Case& c : {Case {true, false, {"publish:screenshot upload"}},
             Case {false, true, {"photo:screenshot upload"}}, Case {true, true, {}}}) {
        SCOPED_TRACE(std::to_string(c.photo) + std::to_string(c.publish));
        session.asked.clear();
        session.photo = c.photo;
        session.publish = c.publish;
        game.calls.clear();
        answer("/alb1/photos", R"({"id":"p"})");
        EXPECT_EQ(publish(uploader()), SUCCESS);
        EXPECT_EQ(session.asked, c.asked);
        EXPECT_EQ(game.calls.empty(), c.asked.empty()) << "no request, no loading screen";
    }
}

TEST_F(FacebookScreenshotUploaderTest, TheLoadingScreenGoesBeforeTheNextStepShowsItsOwn)
{
    albums.album = "alb1";
    session.photo = session.publish = false;
    session.photoAnswer = ScriptedSession::Ask::Pending;
    session.publishAnswer = ScriptedSession::Ask::Pending;
    auto up = uploader();
    up->publish();
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showLoadingScreen"}));
    // Completing this request makes the uploader ask for the next one, which overwrites
    // session.pending, so the first is held in its own pointer.
    auto photoAnswer = session.pending;
    photoAnswer->complete(rt::Value::null());
    // The loop is not run in between, so complete() has to carry out the next step before it
    // returns. The first screen must be removed before the second is shown; in the opposite order
    // the removal would take down the new one.
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showLoadingScreen", "removeLoadingScreen", "showLoadingScreen"}))
        << "the publish request's loading screen stays up";
    answer("/alb1/photos", R"({"id":"p"})");
    session.pending->complete(rt::Value::null());
    EXPECT_EQ(game.calls.back(), "removeLoadingScreen");
    EXPECT_TRUE(loop->runUntil([this] { return !events.empty(); }));
    EXPECT_EQ(events, SUCCESS);
}

TEST_F(FacebookScreenshotUploaderTest, APhotoRefusedForAnUnknownAlbumGoesOnceToANewAlbum)
{
    const std::string unknown = R"j({"error":{"message":"(#100) Invalid album","type":"OAuthException","code":100}})j";
    struct Case {
        const char* name;
        int retryStatus;
        std::string retryBody;
        std::vector<std::string> outcome;
    };
    for (const Case& c : {Case {"the retry is taken", 200, R"({"id":"p2"})", SUCCESS},
             Case {"the retry is refused too", 400, unknown, {"PICTURE_UPLOAD_ERROR_EVENT"}}}) {
        SCOPED_TRACE(c.name);
        albums.album = "gone";
        albums.saved.clear();
        auto mark = server.logMark();
        answer("/gone/photos", unknown, 400);
        answer("/me/albums", R"({"id":"alb2"})");
        answer("/alb2/photos", c.retryBody, c.retryStatus);
        EXPECT_EQ(publish(uploader()), c.outcome);
        EXPECT_EQ(server.log(mark, "social", "/me/albums").size(), 1u);
        // In the second case alb2 is refused with the same error as the first album; a count of 1
        // shows that the retry is not repeated.
        EXPECT_EQ(server.log(mark, "social", "/alb2/photos").size(), 1u);
        // The new id is saved in both cases, even when the photo posted to alb2 is refused.
        EXPECT_EQ(albums.saved, (std::vector<std::string> {"alb2"}));
    }
}

TEST_F(FacebookScreenshotUploaderTest, AStoredAlbumIdCannotLeadThePhotoElsewhere)
{
    // Encoded, the id stays one path segment: no query, no other path.
    albums.album = "x/y?z=1";
    auto mark = server.logMark();
    answer("/x/y?z=1/photos", R"({"id":"p"})");
    EXPECT_EQ(publish(uploader()), SUCCESS);
    auto sent = server.log(mark, "social");
    ASSERT_EQ(sent.size(), 1u);
    // The logged path is decoded. Sent raw, the question mark would have begun the query, giving
    // the path /x/y and the query z=1/photos.
    EXPECT_EQ(sent[0].path, "/x/y?z=1/photos");
    EXPECT_TRUE(sent[0].query.empty());
}

} // namespace
} // namespace brimble
