/*
 * Plays songs and raw sample streams against a local development server, to check that requests,
 * decoding and error events work together. The fixture points the storage address at that server,
 * pump() alternates network work with steps of the test clock, and record() gathers the events of
 * a sound. The server is shared between tests, so scripted replies are cleared on both sides of
 * each one, and request logs are read from a mark onwards.
 */
#include "media/ISound.h"
#include "media/M4aSound.h"
#include "media/Song.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/net/URLStream.h"
#include "testing/DevServer.h"
#include "testing/media/MediaTestFixture.h"

#include <algorithm>
#include <functional>

namespace brimble {
namespace {

using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;

class SongSamplesE2E : public testing::MediaTest {
protected:
    SongSamplesE2E()
        : server(DevServer::shared())
    {
        // Scripts left by an earlier test on the shared server would otherwise answer this one's
        // requests.
        server.clearScripts();
        GameConfig::setStorageUrl(server.url("storage"));
        // The certificate setting is global to the process, so the destructor has to take it back.
        rt::URLRequestDefaults::setCAFile(server.caFile());
    }
    ~SongSamplesE2E() override
    {
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile("");
    }

    // Lets the network deliver and the clock run in 100 ms steps until `done` or 20 s of it.
    bool pump(const std::function<bool()>& done)
    {
        // At most 200 rounds of 100 ms, that is 20 s on the test clock. The clock moves only while
        // the condition is unmet, so it isn't pushed on once the result is there.
        for (int i = 0; i < 200 && !done(); ++i) {
            loop->runUntil(done, 50);
            if (!done())
                loop.advance(100);
        }
        // Asks again instead of assuming success, because the loop also ends when the rounds run
        // out.
        return done();
    }

    // The variants carry full addresses while songUrl is a bare file name, so the logged path
    // tells whether the AAC or the classic route was taken.
    rt::Value songObject(int id)
    {
        std::string base = server.url("storage") + "/samples/aac/";
        std::string n = std::to_string(id);
        return rt::Value::object({{"id", rt::Value(n)}, {"songUrl", rt::Value(n + ".mp3")},
            {"songUrls",
                rt::Value::object({{"aac-/mono/10s/", rt::Value(base + "mono/10s/" + n + ".m4a")},
                    {"aac-/stereo/10s/", rt::Value(base + "stereo/10s/" + n + ".m4a")},
                    {"aac-/mono/15s/", rt::Value(base + "mono/15s/" + n + ".m4a")},
                    {"aac-/stereo/15s/SD/", rt::Value(base + "stereo/15s/SD/" + n + ".m4a")},
                    {"aac-/stereo/15s/HD/", rt::Value(base + "stereo/15s/HD/" + n + ".m4a")}})}});
    }

    // The returned list is a copy taken while registering; later events show up in the member. The
    // listeners capture the fixture, so a sound must not fire after the fixture is gone.
    std::vector<std::string> record(ISound& sound)
    {
        for (const char* type : {"complete", "ioError"})
            sound.events().addEventListener(type, [this, type] { events.push_back(type); });
        return events;
    }

    DevServer& server;
    std::vector<std::string> events;
};

// Desktop and iPhone5 take the AAC stereo variant, whereas Android falls back to the MP3 in the
// free folder.
TEST_F(SongSamplesE2E, FiveSongsLoadUnderEachProfile)
{
    struct Profile {
        const char* device;
        std::string path;
    } profiles[] = {
        {"Desktop", "/samples/aac/stereo/10s/"},
        {"iPhone5", "/samples/aac/stereo/10s/"},
        {"Android", "/samples/free/"},
    };
    for (auto& p : profiles) {
        useDevice(p.device);
        // Limits the log to this profile's requests, as the server keeps those of the previous
        // one.
        auto mark = server.logMark();
        std::vector<std::shared_ptr<Song>> songs;
        int ready = 0;
        for (int i = 1; i <= 5; ++i) {
            songs.push_back(std::make_shared<Song>(songObject(100 + i)));
            songs.back()->load([&ready](rt::Event*) { ++ready; });
        }
        // A popup also ends the wait, so a failed load is reported at once and not after the full
        // 20 s.
        ASSERT_TRUE(pump([&] { return ready == 5 || !game.popups.empty(); })) << p.device;
        EXPECT_TRUE(game.popups.empty()) << p.device;
        auto log = server.log(mark, "storage");
        std::vector<std::string> paths;
        for (const auto& entry : log) {
            paths.push_back(entry.path);
            EXPECT_EQ(entry.status, 200) << entry.path;
        }
        // Five loads run side by side and may reach the server in any order. Sorting makes the
        // comparison exact, and the equal-length numbers 101 to 105 sort as the expected list is
        // built.
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> expected;
        std::string ext = std::string(p.device) == "Android" ? ".mp3" : ".m4a";
        for (int i = 1; i <= 5; ++i)
            expected.push_back(p.path + std::to_string(100 + i) + ext);
        EXPECT_EQ(paths, expected) << p.device;
        for (auto& song : songs)
            EXPECT_NEAR(song->sound()->length(), 10000, 100) << p.device;
        // Lets go of the songs before the next round changes the device.
        for (auto& s : songs)
            s->abort();
    }
}

// Three ways to fail: a web page sent with status 200, a file named as having no audio, and a path
// that isn't there. A good status alone must not count as a loaded sample.
TEST_F(SongSamplesE2E, DesktopStreamsThatCannotPlayEndInIoError)
{
    std::string storage = server.url("storage");
    server.script(ScriptedReply("storage", "/samples/aac/stereo/10s/9.m4a")
                      .withStatus(200)
                      .withHeader("Content-Type", "text/html")
                      .withBody("<!DOCTYPE html><html><body>Service unavailable</body></html>"));
    for (const char* path : {"/samples/aac/stereo/10s/9.m4a", "/samples/long/noaudio.mp4", "/samples/nope/1.m4a"}) {
        // The list belongs to the fixture and would still hold the previous path's error.
        events.clear();
        auto sound = M4aSound::create(storage + path);
        record(*sound);
        sound->doLoad();
        EXPECT_TRUE(pump([&] { return !events.empty(); })) << path;
        // The whole list is compared, so a "complete" before the error or a second error would
        // fail as well.
        EXPECT_EQ(events, std::vector<std::string> {"ioError"}) << path;
        sound->close();
        EXPECT_FALSE(sound->pollingForTesting());
    }
}

TEST_F(SongSamplesE2E, ASlowChunkedStreamIsNotCompleteAtTheFirstPoll)
{
    // Chunked encoding announces no total length, so the sound can't learn from the headers how
    // much is still to come.
    server.script(
        ScriptedReply("storage", "/samples/aac/stereo/10s/3.m4a").inChunks({2000}, 1500).withChunkedEncoding());
    auto sound = M4aSound::create(server.url("storage") + "/samples/aac/stereo/10s/3.m4a");
    record(*sound);
    sound->doLoad();
    loop.advance(100); // before the first byte: 0 of 0 is not complete
    EXPECT_TRUE(events.empty());
    // Waits for the first bytes to arrive, then the next step of the clock gives the poll a chance
    // to mistake a partial stream for a finished one.
    ASSERT_TRUE(loop->runUntil([&] { return sound->bytesLoaded() > 0; }, 10000));
    loop.advance(100);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(sound->pollingForTesting());
    // Closed part-way, it stops polling.
    sound->close();
    EXPECT_FALSE(sound->pollingForTesting());
}

// In the last two rows "%2e%2e" and "%2F" decode to ".." and "/". They must be refused with 400
// and not merely reported as missing with 404.
TEST_F(SongSamplesE2E, StoragePathsServeRealFilesAndRefuseEscapes)
{
    struct Case {
        const char* path;
        int status;
        const char* type;
    } cases[] = {
        {"/samples/free/7.mp3", 200, "audio/mpeg"},
        {"/samples/paid/20sHD/7.mp3", 200, "audio/mpeg"},
        {"/samples/aac/mono/15s/7.m4a", 200, "audio/mp4"},
        {"/samples/aac/stereo/15s/HD/7.m4a", 200, "audio/mp4"},
        {"/albums/cover1.png", 200, "image/png"},
        {"/albums/missing.png", 404, "application/json"},
        {"/samples/free/7.m4a", 404, "application/json"},
        {"/samples/%2e%2e/albums/cover1.png", 400, "application/json"},
        {"/samples/free/..%2F..%2Fstate.db", 400, "application/json"},
    };
    for (auto& c : cases) {
        auto stream = rt::URLStream::create();
        bool done = false;
        // Either event ends the wait, because the rows include error statuses and the status is
        // what gets compared.
        stream->addEventListener("complete", [&done] { done = true; });
        stream->addEventListener("ioError", [&done] { done = true; });
        stream->load(rt::URLRequest(server.url("storage") + c.path));
        ASSERT_TRUE(loop->runUntil([&] { return done; }, 10000)) << c.path;
        EXPECT_EQ(stream->status(), c.status) << c.path;
        std::string type;
        // Header names are case-insensitive in HTTP, so both usual spellings are accepted.
        for (const auto& [name, value] : stream->responseHeaders())
            if (name == "Content-Type" || name == "content-type")
                type = value;
        // A prefix match leaves room for parameters after the type, such as a charset.
        EXPECT_TRUE(type.starts_with(c.type)) << c.path << " " << type;
    }
}

} // namespace
} // namespace brimble
