/*
 * Checks the music-video search from the scoring of a single video up to a whole search against a
 * scripted server. The first two tests call the scorer and the ranked list directly on feed
 * entries built by entry(). The fixture tests go through the manager: search() waits for its end
 * event, then videos() drains the results in order. They cover the request that is sent, the
 * ranking of the reply, and the retries and empty endings.
 */
#include "music/youtube/YoutubeMusicSearchManager.h"

#include "music/youtube/MusicVideoSearch.h"
#include "runtime/json/JSON.h"
#include "testing/music/MusicServiceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brimble {
namespace {

// A feed entry with the given title, description, uploader and view count ("" for none).
rt::Value entry(const std::string& id, const std::string& title, const std::string& description,
    const std::string& user, const std::string& views = "100")
{
    // Mirrors the nesting the feed readers expect, with texts wrapped in "$t". The uploader is the
    // last part of the author's uri, since that is where username() reads it.
    rt::Value video = rt::Value::object({
        {"id", rt::Value::object({{"$t", "tag:videos,2008:video:" + id}})},
        {"author",
            rt::Value::array(
                {rt::Value::object({{"uri", rt::Value::object({{"$t", "https://v.example/users/" + user}})}})})},
        {"media$group",
            rt::Value::object({{"media$title", rt::Value::object({{"$t", title}})},
                {"media$description", rt::Value::object({{"$t", description}})}})},
    });
    // Empty views leave the statistics object without a count, which is how a video of unknown
    // popularity is made.
    video.set("yt$statistics", views.empty() ? rt::Value::newObject() : rt::Value::object({{"viewCount", views}}));
    return video;
}

TEST(MusicVideoScoreTest, TitleDescriptionAndUploaderScoreTheVideo)
{
    struct Case {
        const char* name;
        const char* artist;
        const char* track;
        std::string title;
        const char* description;
        const char* user;
        int score;
    };
    // Artist and track both in the title give 6; the channel, not being live and not being a cover
    // add 1 each, up to 9. The words are searched anywhere in the text, so "Alive" contains "live"
    // and "Discover" contains "cover", and each costs its point: 7. The row of 3000 letters
    // doesn't hold the literal text "(.*)*x", so it scores 0; as live syntax that pattern could
    // backtrack at great length.
    const Case cases[] = {
        {"the official video", "the night owls", "stay", "The Night Owls - Stay (Official Video)", "",
            "thenightowlsVEVO", 9},
        {"channel of another case", "The Night Owls", "Stay", "The Night Owls - Stay", "", "thenightowlsvevo", 8},
        {"artist in the title, track in the description", "The Night Owls", "Stay", "The Night Owls", "Stay tonight",
            "x", 6},
        {"nothing matches", "The Night Owls", "Stay", "Cats", "", "x", 0},
        {"Alive counts as live", "Band", "Song", "Band - Song", "Alive and well", "x", 7},
        {"Discover counts as a cover", "Band", "Song", "Band - Song", "Discover more", "x", 7},
        {"the VEVO channel", "Band", "Song", "Band - Song", "", "VEVOmusic", 9},
        {"a parenthesis left open is matched as text", "a(b(c", "Song", "a(b(c - Song", "", "x", 8},
        {"pattern syntax is matched as text", "(.*)*x", "Song", "(.*)*x Song", "", "x", 8},
        {"no runaway on a hostile name", "(.*)*x", "Song", std::string(3000, 'a'), "", "x", 0},
        {"a dollar sign", "Cash$", "Money", "Cash$ - Money", "", "Cash$VEVO", 9},
        {"the first letter of each word in either case", "dr. blue kite (Remix)", "x", "Dr. Blue Kite (Remix) x", "",
            "u", 8},
    };
    for (const auto& c : cases) {
        VideoData video(entry("id", c.title, c.description, c.user));
        EXPECT_EQ(MusicVideoSearch::score(video, c.artist, c.track), c.score) << c.name;
    }
    // Escaping comes before the case groups, so the parentheses of "(Remix)" are literal while
    // those of "(d|D)" are syntax. "Remix" follows a backslash and keeps its one case.
    EXPECT_EQ(MusicVideoSearch::prepareForRegExp("Dr. Blue Kite (Remix)"), "(d|D)r\\. (b|B)lue (k|K)ite \\(Remix\\)");
    EXPECT_EQ(
        MusicVideoSearch::queryText("The Night Owls", "Stay (Live) & Loud"), "The+Night+Owls+Stay+(Live)+%26+Loud");
}

TEST(MusicVideoScoreTest, TheListIsRankedByScoreThenViewsWithoutRepeats)
{
    YouTubeMatchList list;
    auto video
        = [](const char* id, const char* views) { return std::make_shared<VideoData>(entry(id, "", "", "", views)); };
    list.addMatch(video("a", "10"), 3);
    list.addMatch(video("b", ""), 5);
    list.addMatch(video("c", "50"), 5);
    list.addMatch(video("d", "abc"), 5);
    list.addMatch(video("e", "50"), 5);
    // The id "a" is already listed with score 3, so this entry is ignored despite its 9 and "a"
    // stays last.
    list.addMatch(video("a", "999"), 9);
    // Index 3 is "d", whose count "abc" holds no digits. It ties with "b", which has no count, and
    // the two keep the order they were added in, as do "c" and "e" with 50 each.
    EXPECT_TRUE(std::isnan(list.getAt(3)->viewCount()));
    std::vector<std::string> order;
    for (int i = 0; i < list.length(); ++i)
        order.push_back(list.getAt(i)->actualId());
    EXPECT_EQ(order, (std::vector<std::string> {"c", "e", "b", "d", "a"}));
    EXPECT_FALSE(list.getAt(5));
    EXPECT_FALSE(list.getAt(-1));
}

class MusicVideoSearchTest : public testing::MusicServiceTest {
protected:
    // Runs one search; whether "onSearchDoneEvent" came.
    bool search(const std::string& artist, const std::string& track)
    {
        // Each search gets a new manager and a count from zero, so an end event can't be carried
        // over from an earlier one.
        manager = std::make_shared<YoutubeMusicSearchManager>();
        done = 0;
        manager->addEventListener(YoutubeMusicSearchManager::ON_SEARCH_DONE, [this](rt::Event&) { ++done; });
        manager->search(artist, track);
        return pump([this] { return done > 0; });
    }
    std::vector<std::string> videos()
    {
        std::vector<std::string> ids;
        while (auto video = manager->getNextVideo())
            ids.push_back(video->actualId());
        // Asking again past the end must still give nothing.
        EXPECT_FALSE(manager->getNextVideo());
        return ids;
    }

    std::shared_ptr<YoutubeMusicSearchManager> manager;
    int done {0};
};

TEST_F(MusicVideoSearchTest, TheQueryAndTheBestVideoFirst)
{
    // The region comes from the device capabilities, so the profile has to be set before the
    // search builds its query.
    rt::Capabilities::useProfile("iPhone5");
    // The entries are deliberately not in ranked order. "official" scores 9, "live" loses the live
    // and channel points for 7, and "cover" has only the track in its title for 3. The 900 views
    // of "live" don't help it, because views only break ties.
    const std::string feed = rt::JSON::stringify(rt::Value::object({{"feed",
        rt::Value::object({{"entry",
            rt::Value::array({entry("live", "Lake Ember - Back Home (Live)", "", "fan", "900"),
                entry("official", "Lake Ember - Back Home", "", "LakeEmberVEVO", "5"),
                entry("cover", "Back Home cover", "", "someone", "1")})}})}}));
    server.script(testing::ScriptedReply("music", "/feeds/api/videos").withBody(feed));
    ASSERT_TRUE(search("Lake Ember", "Back Home"));
    auto sent = server.log(mark, "music", "/feeds/api/videos");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("q"), "Lake Ember Back Home");
    EXPECT_EQ(sent[0].field("restriction"), "US");
    EXPECT_EQ(sent[0].field("max-results"), "10");
    EXPECT_EQ(sent[0].field("safeSearch"), "none");
    EXPECT_EQ(videos(), (std::vector<std::string> {"official", "live", "cover"}));
    // The defaults fill what isn't set here: moderate and 50. The search text goes in without
    // further encoding, and a restriction that is set but empty still appears in the address.
    YouTubeVideoSearchAPICall::Query query;
    query.search = "a+b";
    query.localeRestriction = "";
    EXPECT_EQ(YouTubeVideoSearchAPICall::buildURL(query),
        server.url("music")
            + "/feeds/api/videos?v=2&alt=json&orderby=relevance&safeSearch=moderate&start-index=1&max-results=50&q=a+b"
              "&restriction=");
}

TEST_F(MusicVideoSearchTest, AFailedOrEmptySearchEndsWithoutAVideo)
{
    struct Case {
        const char* name;
        testing::ScriptedReply reply;
        size_t requests;
    };
    // A readable reply without videos is a success with an empty list and needs one request. A
    // dropped or unreadable reply is retried three times, so its script must last for four
    // requests.
    const Case cases[] = {
        {"no video of that name", testing::ScriptedReply("music", "/feeds/api/videos").withBody(R"({"feed": {}})"), 1},
        {"no feed at all", testing::ScriptedReply("music", "/feeds/api/videos").withBody(R"({"other": 1})"), 1},
        {"four I/O errors", testing::ScriptedReply("music", "/feeds/api/videos").dropped().usedTimes(4), 4},
        {"unreadable bodies", testing::ScriptedReply("music", "/feeds/api/videos").withBody("<html>").usedTimes(4), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark limits the count below to the requests of this row.
        mark = server.logMark();
        server.script(c.reply);
        ASSERT_TRUE(search("Band", "Song"));
        // Failed attempts in between must not be reported: the listener hears one end for the
        // whole search.
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(videos().empty());
        EXPECT_GE(server.log(mark, "music", "/feeds/api/videos").size(), c.requests);
        server.clearScripts("music");
    }
    EXPECT_TRUE(loggedLine("[YouTubeVideoSearchAPICall] - Entering onWebCallNotSuccessful"));
}

} // namespace
} // namespace brimble
