/*
 * Runs the fetcher and the image decoder together behind a real Loader, against replies scripted
 * on a development server. The fixture installs both hooks and removes them after each test;
 * `start()` begins a load and records its events in a shared Outcome, and `load()` also turns the
 * loop until the outcome has an end. The cases cover a good picture, the errors a failed load ends
 * in, a closed load, a body over the size limit and the two time bounds. For the silent host the
 * loop's clock is moved forward by hand instead of waiting the bound out.
 */
#include "render/ImageDecoder.h"
#include "render/ImageFetcher.h"
#include "render/PngEncoder.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/Loader.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;

// Image replies scripted on the storage service, loaded through the Loader as the game does.
class ImageLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server is shared, so replies scripted by an earlier user are dropped first.
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        // Decoded on a worker thread, as the program does.
        rt::Loader::setPixelDecoder(brimble::ImageDecoder::decode);
        rt::Loader::setFetcher(brimble::ImageFetcher::fetcher());
    }
    // These settings are static and outlive the fixture; left in place, they would reach whatever
    // test runs next. The response limit is among them because one test lowers it.
    void TearDown() override
    {
        server.clearScripts();
        rt::Loader::setPixelDecoder(nullptr);
        rt::Loader::setFetcher(nullptr);
        rt::URLRequestDefaults::setCAFile("");
        rt::URLRequestDefaults::setMaxResponseBytes(rt::URLRequestDefaults::DEFAULT_MAX_RESPONSE_BYTES);
    }

    struct Outcome {
        // Empty until the load has reported completion or an error, which is what the waits look
        // for.
        std::string end; // "complete" or "ioError <id>"
        int progress {0};
        std::string text; // the error's
    };
    // Starts a load; what it came to so far is in the outcome.
    std::shared_ptr<Outcome> start(const std::shared_ptr<rt::Loader>& loader, const std::string& url)
    {
        // The listeners share the outcome, since events still arrive after this method has
        // returned.
        auto o = std::make_shared<Outcome>();
        auto& info = loader->contentLoaderInfo();
        info->addEventListener(rt::Event::COMPLETE, [o] { o->end = "complete"; });
        info->addEventListener(rt::IOErrorEvent::IO_ERROR, [o](rt::IOErrorEvent& e) {
            o->end = "ioError " + std::to_string(e.errorID());
            o->text = e.text();
        });
        info->addEventListener(rt::ProgressEvent::PROGRESS, [o] { ++o->progress; });
        loader->load(url);
        return o;
    }
    Outcome load(const std::shared_ptr<rt::Loader>& loader, const std::string& url, bool closeAfter = false)
    {
        auto o = start(loader, url);
        if (closeAfter)
            loader->close();
        // After a close nothing should come, so the wait runs its full 1500 ms, well past the 200
        // ms the scripted reply is held back; other loads may take up to 10 s.
        loop->runUntil([&] { return !o->end.empty(); }, closeAfter ? 1500 : 10000);
        return *o;
    }

    std::string storage(const std::string& path) { return server.url("storage") + path; }

    DevServer& server {DevServer::shared()};
    rt::testing::ManualLoop loop;
};

TEST_F(ImageLoading, AScriptedPictureLoadsIntoABitmap)
{
    auto picture = rt::BitmapData::create(6, 4, false, 0xFF336699);
    server.script(ScriptedReply("storage", "/pictures/a.png").withHeader("Content-Type", "image/png").withBody([&] {
        auto b = brimble::PngEncoder::encode(*picture);
        return std::string(b.begin(), b.end());
    }()));
    auto loader = rt::Loader::create();
    auto o = load(loader, storage("/pictures/a.png"));
    EXPECT_EQ(o.end, "complete");
    // How many progress events come depends on how the body is split up on its way, so only one is
    // certain.
    EXPECT_GE(o.progress, 1);
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(loader->content());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitmapData()->width(), 6);
    // `getPixel` leaves out the alpha byte, so 0xFF336699 reads back as 0x336699.
    EXPECT_EQ(bitmap->bitmapData()->getPixel(3, 2), 0x336699u);
}

TEST_F(ImageLoading, FailuresEndInTheirErrors)
{
    server.script(ScriptedReply("storage", "/pictures/missing.png").withStatus(404).withBody("no"));
    server.script(ScriptedReply("storage", "/pictures/text.png").withBody("not an image"));
    server.script(ScriptedReply("storage", "/pictures/big.png").withBody(std::string(4096, 'x')));
    struct Row {
        const char* name;
        std::string url;
        std::string end;
    };
    // The 404 and the file URL fail in the fetcher and give 2035; the text body arrives whole but
    // yields no picture, which the Loader reports as 2124.
    std::vector<Row> rows = {
        {"404", storage("/pictures/missing.png"), "ioError 2035"},
        {"a text body", storage("/pictures/text.png"), "ioError 2124"},
        {"a file URL", "file:///etc/hostname", "ioError 2035"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(load(rt::Loader::create(), r.url).end, r.end);
    }
    // Lowered only after the rows above have run. The 4096 bytes pass this limit of 1024, so the
    // transfer itself fails with 2035; had they arrived whole, they would end in 2124 like the
    // text body.
    rt::URLRequestDefaults::setMaxResponseBytes(1024);
    EXPECT_EQ(load(rt::Loader::create(), storage("/pictures/big.png")).end, "ioError 2035");
}

TEST_F(ImageLoading, CloseSilencesTheLoad)
{
    server.script(ScriptedReply("storage", "/pictures/slow.png").withStatus(404).withBody("no").withDelay(200));
    auto loader = rt::Loader::create();
    EXPECT_EQ(load(loader, storage("/pictures/slow.png"), true).end, "");
    EXPECT_EQ(loader->content(), nullptr);
}

// A body over the Loader's limit is refused as it arrives, whether its size is declared or not:
// the transfer stops there instead of running on to the end of a body that may be any size (here
// the rest comes only after a long pause, which a stopped transfer never waits for).
TEST_F(ImageLoading, ABodyOverTheLimitIsStoppedAsItArrives)
{
    // The first chunk alone is 64 KiB over the limit and the last 1 MiB follows 6 s later, so an
    // end within the 4 s wait below shows that the transfer was cut off.
    const std::size_t first = rt::Loader::MAX_BYTES + 64 * 1024;
    const std::string body(first + 1024 * 1024, 'x');
    for (bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "with its length" : "chunked");
        ScriptedReply reply = ScriptedReply("storage", "/pictures/huge.png").withBody(body).inChunks({first}, 6000);
        if (!declared)
            reply.withChunkedEncoding();
        server.script(reply);
        auto loader = rt::Loader::create();
        auto o = start(loader, storage("/pictures/huge.png"));
        EXPECT_TRUE(loop->runUntil([&] { return !o->end.empty(); }, 4000)) << "waited for the whole body";
        EXPECT_EQ(o->end, "ioError 2124");
        EXPECT_NE(o->text.find("Loaded file is too large"), std::string::npos) << o->text;
    }
}

// Neither a host that falls silent nor one that trickles keeps a picture waiting for good: both
// end, on the loop's clock, in an error naming the address and the bound.
TEST_F(ImageLoading, ASilentOrTricklingHostEndsTheLoad)
{
    auto picture = brimble::PngEncoder::encode(*rt::BitmapData::create(2, 2, false, 0xFF336699));
    const std::string png(picture.begin(), picture.end());
    server.script(ScriptedReply("storage", "/pictures/silent.png").withBody(png).withDelay(2000));
    server.script(brimble::testing::trickling("storage", "/pictures/trickle.png", png + std::string(400, '\0')));

    auto silentLoader = rt::Loader::create();
    auto silent = start(silentLoader, storage("/pictures/silent.png"));
    // A short run gets the request going; with the reply held back 2 s, the load must still be
    // open.
    loop->runUntil([] { return false; }, 100);
    EXPECT_TRUE(silent->end.empty());
    loop.advance(brimble::ImageFetcher::IDLE_TIMEOUT_MS);
    loop.runUntilIdle();
    EXPECT_EQ(silent->end, "ioError 2036");
    EXPECT_EQ(silent->text,
        "Error #2036: Load Never Completed. URL: " + storage("/pictures/silent.png")
            + " (nothing received for 15000 ms)");

    auto trickleLoader = rt::Loader::create();
    auto trickle = start(trickleLoader, storage("/pictures/trickle.png"));
    // Arriving bytes keep renewing the idle time here, so the overall deadline is what has to end
    // the load.
    double waited = brimble::testing::waitWhileTrickling(loop, [&] { return !trickle->end.empty(); });
    EXPECT_EQ(trickle->end, "ioError 2036");
    EXPECT_EQ(trickle->text,
        "Error #2036: Load Never Completed. URL: " + storage("/pictures/trickle.png")
            + " (not complete after 60000 ms)");
    EXPECT_LE(waited, brimble::ImageFetcher::LOAD_TIMEOUT_MS + 5000);
}

} // namespace
