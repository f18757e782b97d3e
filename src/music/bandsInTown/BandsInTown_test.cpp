/*
 * Checks the concert lookup at two levels: the record types are fed parsed JSON directly, and
 * whole lookups run against a local game server. The server tests share a fixture that connects a
 * ServerCallManager to that server, plans concerts or scripted replies there, starts a lookup and
 * pumps until its call finishes. The planned concerts live in the server and not in the fixture,
 * so they are reset both before and after each test.
 */
#include "music/bandsInTown/BandsInTownInterface.h"

#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "runtime/json/JSON.h"
#include "testing/GameServerPlayer.h"
#include "testing/ScopedTimeZone.h"
#include "testing/core/FakeGame.h"
#include "testing/music/MusicServiceTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Text fields accept values of several kinds: the number 42 reads as "42", true as "true", and an
// object gives the text under its "$t" key. An object without that key reads as empty, like null
// or a missing field.
TEST(BandsInTownRecordsTest, FieldsReadAsTextAndArtistsAsACursor)
{
    rt::Value event = rt::JSON::parse(R"({
        "title": "Show", "id": 42, "ticket_status": null, "description": {"$t": "Venue"}, "ticket_type": true,
        "facebook_rsvp_url": {"other": 1}, "datetime": "no date here",
        "artists": [{"name": "First"}, {"name": "Second"}]})");
    BandsInTownEventData data(event);
    EXPECT_EQ(data.title(), "Show");
    EXPECT_EQ(data.id(), "42");
    EXPECT_EQ(data.ticketStatus(), "");
    EXPECT_EQ(data.description(), "Venue");
    EXPECT_EQ(data.ticketType(), "true");
    EXPECT_EQ(data.facebook_RSVP_URL(), "");
    EXPECT_EQ(data.ticketURL(), "");
    // A text without a date stays as it is, format or not.
    EXPECT_EQ(data.getDatetime("MMMM dd"), "no date here");
    EXPECT_EQ(data.venue()->name(), "");

    // The artists are walked with next(), which gives nothing once the second has been handed out.
    // last() and first() still answer after that, and an index of -1 gives nothing instead of
    // counting from the end.
    auto artists = data.artists();
    EXPECT_EQ(artists->count(), 2);
    EXPECT_EQ(artists->next()->name(), "First");
    EXPECT_EQ(artists->next()->name(), "Second");
    EXPECT_FALSE(artists->next());
    EXPECT_EQ(artists->last()->name(), "Second");
    EXPECT_EQ(artists->first()->name(), "First");
    EXPECT_FALSE(artists->getAt(-1));
    // Artists that are no array give an empty list, not a null one, so the count can be asked
    // without a check.
    EXPECT_EQ(BandsInTownEventData(rt::JSON::parse(R"({"artists": "x"})")).artists()->count(), 0);

    BandsInTownSearchResults empty;
    EXPECT_EQ(empty.count(), 0);
    EXPECT_FALSE(empty.getResultAt(0));
    // A single event object, not wrapped in an array, counts as a set of one.
    BandsInTownSearchResults one(event);
    EXPECT_EQ(one.count(), 1);
    EXPECT_FALSE(one.getResultAt(-1));
    EXPECT_EQ(one.getResultAt(0)->title(), "Show");
}

// The lookups against the local game server, in a fixed time zone.
class BandsInTownTest : public testing::MusicServiceTest {
protected:
    BandsInTownTest()
    {
        // The manager has to exist before the next call, which dereferences it.
        game.serverCalls = std::make_shared<ServerCallManager>();
        testing::useLocalGameServer(server, configured, *game.serverCalls);
        server.control("POST", "/music/concerts", R"({"reset": true})");
        // The mark is taken after the reset and later handed to the log query, so that a test
        // looks at its own requests.
        mark = server.logMark();
    }
    ~BandsInTownTest() override
    {
        // Waits for the calls still in flight, so that none of them is running when the server is
        // left and the members are destroyed.
        pump([] { return ServerCall::CURRENT_CALLS().empty(); });
        testing::leaveLocalGameServer(server);
        server.control("POST", "/music/concerts", R"({"reset": true})");
    }

    // Plans a concert at the server. The artist is pasted into the JSON unescaped, so it must hold
    // no quote or backslash; the event is the text of a JSON object with the fields that the test
    // wants to set.
    void concert(const std::string& artist, const std::string& event = "{}")
    {
        server.control("POST", "/music/concerts", R"({"artist": ")" + artist + R"(", "event": )" + event + "}");
    }
    // Starts a lookup and waits for its reply; the artists of every "callOver", in order.
    std::vector<std::string> lookUp(const std::vector<std::string>& artists)
    {
        std::vector<std::string> over;
        // The listener writes to a local variable by reference, so it has to be removed before
        // this function returns.
        auto id = lookup->addEventListener(BandsInTownEvent::CALL_OVER,
            [&over](rt::Event& e) { over.push_back(dynamic_cast<BandsInTownEvent&>(e).artist); });
        lookup->findEvent(artists);
        // The newest call is the last in the queue, so this waits for the lookup started just
        // above and not for an earlier one.
        EXPECT_TRUE(pump([&] { return lookup->apiCallQueue().back()->callFinished(); }));
        lookup->removeEventListener(BandsInTownEvent::CALL_OVER, id);
        return over;
    }

    testing::ScopedTimeZone zone {"America/Los_Angeles"};
    std::shared_ptr<TriggerFuture<rt::Value>> configured {std::make_shared<TriggerFuture<rt::Value>>()};
    testing::FakeGame game;
    std::shared_ptr<BandsInTownInterface> lookup {std::make_shared<BandsInTownInterface>()};
};

TEST_F(BandsInTownTest, OneRequestPerLookupAndOneCallOverPerArtistFound)
{
    concert("Alpha");
    // Before any lookup there is already a set to ask, with nothing in it.
    EXPECT_TRUE(lookup->getResultsForArtist("Alpha")->count() == 0);
    auto over = lookUp({"Alpha", "Beta", "Gamma"});
    auto sent = server.log(mark, "game", "/music/bandsintown/");
    // Three artists make one request, with the names sent as one JSON array.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("artists"), R"(["Alpha","Beta","Gamma"])");
    EXPECT_EQ(over, std::vector<std::string> {"Alpha"});
    EXPECT_EQ(lookup->getResultsForArtist("Beta")->count(), 0);
    EXPECT_EQ(lookup->getResultsForArtist("Nobody asked")->count(), 0);
    auto found = lookup->getResultsForArtist("Alpha");
    ASSERT_EQ(found->count(), 1);
    auto event = found->getResultAt(0);
    EXPECT_EQ(event->title(), "Alpha @ The Old Hall in Paris, France");
    EXPECT_EQ(event->description(), "An evening with Alpha");
    EXPECT_EQ(event->venue()->region(), "");
    EXPECT_EQ(event->venue()->city(), "Paris");
    EXPECT_EQ(event->artists()->first()->name(), "Alpha");
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the address open.
    EXPECT_EQ(event->ticketURL().rfind("https://", 0), 0u);
    // A reply spelled otherwise than asked is dispatched under its own spelling only; the older
    // finished lookup of a name answers for it.
    concert("beta");
    concert("Gamma");
    over = lookUp({"Beta", "Gamma"});
    EXPECT_EQ(over, std::vector<std::string> {"Gamma"});
    // The first lookup also asked for Gamma and found nothing. Its empty set still answers,
    // although the second lookup has just found a concert.
    EXPECT_EQ(lookup->getResultsForArtist("Gamma")->count(), 0);
    EXPECT_EQ(lookup->apiCallQueue().size(), 2u);
}

TEST_F(BandsInTownTest, DatesAreTheLocalComponentsInEnglish)
{
    struct Case {
        const char* datetime;
        const char* format;
        const char* expected;
    };
    // Hour 24 and second 60 are held at 23 and 59, so 24:00:60 prints as 23:00:59. Minute 60 is
    // carried instead: 23:60 on December 31 becomes 00:00 on January 1 of the next year.
    const Case cases[] = {
        {"2014-07-04T20:00:00", "MMMM dd, h:mm a", "July 04, 8:00 PM"},
        {"2014-07-04T24:00:60", "MMMM dd HH:mm:ss", "July 04 23:00:59"},
        {"2014-12-31T23:60:00", "yyyy-MM-dd HH:mm", "2015-01-01 00:00"},
        {"2014-07-04T20:00:00", "", "2014-07-04T20:00:00"},
        {"soon", "MMMM dd", "soon"},
    };
    for (const auto& c : cases) {
        concert("Alpha", std::string(R"({"datetime": ")") + c.datetime + R"(", "on_sale_datetime": null})");
        // Each case needs a lookup of its own: the oldest finished call for Alpha answers, so a
        // shared one would return the first case's event every time.
        lookup = std::make_shared<BandsInTownInterface>();
        lookUp({"Alpha"});
        auto event = lookup->getResultsForArtist("Alpha")->getResultAt(0);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->getDatetime(std::string(c.format)), c.expected) << c.datetime;
        EXPECT_EQ(event->getDatetime(), c.datetime);
        EXPECT_EQ(event->getOnSaleDateTime("MMMM"), "");
    }
}

TEST_F(BandsInTownTest, UnreadableRepliesFinishEmptyAndTransportFailuresNever)
{
    struct Case {
        const char* name;
        int status;
        const char* body;
        std::vector<const char*> logged;
        bool finishes;
    };
    // A body that is no JSON logs two lines, while the valid JSON false logs just the second of
    // them. The text of an "error" member is appended to the message without a space, hence
    // "receivedx".
    const Case cases[] = {
        {"no JSON", 200, "<html>", {"Wrong data sent", "Wrong Data Received"}, true},
        {"false", 200, "false", {"Wrong Data Received"}, true},
        {"an error", 200, R"({"error": "x"})", {"Unexpected data receivedx"}, true},
        {"neither data nor error", 200, R"({"other": 1})", {"Unexpected data received"}, true},
        {"data that is no object", 200, R"({"data": [1]})", {"Unexpected data received"}, true},
        {"an HTML 500", 500, "<html><body>down</body></html>", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines of the case before would otherwise satisfy the checks at the end of this one.
        logged.clear();
        server.script(
            testing::ScriptedReply("game", "/music/bandsintown/").withStatus(c.status).withBody(c.body).usedTimes(3));
        lookup = std::make_shared<BandsInTownInterface>();
        int over = 0;
        lookup->addEventListener(BandsInTownEvent::CALL_OVER, [&over](rt::Event&) { ++over; });
        lookup->findEvent({"Alpha"});
        auto call = lookup->apiCallQueue().back();
        // A transport failure leaves the call unfinished, so waiting for the finish alone would
        // not end in that case; the wait also stops once no server call is left.
        pump([&] { return call->callFinished() || ServerCall::CURRENT_CALLS().empty(); });
        EXPECT_EQ(call->callFinished(), c.finishes);
        EXPECT_EQ(over, 0);
        EXPECT_EQ(lookup->getResultsForArtist("Alpha")->count(), 0);
        for (const char* line : c.logged)
            EXPECT_TRUE(loggedLine(std::string("BandsInTown data - ") + line)) << line;
        // A script may be used three times, so what is left of it is removed before the next case
        // plans its own reply.
        server.clearScripts("game");
    }
}

TEST_F(BandsInTownTest, ArtistsThatAreNoTextsAreRefused)
{
    std::string reply;
    // Goes to the call manager directly, since findEvent takes strings and could not carry the
    // number 3. The refusal arrives as an ordinary reply with an "error" member.
    game.serverCalls->getBandsInTownInfo(
        rt::Value::array({"Alpha", 3}), [&](const rt::Value& data) { reply = data.toString(); });
    ASSERT_TRUE(pump([&] { return !reply.empty(); }));
    EXPECT_EQ(rt::JSON::parse(reply).get("error").toString(), "GENERIC_ERROR");
}

} // namespace
} // namespace brimble
