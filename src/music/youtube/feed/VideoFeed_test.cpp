/*
 * Checks the feed records against one sample reply, then the replies that hold no entries, then
 * the date reader in several time zones. The sample mixes the shapes a feed may use: texts wrapped
 * in "$t" or bare, numbers as strings or as JSON numbers, and entries that lack most members.
 * Changing it shifts the expected values in the first test, which walks it from start to end with
 * one cursor.
 */
#include "music/youtube/feed/VideoFeed.h"

#include "music/json/JSONParseError.h"
#include "music/youtube/feed/DateUtil.h"
#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brimble {
namespace {

// The first entry is complete; the second has an id without a colon and empty statistics; the
// third has nothing but an id. Those two exercise the fallbacks.
const char* const FEED = R"({"feed": {
  "id": {"$t": "tag:videos,2008:videos"}, "title": {"$t": "Videos"}, "logo": {"$t": "https://v.example/logo.gif"},
  "updated": {"$t": "2013-05-01T12:30:00.000Z"},
  "openSearch$totalResults": {"$t": "42"}, "openSearch$startIndex": {"$t": "1"}, "openSearch$itemsPerPage": {"$t": "0x10"},
  "generator": {"$t": "Video data API", "version": "2.1", "uri": "https://v.example"},
  "author": [{"name": {"$t": "Videos"}, "uri": {"$t": "https://v.example"}}],
  "entry": [
    {"id": {"$t": "tag:site,2008:video:Xy12"}, "title": {"$t": "First"}, "content": {"$t": "c"},
     "author": [{"name": {"$t": "Band"}, "uri": {"$t": "https://v.example/users/SomeChannel"}}],
     "category": [
       {"scheme": "http://schemas.example/2007/keywords.cat", "term": "rock"},
       {"scheme": "http://schemas.example/2007/categories.cat", "term": "Music", "label": "Music", "$t": ""},
       {"scheme": "http://schemas.example/g/2005#kind", "term": "http://a#b#video"},
       {"scheme": "http://s.example/a#b#c", "term": "x"}],
     "link": [{"rel": "http://schemas.example#video.related", "type": "application/atom+xml", "href": "https://v.example/r"}],
     "media$group": {
       "media$title": {"$t": "First title"}, "media$description": {"$t": "About"},
       "media$keywords": {"$t": "rock, pop, live music"}, "yt$duration": {"seconds": "215"},
       "media$player": [{"url": "https://v.example/watch?v=Xy12"}],
       "media$content": [
         {"url": "https://v.example/v/Xy12", "type": "application/x-shockwave-flash", "isDefault": "true", "yt$format": 5, "duration": 215},
         {"url": "rtsp://v.example/1.3gp", "type": "video/3gpp", "yt$format": 1},
         {"url": "rtsp://v.example/6.3gp", "type": "video/3gpp", "yt$format": 6}],
       "media$thumbnail": [{"url": "https://v.example/0.jpg", "height": 360, "width": 480, "time": "00:01:47.500"}]},
     "gd$rating": {"average": 4.6, "max": 5, "min": 1, "numRaters": 812},
     "gd$comments": {"gd$feedLink": {"href": "https://v.example/comments", "countHint": 12}},
     "yt$statistics": {"viewCount": "1200"},
     "published": {"$t": "2013/05/01T12:30:00.000Z"}},
    {"id": {"$t": "NoColon"}, "yt$statistics": {}},
    {"id": {"$t": "a:b"}}]}})";

TEST(VideoFeedTest, RecordsReadTheTreeAsTheFeedConventionsSay)
{
    VideoFeed feed(FEED);
    EXPECT_EQ(feed.count(), 3);
    EXPECT_EQ(feed.title(), "Videos");
    EXPECT_EQ(feed.totalResults(), 42);
    // The sample says "0x10", so the integer reader has to accept hexadecimal text.
    EXPECT_EQ(feed.itemsPerPage(), 16);
    EXPECT_EQ(*feed.generator()->version(), "2.1");
    EXPECT_EQ(feed.authors()->first()->name(), "Videos");

    auto video = feed.first();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->actualId(), "Xy12");
    // The user name is the last part of the author's address, not the "name" member, which is
    // "Band".
    EXPECT_EQ(video->authors()->first()->username(), "SomeChannel");
    EXPECT_EQ(video->media()->title(), "First title");
    EXPECT_EQ(video->media()->description(), "About");
    EXPECT_EQ(video->media()->keywords(), (std::vector<std::string> {"rock", "pop", "live music"}));
    EXPECT_EQ(video->duration(), 215);
    EXPECT_EQ(video->viewCount(), 1200);
    EXPECT_EQ(video->commentCount(), 12);
    EXPECT_EQ(*video->commentFeedUri(), "https://v.example/comments");
    // The sample's average is 4.6; the fraction is dropped, not rounded.
    EXPECT_EQ(video->rating()->average(), 4);
    EXPECT_EQ(video->swfUrl(), "https://v.example/v/Xy12");
    // The sample lists a format 1 form with the same type first, so this fails if the format is
    // ignored.
    EXPECT_EQ(video->mobileUrl(), "rtsp://v.example/6.3gp");
    EXPECT_EQ(video->media()->mediaPlayerUri(), "https://v.example/watch?v=Xy12");
    EXPECT_TRUE(video->media()->contents()->first()->isDefault());
    EXPECT_EQ(video->media()->thumbnails()->first()->width(), 480);
    EXPECT_EQ(video->links()->first()->rel(), "video.related");
    // This stamp is written with "/" and the feed's own with "-"; both forms must be read.
    EXPECT_EQ(*video->published(), 1367411400000.0);

    auto categories = video->categories();
    std::vector<std::string> schemes;
    for (auto c = categories->first(); c; c = categories->next())
        schemes.push_back(c->scheme());
    // The four cases in turn: two file names without ".cat", the part after "#", and the part
    // after the first of two "#", which keeps "b#c" whole.
    EXPECT_EQ(schemes, (std::vector<std::string> {"keywords", "categories", "kind", "b#c"}));
    EXPECT_EQ(categories->getAt(2)->term(), "video");
    // The "$t" here is present but empty, so the text falls back to the label.
    EXPECT_EQ(categories->getAt(1)->text(), "Music");
    // The keyword walks leave the cursor where it was.
    categories->first();
    EXPECT_EQ(categories->keywords(), std::vector<std::string> {"rock"});
    EXPECT_EQ(categories->categorywords(), std::vector<std::string> {"Music"});
    // first() put the cursor at 0 and both walks restored it, so next() hands out record 1. Had a
    // walk left it at the end, this would be null.
    EXPECT_EQ(categories->next()->scheme(), "categories");

    auto second = feed.next();
    EXPECT_EQ(second->actualId(), "NoColon");
    // Statistics are there but hold no count, hence NaN; the third entry has no statistics at all
    // and gives 0.
    EXPECT_TRUE(std::isnan(second->viewCount()));
    EXPECT_EQ(second->commentCount(), 0);
    EXPECT_FALSE(second->commentFeedUri());
    EXPECT_FALSE(second->rating());
    // The entry has no media group, yet media() can be dereferenced because it wraps an empty
    // object.
    EXPECT_EQ(second->media()->title(), "");
    EXPECT_TRUE(second->media()->keywords().empty());
    EXPECT_FALSE(second->authors()->first());
    EXPECT_EQ(feed.next()->viewCount(), 0);
    // The cursor is not clamped.
    EXPECT_FALSE(feed.next());
    // The three entries sit at 0 to 2; the cursor is now at 4. The first step back reaches 3,
    // still outside, and the second reaches entry 2, whose id "a:b" shortens to "b".
    EXPECT_FALSE(feed.next());
    EXPECT_FALSE(feed.previous());
    EXPECT_EQ(feed.previous()->actualId(), "b");
    EXPECT_FALSE(feed.getAt(-1));
    EXPECT_EQ(feed.last()->actualId(), "b");
}

// Input that is JSON but lacks an entry array counts as an empty feed; input that isn't JSON
// throws from the constructor.
TEST(VideoFeedTest, AFeedWithoutEntriesOrWithoutAFeed)
{
    // In turn: no entries, entries that are an object instead of an array, no "feed" member, and a
    // root that is an array.
    for (const char* text : {R"({"feed": {}})", R"({"feed": {"entry": {}}})", R"({"other": 1})", "[]"}) {
        VideoFeed feed(text);
        EXPECT_EQ(feed.count(), 0) << text;
        EXPECT_FALSE(feed.first()) << text;
        EXPECT_FALSE(feed.getAt(0)) << text;
    }
    EXPECT_THROW(VideoFeed("<html>"), JSONParseError);
}

TEST(DateUtilTest, GoogleStampsNameAnInstantInUTC)
{
    testing::ScopedTimeZone timeZone("UTC");
    struct Case {
        const char* stamp;
        std::optional<double> ms;
    };
    // The third stamp sits inside other text and uses dots, a lower-case "z" and 250 ms. The last
    // three must fail: mixed separators, month 13, and a stamp without "T", milliseconds and "Z".
    const Case cases[] = {
        {"2013-05-01T12:30:00.000Z", 1367411400000.0},
        {"2013/05/01T12:30:00.000Z", 1367411400000.0},
        {"at 2013.05.01T12:30:00.250z or so", 1367411400250.0},
        {"2013-05-01T00:00:00.000Z", 1367366400000.0},
        {"2013-05/01T12:30:00.000Z", std::nullopt},
        {"2013-13-01T12:30:00.000Z", std::nullopt},
        {"2013-05-01 12:30:00", std::nullopt},
    };
    // The expected instants stay the same in all zones, one behind UTC and one ahead of it, which
    // shows that the local detour cancels out.
    for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Tokyo"}) {
        timeZone.set(zone);
        for (const auto& c : cases)
            EXPECT_EQ(DateUtil::fromGoogleFormat(c.stamp), c.ms) << zone << " " << c.stamp;
    }
}

} // namespace
} // namespace brimble
