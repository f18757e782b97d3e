/*
 * Tests the search from URL building and reply parsing up to the dispatched event. The plain tests
 * call the classes directly, while the fixture tests run a manager against scripted server replies
 * and pump until a result arrives or the call has ended. The search helper starts each run with a
 * new manager and cleared counters, and the log mark limits which requests are counted.
 */
#include "music/spotify/SpotifySearchManager.h"

#include "testing/music/MusicServiceTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Only the values are encoded; the colon after each prefix stays as it is. An accented letter is
// escaped per UTF-8 byte, so "é" becomes %C3%A9, and "&" must become %26 or it would end the q
// parameter. Apostrophes and parentheses pass through unchanged.
TEST(SpotifyUrlTest, TitleAndArtistAreEncodedAfterTheirPrefixes)
{
    struct Case {
        const char* artist;
        const char* track;
        const char* query;
    };
    const Case cases[] = {
        {"C", "A B", "?q=track:A%20B%20artist:C"},
        {"C", "", "?q=artist:C"},
        {"", "A", "?q=track:A"},
        {"", "", "?q="},
        {"Zoé", "", "?q=artist:Zo%C3%A9"},
        {"Guns 'n' (Roses)", "", "?q=artist:Guns%20'n'%20(Roses)"},
        {"", "Rock & Roll", "?q=track:Rock%20%26%20Roll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpotifySearchManager::searchUrl(c.artist, c.track),
            "https://ws.spotify.com/search/1/track.json" + std::string(c.query))
            << c.artist << "/" << c.track;
}

// The second link is refused at its first "/", yet it still counts as an entry, so the positions
// of the others do not shift. The third shows a link wrapped in an object with "$t".
TEST(SpotifyTrackTest, OnlyAStreamingLinkIsHandedOut)
{
    SpotifySearchResult result(R"({"tracks": [{"href": "spotify:track:4uLU6h"}, {"href": "spotify:track:x/../y?z"},
        {"href": {"$t": "spotify:track:B2"}}]})");
    EXPECT_EQ(result.count(), 3);
    EXPECT_EQ(result.getResultAt(0)->spotifyURL(), "spotify:track:4uLU6h");
    EXPECT_EQ(result.getResultAt(1)->spotifyURL(), "");
    EXPECT_EQ(result.getResultAt(2)->spotifyURL(), "spotify:track:B2");
    // With three entries, 3 is the first position past the end.
    EXPECT_FALSE(result.getResultAt(3));
    EXPECT_FALSE(result.getResultAt(-1));
    // Covers a missing list, a null one, one of the wrong type, and replies whose top level is no
    // object.
    for (const char* none : {R"({})", R"({"tracks": null})", R"({"tracks": {"href": "x"}})", "[]", "null"})
        EXPECT_EQ(SpotifySearchResult(none).count(), 0) << none;
}

class SpotifySearchTest : public testing::MusicServiceTest {
protected:
    // The manager dispatches results only on Android and iOS, so the fixture needs a phone profile
    // for the searches to be seen at all.
    SpotifySearchTest() { rt::Capabilities::useProfile("iPhone5"); }

    // One search; the results it dispatched, or none.
    std::shared_ptr<SpotifySearchResult> search(const std::string& artist, const std::string& track)
    {
        // A new manager per search keeps its queue at one call, so front() is the call of the
        // latest search.
        manager = std::make_shared<SpotifySearchManager>();
        done.reset();
        dispatched = 0;
        manager->addEventListener(SpotifySearchDoneEvent::ON_SEARCH_DONE, [this](rt::Event& e) {
            ++dispatched;
            done = dynamic_cast<SpotifySearchDoneEvent&>(e).results;
        });
        manager->searchSpotifyTrack(artist, track);
        // The wait ends at the first dispatched result; if none comes, the helper returns null,
        // which the callers assert against.
        pump([this] { return done != nullptr; });
        return done;
    }

    std::shared_ptr<SpotifySearchManager> manager;
    std::shared_ptr<SpotifySearchResult> done;
    int dispatched {0};
};

TEST_F(SpotifySearchTest, ARepliedListOfTracksOrNone)
{
    server.script(testing::ScriptedReply("music", "/search/1/track.json")
                      .withBody(R"({"tracks": [{"href": "spotify:track:A1"}, {"href": "spotify:track:B2"}]})"));
    auto found = search("Band", "Tune");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->count(), 2);
    EXPECT_EQ(found->getResultAt(0)->spotifyURL(), "spotify:track:A1");
    auto sent = server.log(mark, "music", "/search/1/track.json");
    ASSERT_EQ(sent.size(), 1u);
    // The log gives the q field decoded, so the %20 between the two terms reads as a space.
    EXPECT_EQ(sent[0].field("q"), "track:Tune artist:Band");
    // Nothing in the catalogue of that name: an empty list.
    found = search("Nobody", "Nothing");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->count(), 0);
}

// Each case fails in a different place: in the transport, by HTTP status, or while the body is
// parsed. All three must end the same way, with one event that carries an empty result.
TEST_F(SpotifySearchTest, FailedAttemptsAreRetriedThreeTimesThenEndEmpty)
{
    struct Case {
        const char* name;
        testing::ScriptedReply reply;
    };
    const Case cases[] = {
        {"I/O errors", testing::ScriptedReply("music", "/search/1/track.json").dropped()},
        {"an HTML 500",
            testing::ScriptedReply("music", "/search/1/track.json").withStatus(500).withBody("<html>down</html>")},
        {"an unreadable body",
            testing::ScriptedReply("music", "/search/1/track.json")
                .withHeader("Content-Type", "text/html")
                .withBody("<html>fine</html>")},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        mark = server.logMark();
        // Four replies are needed because the first request is followed by three retries.
        server.script(c.reply.usedTimes(4));
        auto found = search("Band", "Tune");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->count(), 0);
        EXPECT_EQ(dispatched, 1);
        // A dropped kept connection may be sent once more by the transport itself.
        EXPECT_GE(server.log(mark, "music", "/search/1/track.json").size(), 4u);
        // The counter holds retries, not requests: it goes from 0 to 3 over four requests.
        EXPECT_EQ(manager->apiCallQueue().front()->numAttempts(), 3u);
        // Drops what is left of this case's script so that it cannot answer the next case.
        server.clearScripts("music");
    }
    // A success on the third retry still completes.
    mark = server.logMark();
    // Three failures raise the counter to 3, and the fourth request succeeds before another
    // failure could end the call.
    server.script(testing::ScriptedReply("music", "/search/1/track.json").dropped().usedTimes(3));
    server.script(testing::ScriptedReply("music", "/search/1/track.json")
                      .withBody(R"({"tracks": [{"href": "spotify:track:C3"}]})"));
    auto found = search("Band", "Tune");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->count(), 1);
    EXPECT_EQ(server.log(mark, "music", "/search/1/track.json").size(), 4u);
}

TEST_F(SpotifySearchTest, ACancelledSearchOrADesktopDispatchesNothing)
{
    // The cancelled pass runs first, still on the phone profile, so only the cancelling can
    // silence it. The second pass switches to the desktop and leaves the listener in place.
    for (bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "on the desktop");
        if (!cancelled)
            rt::Capabilities::useProfile("Desktop");
        // The delay keeps the reply away until cancelAPICalls has run.
        server.script(
            testing::ScriptedReply("music", "/search/1/track.json").withDelay(200).withBody(R"({"tracks": []})"));
        manager = std::make_shared<SpotifySearchManager>();
        dispatched = 0;
        manager->addEventListener(SpotifySearchDoneEvent::ON_SEARCH_DONE, [this](rt::Event&) { ++dispatched; });
        manager->searchSpotifyTrack("Band", "Tune");
        if (cancelled)
            manager->cancelAPICalls();
        auto call = manager->apiCallQueue().front();
        // Waiting for the call itself shows that the request ran to its end in both passes, so the
        // zero below does not just mean that it was too early.
        EXPECT_TRUE(pump([&] { return call->callFinished(); }));
        EXPECT_EQ(dispatched, 0);
    }
}

} // namespace
} // namespace brimble
