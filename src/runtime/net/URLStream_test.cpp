/*
 * Runs URLStream and URLLoader over real sockets against a local scripted HTTPS server and checks
 * which events they report, in what order and with what bytes. A typical test scripts replies,
 * attaches listeners, calls load(), pumps the loop until an end event and then compares the
 * record, often with the server's own log. Listeners go on before the pumping, because load()
 * itself delivers nothing. Real waiting and the loop clock are separate: pumping lets sockets
 * progress, while timers move when a test advances the clock. The server's scripts, the request
 * defaults and the trace sink outlive a single stream, so they have to be put back between tests.
 */
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/net/CurlDriver.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/net/URLRequestMethod.h"
#include "runtime/net/URLStream.h"
#include "runtime/net/URLVariables.h"
#include "runtime/values/Text.h"

#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace rt;
using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;

// Records what a stream (or loader) reports, reading the body as text as it arrives, the way
// the platform requests read it.
struct Recorder {
    // Successive progress events are folded into one entry, so a body arriving in one piece or in
    // ten gives the same list, and tests can compare it exactly.
    std::vector<std::string> events;
    std::string text;
    int status {0};
    int errorID {0};
    // Counts the progress events one by one, unlike the folded entry in events, for tests that
    // care how many pieces came.
    int progressEvents {0};
    // Not reset when the stream loads again: a recorder left attached compares the next load's
    // first count with the last one of the load before.
    double lastLoaded {0};
    bool finished {false};

    // The listeners keep a plain pointer to this recorder, so it must stay at the same address,
    // and alive, for as long as the stream can still report. Attaching a second recorder to a
    // stream does not detach the first; both then hear the events. With readText false the body is
    // left unread in the stream.
    void attach(const std::shared_ptr<URLStream>& stream, bool readText = true)
    {
        // The stream owns its listeners, so a listener holding a shared_ptr to the stream would
        // form a cycle and keep it alive for good.
        std::weak_ptr<URLStream> weak = stream;
        stream->addEventListener(Event::OPEN, [this] { events.emplace_back("open"); });
        stream->addEventListener(HTTPStatusEvent::HTTP_STATUS, [this](HTTPStatusEvent& e) {
            status = e.status();
            events.push_back("httpStatus " + std::to_string(e.status()));
        });
        stream->addEventListener(ProgressEvent::PROGRESS, [this, weak, readText](ProgressEvent& e) {
            if (events.empty() || events.back() != "progress")
                events.emplace_back("progress");
            ++progressEvents;
            EXPECT_GE(e.bytesLoaded(), lastLoaded);
            lastLoaded = e.bytesLoaded();
            // Drains whatever has arrived so far. A character cut at the end of a piece is missing
            // from this read and comes out with the next one, so text is whole only once the
            // transfer has ended.
            if (auto s = weak.lock(); s && readText)
                text += s->readUTFBytes(s->bytesAvailable());
        });
        stream->addEventListener(Event::COMPLETE, [this] {
            events.emplace_back("complete");
            finished = true;
        });
        stream->addEventListener(IOErrorEvent::IO_ERROR, [this](IOErrorEvent& e) {
            errorID = e.errorID();
            events.emplace_back("ioError");
            finished = true;
        });
    }
};

// Gives each test a fresh loop and clean settings, together with the shared dev server and small
// builders for its replies.
class URLStreamTest : public ::testing::Test {
protected:
    // The server is shared between tests, so a reply left unused by an earlier one would answer
    // the wrong request here. Its own CA file has to be configured, or every https load against it
    // would fail verification.
    void SetUp() override
    {
        server.clearScripts();
        URLRequestDefaults::setCAFile(server.caFile());
    }
    // The request defaults are static and would leak into later tests; this also runs when a test
    // stops early at a failed ASSERT, so tests can change them freely.
    void TearDown() override
    {
        server.clearScripts();
        URLRequestDefaults::setCAFile("");
        URLRequestDefaults::setMaxResponseBytes(URLRequestDefaults::DEFAULT_MAX_RESPONSE_BYTES);
    }

    // Waits on real I/O without moving the loop clock.
    bool pumpUntil(const std::function<bool()>& done, double maxRealMs = 10000)
    {
        // Gives false if maxRealMs passes first. Tests also call it with a condition that is never
        // true, to go on pumping for a fixed time and show that nothing more is delivered; the
        // false result is then expected.
        return loop->runUntil(done, maxRealMs);
    }

    std::string url(const std::string& path, const std::string& service = "game") { return server.url(service) + path; }

    // Sets the service and the path alone, leaving the remaining fields at their defaults for the
    // test to fill in.
    ScriptedReply reply(const std::string& path)
    {
        ScriptedReply r;
        r.service = "game";
        r.path = path;
        return r;
    }

    // A request the server answers only after 4 s, which gives up after 500 ms without a word.
    URLRequest slowRequestGivingUpAfterHalfASecond()
    {
        auto slow = reply("/echo");
        slow.delayMs = 4000;
        server.script(slow);
        URLRequest request(url("/echo"));
        // Counted on the loop clock, not in real time: waiting in pumpUntil does not use it up,
        // advancing the loop does.
        request.setIdleTimeout(500);
        return request;
    }

    // An echo of `bytes` bytes that trickles in: six pieces of 100, `gapMs` apart, then the rest.
    ScriptedReply trickledEcho(std::size_t bytes, int gapMs)
    {
        auto r = reply("/echo");
        r.body = std::string(bytes, 'x');
        // The sizes add up to 600. A body of 4000 bytes therefore ends with a seventh piece of
        // 3400, while a body of 600 has nothing left after the sixth.
        r.chunks = {100, 100, 100, 100, 100, 100};
        r.chunkDelayMs = gapMs;
        return r;
    }

    // A server that keeps no connection idle: it closes each one just after its reply.
    static DevServer& closingServer()
    {
        // Started on first use and kept until the program ends, so the tests that need it share
        // one process. It has its own CA file, which those tests must configure in place of the
        // shared server's.
        static DevServer closing({"--keep-alive-seconds", "0"});
        return closing;
    }

    DevServer& server {DevServer::shared()};
    // Owned by the fixture, so timers and queued deliveries do not pass from one test to the next.
    // The arrow reaches the loop itself, for pumping and posting; the dot reaches the manual
    // controls, such as advance().
    rt::testing::ManualLoop loop;
};

TEST_F(URLStreamTest, PostsAFormAndReceivesTheEcho)
{
    // Entries are later read from this mark on, so requests logged by earlier tests on the same
    // server are not counted.
    auto mark = server.logMark();
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    auto vars = std::make_shared<URLVariables>();
    // The ampersand would split the form field in two if it were not escaped, and the two-byte
    // character shows that the value travels as UTF-8.
    vars->set("name", Value("Zo\xC3\xAB & co"));
    vars->set("n", Value(42));
    URLRequest request(url("/echo"));
    request.setMethod(URLRequestMethod::POST);
    request.setData(vars);
    request.requestHeaders().emplace_back("X-Test", "yes");
    stream->load(request);
    EXPECT_TRUE(r.events.empty()) << "nothing is delivered inside load()";
    ASSERT_TRUE(pumpUntil([&] { return r.finished; }));

    ASSERT_EQ(r.events, (std::vector<std::string> {"open", "httpStatus 200", "progress", "complete"}));
    EXPECT_NE(r.text.find("\"method\":\"POST\""), std::string::npos) << r.text;
    // The echo lists header names in lower case, so X-Test is looked for as x-test.
    EXPECT_NE(r.text.find("\"x-test\":\"yes\""), std::string::npos) << r.text;
    auto entries = server.log(mark, "game", "/echo");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].field("name"), "Zo\xC3\xAB & co");
    EXPECT_EQ(entries[0].field("n"), "42");
    EXPECT_FALSE(stream->connected());
}

TEST_F(URLStreamTest, EachTransferStartsFromItsOwnRequestOnly)
{
    // Transfers share the engine's connections: nothing of one request (method, body, headers, a
    // bodiless HEAD) may carry over into the next.
    struct Step {
        std::string_view method;
        bool withBody;
        bool withHeader;
    };
    // The order matters, since each step follows one that could leave something behind: HEAD comes
    // after a POST with body and header, PUT after the bodiless HEAD, and a bare GET after both a
    // full POST and a GET with the extra header.
    const std::vector<Step> steps {{URLRequestMethod::POST, true, true}, {URLRequestMethod::HEAD, false, false},
        {URLRequestMethod::PUT, true, false}, {URLRequestMethod::GET, false, false},
        {URLRequestMethod::POST, true, true}, {URLRequestMethod::GET, false, false},
        {URLRequestMethod::GET, false, true}, {URLRequestMethod::GET, false, false},
        {URLRequestMethod::HEAD, false, false}, {URLRequestMethod::GET, false, false}};
    auto mark = server.logMark();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.method));
        auto stream = URLStream::create();
        Recorder r;
        r.attach(stream);
        URLRequest request(url("/echo"));
        request.setMethod(std::string(step.method));
        if (step.withBody)
            request.setData("a=1");
        if (step.withHeader)
            request.requestHeaders().emplace_back("X-First", "yes");
        stream->load(request);
        ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
        ASSERT_EQ(r.status, 200);
        // A reply to HEAD has no body, so there is no echo to search; what the server received is
        // checked in its log after the loop.
        if (step.method == URLRequestMethod::HEAD) {
            EXPECT_TRUE(r.text.empty());
            continue;
        }
        EXPECT_NE(r.text.find("\"method\":\"" + std::string(step.method) + "\""), std::string::npos) << r.text;
        // An equality rather than a plain search: the header must be echoed when this step sent it
        // and must be absent when only an earlier step did.
        EXPECT_EQ(r.text.find("x-first") != std::string::npos, step.withHeader) << r.text;
    }
    auto entries = server.log(mark, "game", "/echo");
    // One entry per step is required before comparing by index; a request sent twice would shift
    // all the later ones.
    ASSERT_EQ(entries.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(entries[i].field("a").has_value(), steps[i].withBody) << steps[i].method;
}

TEST_F(URLStreamTest, RequestsGoOnAfterTheServerClosesItsConnection)
{
    // Connections are kept between transfers: one the server ends (after a reply, or in place of
    // one) must take nothing of itself into the requests after it.
    server.script(reply("/echo").withHeader("Connection", "close").withBody("{\"closing\":1}"));
    server.script(reply("/echo").dropped());
    // The two scripts are used up in order: the first request gets the closing reply and the
    // second is dropped without one. The third and fourth meet no script, so the server's ordinary
    // echo answers them and repeats their query names.
    const std::vector<std::pair<std::string, std::string>> steps {
        {"/echo?first=1", "closing"}, {"/echo?second=1", ""}, {"/echo?third=1", "third"}, {"/echo?fourth=1", "fourth"}};
    for (const auto& [path, expected] : steps) {
        SCOPED_TRACE(path);
        auto stream = URLStream::create();
        Recorder r;
        r.attach(stream);
        stream->load(URLRequest(url(path)));
        ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
        EXPECT_EQ(r.events.back(), expected.empty() ? "ioError" : "complete");
        // For the dropped request expected is empty, and searching for an empty string succeeds at
        // position 0, so this line checks nothing in that case; the ioError above does.
        EXPECT_NE(r.text.find(expected), std::string::npos) << r.text;
    }
}

TEST_F(URLStreamTest, EachRequestArrivesOnceWhenTheServerClosesIdleConnectionsAtOnce)
{
    // A server that keeps no connection idle closes each one just after its reply, often while
    // the next request is already on its way there. Every request still gets its own reply,
    // and none is sent twice: a POST that reached the server is never sent again.
    DevServer& closing = closingServer();
    URLRequestDefaults::setCAFile(closing.caFile());
    auto mark = closing.logMark();
    const int requests = 40;
    for (int n = 0; n < requests; ++n) {
        SCOPED_TRACE(n);
        auto stream = URLStream::create();
        Recorder r;
        r.attach(stream);
        URLRequest request(closing.url("game") + "/echo?n=" + std::to_string(n));
        // Even numbers go as GET and odd ones as POST: n=3 posts "posted=3" beside the "n=3" in
        // its query, so a reply belonging to another request is recognised in either form.
        if (n % 2) {
            request.setMethod(URLRequestMethod::POST);
            request.setData("posted=" + std::to_string(n));
        }
        stream->load(request);
        ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
        ASSERT_EQ(r.events.back(), "complete");
        EXPECT_NE(r.text.find("\"n\":\"" + std::to_string(n) + "\""), std::string::npos) << r.text;
        if (n % 2) {
            EXPECT_NE(r.text.find("\"posted\":\"" + std::to_string(n) + "\""), std::string::npos) << r.text;
        }
    }
    auto entries = closing.log(mark, "game", "/echo");
    // A request repeated on a new connection would make this 41. As each load ends before the next
    // begins, the entries also stand in sending order, which the loop below relies on.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(requests));
    for (int n = 0; n < requests; ++n)
        EXPECT_EQ(entries[static_cast<std::size_t>(n)].field("n"), std::to_string(n));
}

TEST_F(URLStreamTest, ConnectionsTheServerClosedWhileIdleAreNotTakenForLiveOnes)
{
    // Pictures load many at once, so the engine keeps as many connections to their host; the
    // host closes them all once they have been idle a while. A load after such a pause must not
    // try the closed connections one after the other until it gives up: it gets its picture.
    DevServer& closing = closingServer();
    URLRequestDefaults::setCAFile(closing.caFile());
    const std::string picture = closing.url("storage") + "/images/facebook/opengraph/electricGrooves.png";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::shared_ptr<URLStream>> streams;
        // Created at full size before any attach: the listeners point at the elements, so growing
        // the vector afterwards would leave them pointing at freed memory.
        std::vector<Recorder> burst(12);
        for (auto& r : burst) {
            streams.push_back(URLStream::create());
            r.attach(streams.back(), false);
            // All twelve loads are started before the loop is pumped, so they overlap and need
            // several connections at the same time.
            streams.back()->load(URLRequest(picture));
        }
        auto finished = [](const Recorder& r) { return r.finished; };
        ASSERT_TRUE(pumpUntil([&] { return std::all_of(burst.begin(), burst.end(), finished); }));
        for (const auto& r : burst)
            ASSERT_EQ(r.events.back(), "complete");
        // A moment for the closes to come in: the next load meets closed connections, not a race.
        loop->runUntil([] { return false; }, 300);
        auto stream = URLStream::create();
        Recorder after;
        after.attach(stream, false);
        stream->load(URLRequest(picture));
        ASSERT_TRUE(pumpUntil([&] { return after.finished; }));
        EXPECT_EQ(after.events.back(), "complete");
    }
}

TEST_F(URLStreamTest, ErrorStatusDeliversTheBodyThenIOError)
{
    auto r500 = reply("/echo");
    r500.status = 500;
    r500.body = "UnexpectedError";
    server.script(r500);
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(URLRequest(url("/echo")));
    ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
    EXPECT_EQ(r.events, (std::vector<std::string> {"open", "httpStatus 500", "progress", "ioError"}));
    EXPECT_EQ(r.text, "UnexpectedError");
    EXPECT_EQ(r.errorID, URLStream::STREAM_ERROR_ID);
}

TEST_F(URLStreamTest, IdleTimeOutFiresOnTheLoopClock)
{
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(slowRequestGivingUpAfterHalfASecond());
    // Waiting for "open" takes real time but leaves the loop clock where it was, so the full 500
    // ms are still to run afterwards.
    ASSERT_TRUE(pumpUntil([&] { return !r.events.empty(); }));
    EXPECT_EQ(r.events, std::vector<std::string> {"open"});
    // Stops one millisecond short of the timeout; the further 1 ms below reaches exactly 500,
    // which pins the limit from both sides.
    loop.advance(499);
    EXPECT_FALSE(r.finished);
    loop.advance(1);
    EXPECT_EQ(r.events, (std::vector<std::string> {"open", "ioError"}));
    EXPECT_FALSE(stream->connected());
    // Nothing of the abandoned transfer comes later.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(r.events.size(), 2u);
}

// A stream can outlive the loop it loaded on (a static holds it to the program's exit): closing
// it then leaves the gone loop alone, its idle timer included.
TEST_F(URLStreamTest, AStreamClosedAfterItsLoopIsGoneLeavesTheLoopAlone)
{
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    {
        // A second loop inside the fixture's, gone at the end of this block while the stream lives
        // on.
        rt::testing::ManualLoop own;
        stream->load(slowRequestGivingUpAfterHalfASecond());
        // With "open" heard, the transfer is known to be under way on this loop, and its reply,
        // held back for 4 s, is still outstanding when the loop is destroyed.
        ASSERT_TRUE(own->runUntil([&] { return !r.events.empty(); }, 10000));
    }
    stream->close();
    EXPECT_FALSE(stream->connected());
    EXPECT_EQ(r.events, std::vector<std::string> {"open"});
}

TEST_F(URLStreamTest, CloseSilencesATransferInFlightAndTheStreamLoadsAgain)
{
    server.script(trickledEcho(4000, 60));
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream, false);
    // Added after the recorder's own listener and so called after it: progressEvents is already 1
    // at the first piece. The comparison is with exactly 1 because this listener stays on for the
    // second load, where the count goes on to 2 and the stream must not be closed again.
    stream->addEventListener(ProgressEvent::PROGRESS, [&] {
        if (r.progressEvents == 1)
            stream->close();
    });
    stream->load(URLRequest(url("/echo")));
    ASSERT_TRUE(pumpUntil([&] { return r.progressEvents > 0; }));
    // Six gaps of 60 ms make about 360 ms, so within these 500 ms the rest of the body would have
    // come if the transfer were still running.
    pumpUntil([] { return false; }, 500);
    EXPECT_EQ(r.events, (std::vector<std::string> {"open", "httpStatus 200", "progress"}));
    EXPECT_EQ(r.progressEvents, 1);
    EXPECT_FALSE(r.finished);
    EXPECT_GT(stream->bytesAvailable(), 0u) << "what arrived before close stays readable";

    // A new recorder, because the first one stays attached and already holds the events of the
    // closed transfer.
    Recorder again;
    again.attach(stream);
    stream->load(URLRequest(url("/echo?second=1")));
    ASSERT_TRUE(pumpUntil([&] { return again.finished; }));
    EXPECT_EQ(again.events.back(), "complete");
    EXPECT_NE(again.text.find("\"second\":\"1\""), std::string::npos);
}

TEST_F(URLStreamTest, TextCutInsideACharacterDecodesRight)
{
    const std::string body = "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x8E\xB5!";
    auto split = reply("/split");
    split.status = 200;
    split.body = body;
    split.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    // The pieces end after bytes 2, 8, 11, 15 and 16. The first ends with C3, leaving A9 to the
    // next, and the second ends with E2, leaving 82 AC; decoding each piece by itself would damage
    // both characters.
    split.chunks = {2, 6, 3, 4, 1}; // cuts é, € and the note
    split.chunkDelayMs = 40;
    server.script(split);
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(URLRequest(url("/split")));
    ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
    EXPECT_EQ(r.events.back(), "complete");
    // Five pieces are sent, but neighbouring ones may be read together, so a smaller number is
    // asked for.
    EXPECT_GE(r.progressEvents, 3) << "the pieces came separately";
    EXPECT_EQ(r.text, body);

    // A loader decodes the whole body the same way.
    server.script(split);
    auto loader = URLLoader::create();
    bool done = false;
    loader->addEventListener(Event::COMPLETE, [&] { done = true; });
    loader->load(URLRequest(url("/split")));
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(loader->data().asString(), body);
}

TEST_F(URLStreamTest, HttpsIsVerifiedAgainstTheConfiguredAuthority)
{
    // Takes away the authority set by SetUp, so verification falls back to the system store.
    URLRequestDefaults::setCAFile("");
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(URLRequest(url("/echo")));
    ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
    EXPECT_EQ(r.events.back(), "ioError") << "the test authority is not in the system store";
    // The handshake fails before any reply exists, so no status may be reported.
    EXPECT_EQ(r.status, 0);

    URLRequestDefaults::setCAFile(server.caFile());
    Recorder ok;
    // Goes on the same stream as the failed load, which shows that the failure does not stick. The
    // first recorder already has finished set, so waiting on it would end at once.
    ok.attach(stream);
    stream->load(URLRequest(url("/echo")));
    ASSERT_TRUE(pumpUntil([&] { return ok.finished; }));
    EXPECT_EQ(ok.events.back(), "complete");
}

TEST_F(URLStreamTest, OnlyHttpAndHttpsAreFetched)
{
    for (const char* target : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "no-scheme", ""}) {
        SCOPED_TRACE(target);
        auto stream = URLStream::create();
        Recorder r;
        r.attach(stream);
        stream->load(URLRequest(target));
        EXPECT_TRUE(r.events.empty());
        loop.runUntilIdle();
        // No "open" comes first, since no connection is attempted. That is also why running the
        // loop until idle is enough, without waiting on real I/O.
        EXPECT_EQ(r.events, std::vector<std::string> {"ioError"});
        EXPECT_EQ(stream->bytesAvailable(), 0u);
    }
    // A redirect to another scheme is not followed either.
    auto redirect = reply("/echo");
    redirect.status = 302;
    redirect.headers = {{"Location", "file:///etc/hostname"}};
    server.script(redirect);
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(URLRequest(url("/echo")));
    ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
    EXPECT_EQ(r.events.back(), "ioError");
    EXPECT_EQ(r.text.find("localhost"), std::string::npos);
}

TEST_F(URLStreamTest, RedirectsAreFollowedAndCookiesKept)
{
    auto redirect = reply("/moved");
    redirect.status = 302;
    redirect.body = "";
    // The target is relative and is resolved against the address that sent it, so it stays on the
    // same origin and is followed.
    redirect.headers = {{"Location", "/echo?after=redirect"}, {"Set-Cookie", "session=abc123; Path=/"}};
    server.script(redirect);
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(URLRequest(url("/moved")));
    ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
    // The 302 leaves no trace in the events: only the final reply gives an httpStatus.
    EXPECT_EQ(r.events, (std::vector<std::string> {"open", "httpStatus 200", "progress", "complete"}));
    EXPECT_NE(r.text.find("\"after\":\"redirect\""), std::string::npos) << r.text;

    // A later request of the process carries the cookie.
    Recorder next;
    // A second stream, so the cookie must be kept outside the stream that received it.
    auto other = URLStream::create();
    next.attach(other);
    other->load(URLRequest(url("/echo")));
    ASSERT_TRUE(pumpUntil([&] { return next.finished; }));
    EXPECT_NE(next.text.find("session=abc123"), std::string::npos) << next.text;
}

// A plain TCP port on loopback that only counts the connections reaching it: the foreign
// listener a redirect may point at, over https or plain http.
class ForeignListener {
public:
    ForeignListener()
    {
        _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The port was left at 0, so bind() picks a free one, and getsockname() must come last to
        // read back which. The conditions stop at the first failure.
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(_socket, 16) != 0 || ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no loopback listener");
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] {
            while (!_stop) {
                // Waits at most 20 ms at a time, so that the thread looks at _stop again soon even
                // when nobody connects; a blocking accept would hold up the destructor's join.
                pollfd waiting {_socket, POLLIN, 0};
                if (::poll(&waiting, 1, 20) <= 0)
                    continue;
                // A connection is counted as soon as it is accepted and then closed unread. For an
                // https target this happens before any TLS handshake, so even a bare attempt
                // shows.
                int peer = ::accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC);
                if (peer >= 0) {
                    ++_connections;
                    ::close(peer);
                }
            }
        });
    }
    ~ForeignListener()
    {
        // Stop, join, then close: closing the socket while the thread still polls it would leave
        // the thread with a descriptor that may meanwhile belong to something else.
        _stop = true;
        _thread.join();
        ::close(_socket);
    }
    int port() const { return _port; }
    // Never goes back to zero, so a count of 0 after one case also speaks for all the cases before
    // it.
    int connections() const { return _connections; }

private:
    int _socket {-1};
    int _port {0};
    std::atomic<bool> _stop {false};
    std::atomic<int> _connections {0};
    std::thread _thread;
};

// A redirect is followed to the request's own origin only. Sent anywhere else (another port,
// another name of the same host, plain http), a POST would carry the player's token there, in
// clear over http: the request fails instead, nothing reaches the target, and one trace line names
// the status and the target's origin, never its path, query or the body.
TEST_F(URLStreamTest, RedirectsAreFollowedToTheRequestsOwnOriginOnly)
{
    enum class Target { SameOrigin, OtherPort, OtherHostName, PlainHttp };
    struct Case {
        const char* name;
        Target target;
    };
    const Case cases[] {{"same origin", Target::SameOrigin}, {"another port", Target::OtherPort},
        {"another host name", Target::OtherHostName}, {"plain http", Target::PlainHttp}};
    ForeignListener foreign;
    const std::string base = server.url("game");
    const std::string port = base.substr(base.rfind(':') + 1);
    std::mutex traced;
    std::vector<std::string> lines;
    // The sink refers to this test's local variables, which is why it is taken out again at the
    // end. The lock covers a line arriving from another thread while the test reads or clears the
    // list.
    Trace::setSink([&](std::string_view line) {
        std::lock_guard lock(traced);
        lines.emplace_back(line);
    });
    for (int status : {301, 302, 307, 308}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(status));
            std::string target;
            switch (c.target) {
            case Target::SameOrigin:
                target = base + "/echo?hop=1";
                break;
            case Target::OtherPort:
                target = "https://127.0.0.1:" + std::to_string(foreign.port()) + "/echo?leak=query";
                break;
            case Target::OtherHostName:
                // Same server and port under another name: the server itself would answer, so a
                // followed redirect shows up in its log rather than at the foreign listener.
                target = "https://localhost:" + port + "/echo?leak=query";
                break;
            case Target::PlainHttp:
                target = "http://127.0.0.1:" + std::to_string(foreign.port()) + "/echo?leak=query";
                break;
            }
            {
                std::lock_guard lock(traced);
                lines.clear();
            }
            auto mark = server.logMark();
            auto stream = URLStream::create();
            Recorder r;
            r.attach(stream);
            // The target is escaped because it has a scheme, slashes and a query of its own and
            // must arrive as the single value of "to".
            URLRequest request(url("/redirect?status=" + std::to_string(status) + "&to=" + encodeURIComponent(target)));
            request.setMethod(URLRequestMethod::POST);
            request.setData("authToken=secret-of-the-player&n=1");
            stream->load(request);
            ASSERT_TRUE(pumpUntil([&] { return r.finished; }));

            auto arrived = server.log(mark, "game", "/echo");
            std::lock_guard lock(traced);
            if (c.target == Target::SameOrigin) {
                EXPECT_EQ(r.events, (std::vector<std::string> {"open", "httpStatus 200", "progress", "complete"}));
                ASSERT_EQ(arrived.size(), 1u);
                // A 307 or 308 sends the request again as it was; a 301 or 302 asks with GET.
                const bool again = status == 307 || status == 308;
                EXPECT_EQ(arrived[0].method, again ? "POST" : "GET");
                // The field n was in the POST body, so it is present when the body was sent again
                // and absent after the change to GET.
                EXPECT_EQ(arrived[0].field("n").has_value(), again);
                EXPECT_TRUE(lines.empty());
                continue;
            }
            // A refused redirect reports no httpStatus, as its own reply is never the final one.
            EXPECT_EQ(r.events, (std::vector<std::string> {"open", "ioError"}));
            EXPECT_EQ(r.errorID, URLStream::STREAM_ERROR_ID);
            EXPECT_TRUE(arrived.empty()) << "the devserver under another name heard the request";
            EXPECT_EQ(foreign.connections(), 0);
            ASSERT_EQ(lines.size(), 1u);
            const std::string origin = target.substr(0, target.find('/', 8));
            EXPECT_NE(lines[0].find(std::to_string(status)), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(origin), std::string::npos) << lines[0];
            EXPECT_EQ(lines[0].find("leak"), std::string::npos) << lines[0];
            EXPECT_EQ(lines[0].find("secret"), std::string::npos) << lines[0];
        }
    }
    Trace::setSink(nullptr);
}

TEST_F(URLStreamTest, ARedirectLoopEndsAfterItsHopBound)
{
    // The reply points to itself and stays in force until cleared, so each hop meets it again and
    // only the client's own bound can end the chain.
    server.script(reply("/round").withStatus(302).withHeader("Location", "/round").untilCleared());
    auto mark = server.logMark();
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(URLRequest(url("/round")));
    ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
    EXPECT_EQ(r.events, (std::vector<std::string> {"open", "ioError"}));
    // The first request is not a redirect, hence the 1 on top of the hops followed.
    EXPECT_EQ(server.log(mark, "game", "/round").size(), 1u + net::MAX_REDIRECTS);
}

// A transfer keeps moving while its loop is not pumped (a test that stops pumping, a script
// busy for a while): the redirect is followed and its reply read with the loop standing still,
// and only the delivery waits for the loop.
TEST_F(URLStreamTest, TransfersMoveWhileTheLoopStandsStill)
{
    auto redirect = reply("/still");
    redirect.status = 302;
    redirect.body = "";
    redirect.headers = {{"Location", "/echo?moved=unpumped"}};
    server.script(redirect);
    auto slow = reply("/echo");
    slow.body = std::string(3000, 'y');
    slow.chunks = {1000, 1000, 1000};
    slow.chunkDelayMs = 20;
    server.script(slow);
    std::int64_t mark = server.logMark();
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(URLRequest(url("/still")));
    bool followed = false;
    // Up to 1000 rounds of 5 ms, about 5 s, without pumping once. The server's log is the only
    // evidence here, as the stream can report nothing while the loop stands still.
    for (int i = 0; i < 1000 && !followed; ++i) {
        followed = !server.log(mark, "game", "/echo").empty();
        if (!followed)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(followed) << "the redirect was not followed while the loop stood still";
    EXPECT_TRUE(r.events.empty());
    ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
    EXPECT_EQ(r.events.front(), "open");
    EXPECT_EQ(r.events.back(), "complete");
    EXPECT_EQ(r.text, std::string(3000, 'y'));
}

// While the loop waits on a transfer's socket, work posted from another thread still wakes it
// at once, not when the reply comes.
TEST_F(URLStreamTest, AThreadPostWakesALoopWaitingOnATransfer)
{
    server.script(reply("/echo").withDelay(4000));
    auto stream = URLStream::create();
    Recorder r;
    r.attach(stream);
    stream->load(URLRequest(url("/echo")));
    // Once "open" is out, what remains for the loop is to wait for a reply that is 4 s away; the
    // post then arrives during that wait.
    ASSERT_TRUE(pumpUntil([&] { return !r.events.empty(); }));
    std::atomic<bool> ran {false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop->postFromThread([&] { ran = true; });
    });
    // The bound lies below the 4 s delay, so a loop woken merely by the reply would be too late
    // and fail here.
    EXPECT_TRUE(pumpUntil([&] { return ran.load(); }, 2500));
    poster.join();
    EXPECT_FALSE(r.finished);
    stream->close();
}

TEST_F(URLStreamTest, BadRepliesEndInIOError)
{
    struct Case {
        const char* name;
        ScriptedReply script;
        // Where this is 0, the size check below uses 1 << 20, or 1048576 bytes, as its bound.
        std::uint64_t limit;
    };
    auto dropped = reply("/bad");
    dropped.drop = true;
    auto large = reply("/bad");
    large.status = 200;
    large.body = std::string(5000, 'b');
    auto notText = reply("/bad");
    notText.status = 200;
    // C3 announces a two-byte character, but 28 is a plain "(" and cannot continue it; FF does not
    // occur in UTF-8 at all.
    notText.body = "{\"a\":\"\xC3\x28\xFF\"}";
    const Case cases[] = {
        {"reset connection", dropped, 0},
        {"body larger than the limit", large, 1000},
        {"invalid UTF-8", notText, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        URLRequestDefaults::setMaxResponseBytes(c.limit);
        server.script(c.script);
        auto stream = URLStream::create();
        Recorder r;
        r.attach(stream);
        stream->load(URLRequest(url("/bad")));
        ASSERT_TRUE(pumpUntil([&] { return r.finished; }));
        EXPECT_EQ(r.events.back(), "ioError");
        EXPECT_EQ(r.errorID, URLStream::STREAM_ERROR_ID);
        // Adds what was read to what is still waiting, since the recorder drains the stream as it
        // goes. For the 5000-byte body no more than 1000 may have been handed over in total.
        EXPECT_LE(stream->bytesAvailable() + r.text.size(), c.limit ? c.limit : 1u << 20);
    }
    // The last case left its own limit in force; with the default back, the loader below has only
    // the bad text to fail on.
    URLRequestDefaults::setMaxResponseBytes(URLRequestDefaults::DEFAULT_MAX_RESPONSE_BYTES);

    // A loader refuses text that is not UTF-8 too, and a refused URL.
    server.script(notText);
    auto loader = URLLoader::create();
    std::vector<std::string> events;
    loader->addEventListener(Event::COMPLETE, [&] { events.emplace_back("complete"); });
    loader->addEventListener(IOErrorEvent::IO_ERROR, [&] { events.emplace_back("ioError"); });
    loader->load(URLRequest(url("/bad")));
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string> {"ioError"});
}

TEST_F(URLStreamTest, LoaderKeepsTheBodyAsData)
{
    auto loader = URLLoader::create();
    std::vector<std::string> events;
    loader->addEventListener(Event::OPEN, [&] { events.emplace_back("open"); });
    loader->addEventListener(HTTPStatusEvent::HTTP_STATUS,
        [&](HTTPStatusEvent& e) { events.push_back("httpStatus " + std::to_string(e.status())); });
    loader->addEventListener(ProgressEvent::PROGRESS, [&](ProgressEvent& e) {
        events.emplace_back("progress");
        // Listeners on the loader must see the loader as the event's target, not the stream it
        // reads through.
        EXPECT_EQ(e.currentTarget(), loader.get());
    });
    loader->addEventListener(Event::COMPLETE, [&] { events.emplace_back("complete"); });
    loader->addEventListener(IOErrorEvent::IO_ERROR, [&] { events.emplace_back("ioError"); });

    URLVariables vars;
    vars.set("q", Value("x y"));
    URLRequest request(url("/echo"));
    request.setData(vars);
    loader->load(request);
    ASSERT_TRUE(
        pumpUntil([&] { return !events.empty() && (events.back() == "complete" || events.back() == "ioError"); }));
    // This list does not fold repeated progress as Recorder does, so the short echo is expected in
    // a single piece.
    EXPECT_EQ(events, (std::vector<std::string> {"open", "httpStatus 200", "progress", "complete"}));
    ASSERT_TRUE(loader->data().isString());
    EXPECT_NE(loader->data().asString().find("\"q\":\"x y\""), std::string::npos);
    // Both sides count bytes, not characters, so the comparison also holds for text beyond ASCII.
    EXPECT_EQ(loader->bytesLoaded(), static_cast<double>(loader->data().asString().size()));

    auto missing = reply("/gone");
    missing.status = 404;
    missing.body = "{\"error\":\"not here\"}";
    server.script(missing);
    // The listeners stay on the loader from one load to the next, so the list is emptied to keep
    // the old end event from satisfying the next wait at once.
    events.clear();
    loader->load(URLRequest(url("/gone")));
    ASSERT_TRUE(pumpUntil([&] { return !events.empty() && events.back() == "ioError"; }));
    EXPECT_EQ(loader->data().asString(), "{\"error\":\"not here\"}") << "the body of an error status is kept";

    auto form = reply("/form");
    form.status = 200;
    form.body = "a=1&b=two+words";
    server.script(form);
    events.clear();
    loader->setDataFormat(URLLoaderDataFormat::VARIABLES);
    loader->load(URLRequest(url("/form")));
    ASSERT_TRUE(pumpUntil([&] { return !events.empty() && events.back() == "complete"; }));
    ASSERT_TRUE(loader->variables());
    // In form encoding the plus sign stands for a space, so "two+words" is decoded to "two words".
    EXPECT_EQ(loader->variables()->get("b").asString(), "two words");
    EXPECT_THROW(loader->setDataFormat("xml"), ArgumentError);
}

// A loader loaded again while a reply is on its way, here from that reply's first progress,
// delivers nothing more of the first: the second's events follow, with its body as data.
TEST_F(URLStreamTest, ALoaderLoadedAgainDropsTheLoadInFlight)
{
    server.script(trickledEcho(600, 40));
    auto loader = URLLoader::create();
    std::vector<std::string> events;
    loader->addEventListener(Event::OPEN, [&] { events.emplace_back("open"); });
    loader->addEventListener(HTTPStatusEvent::HTTP_STATUS,
        [&](HTTPStatusEvent& e) { events.push_back("httpStatus " + std::to_string(e.status())); });
    loader->addEventListener(ProgressEvent::PROGRESS, [&] {
        events.emplace_back("progress");
        // True once: open, httpStatus and progress of the first load make three entries. The
        // second load's progress is the sixth, so it does not start a third load.
        if (events.size() == 3)
            loader->load(URLRequest(url("/echo?second=1")));
    });
    loader->addEventListener(Event::COMPLETE, [&] { events.emplace_back("complete"); });
    loader->addEventListener(IOErrorEvent::IO_ERROR, [&] { events.emplace_back("ioError"); });
    loader->load(URLRequest(url("/echo")));
    ASSERT_TRUE(
        pumpUntil([&] { return !events.empty() && (events.back() == "complete" || events.back() == "ioError"); }));
    // After the first piece of the dropped reply five gaps of 40 ms remain, about 200 ms, so a
    // late event of it would appear within this time.
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(events,
        (std::vector<std::string> {
            "open", "httpStatus 200", "progress", "open", "httpStatus 200", "progress", "complete"}));
    ASSERT_TRUE(loader->data().isString());
    EXPECT_NE(loader->data().asString().find("\"second\":\"1\""), std::string::npos) << loader->data().asString();
    // The count belongs to the second load alone; pieces received by the dropped one must not be
    // added in.
    EXPECT_EQ(loader->bytesLoaded(), static_cast<double>(loader->data().asString().size()));
}

// A loader whose own listener lets go of the last reference to it ends its dispatch unharmed,
// and its transfer with it.
TEST_F(URLStreamTest, ALoaderMayBeDroppedByItsOwnListener)
{
    // The two types put the drop at both ends of a load: at "open" the transfer is still running,
    // at "complete" it has just ended.
    for (std::string_view type : {Event::OPEN, Event::COMPLETE}) {
        SCOPED_TRACE(std::string(type));
        auto loader = URLLoader::create();
        std::weak_ptr<URLLoader> watched = loader;
        bool heard = false;
        loader->addEventListener(type, [&] {
            // Set before the reset, which may destroy the loader and with it this very listener;
            // its captures must not be used after that.
            heard = true;
            loader.reset();
        });
        loader->load(URLRequest(url("/echo")));
        ASSERT_TRUE(pumpUntil([&] { return heard; }));
        pumpUntil([] { return false; }, 100);
        // Checked after more pumping, so that a delivery already queued for the loader has run and
        // nothing still holds a reference to it.
        EXPECT_TRUE(watched.expired());
    }
}

} // namespace
