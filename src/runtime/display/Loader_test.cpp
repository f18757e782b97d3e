/*
 * Tests how loads share the decoding threads, how the waiting queue is bounded and how a transfer
 * is stopped. The GatedDecoding fixture installs a pixel decoder that blocks until open is called,
 * so a test can hold every worker busy, fill the queue behind them and look at what was refused.
 * The loop has to be run by hand: once to hand the posted loads to the pool, and again after the
 * gate opens to receive the results. The transfer test uses a fake fetcher instead and drives its
 * callbacks directly.
 */
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>

using namespace rt;

namespace {

// Pixel decoders held at a gate until the test opens it, recording the threads they run on and
// how many ran at once.
class GatedDecoding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The decoder captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        Loader::setPixelDecoder([this](const std::vector<std::uint8_t>&, int) -> std::shared_ptr<BitmapData> {
            // The value after the increment includes this decode, so the largest one seen is the
            // true peak.
            int now = ++running;
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
                most = std::max(most, now);
            }
            gate.wait();
            --running;
            return BitmapData::create(2, 2);
        });
    }
    void TearDown() override
    {
        // The gate must open first: setPixelDecoder waits for running decodes, and those wait at
        // the gate, so the other order would hang.
        open();
        Loader::setPixelDecoder(nullptr);
    }
    void open()
    {
        // A promise throws when set twice, and both a test and TearDown call this; the exchange
        // lets the first call through alone.
        if (!opened.exchange(true))
            opener.set_value();
    }
    // The decoders run on real threads: this waits in real time, at most five seconds.
    bool waitForRunning(int n)
    {
        for (int i = 0; i < 5000 && running != n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return running == n;
    }

    struct Load {
        std::shared_ptr<Loader> loader {Loader::create()};
        std::string end; // "complete", or the error's text
        std::thread::id heardOn;
    };
    std::shared_ptr<Load> start(std::size_t size = 3)
    {
        auto load = std::make_shared<Load>();
        // The listeners take a raw pointer because a shared one would form a cycle through the
        // loader, its info and the listener. `loads` keeps the object alive instead.
        Load* l = load.get();
        load->loader->contentLoaderInfo()->addEventListener(Event::COMPLETE, [l] {
            l->end = "complete";
            l->heardOn = std::this_thread::get_id();
        });
        load->loader->contentLoaderInfo()->addEventListener(IOErrorEvent::IO_ERROR, [l](IOErrorEvent& e) {
            l->end = e.text();
            l->heardOn = std::this_thread::get_id();
        });
        // The content of the bytes does not matter, since the gated decoder ignores it; the size
        // is what counts towards the pool's bound.
        load->loader->loadBytes(std::vector<std::uint8_t>(size, 1));
        loads.push_back(load);
        return load;
    }
    std::size_t ended(const std::string& how) const
    {
        // An empty `how` counts loads that ended in any way; otherwise the end text must contain
        // it.
        return std::size_t(std::count_if(loads.begin(), loads.end(),
            [&](const auto& l) { return how.empty() ? !l->end.empty() : l->end.find(how) != std::string::npos; }));
    }

    // Declared first, so it exists before any load is started and is destroyed after them.
    rt::testing::ManualLoop loop;
    std::promise<void> opener;
    std::shared_future<void> gate {opener.get_future().share()};
    std::atomic<bool> opened {false};
    std::atomic<int> running {0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    int most {0};
    std::vector<std::shared_ptr<Load>> loads;
};

TEST_F(GatedDecoding, AFewThreadsDecodeEveryPictureAndWhatWaitsIsBounded)
{
    for (int i = 0; i < Loader::DECODE_THREADS; ++i)
        start();
    loop.runUntilIdle();
    // All three workers must have taken their job, or those jobs would still count as waiting and
    // shift the numbers below.
    ASSERT_TRUE(waitForRunning(Loader::DECODE_THREADS));
    // 258 more loads are started: 256 fill the queue and 2 are refused.
    for (std::size_t i = 0; i < Loader::MAX_WAITING_DECODES + 2; ++i)
        start();
    loop.runUntilIdle();
    // The two beyond the bound end at once; the others wait for a thread.
    EXPECT_EQ(ended(""), 2u);
    EXPECT_EQ(ended("too many pictures are waiting"), 2u);

    open();
    EXPECT_TRUE(loop->runUntil([&] { return ended("") == loads.size(); }, 10000));
    // 3 decoding plus 256 waiting make 259 of the 261 loads.
    EXPECT_EQ(ended("complete"), Loader::DECODE_THREADS + Loader::MAX_WAITING_DECODES);
    EXPECT_LE(threads.size(), std::size_t(Loader::DECODE_THREADS));
    // Exactly three, because the gate held three decodes at the same time.
    EXPECT_EQ(most, Loader::DECODE_THREADS);
    for (const auto& l : loads)
        EXPECT_EQ(l->heardOn, std::this_thread::get_id()) << "every result comes on the script thread";
}

TEST_F(GatedDecoding, WhatWaitsIsBoundedInBytesToo)
{
    for (int i = 0; i < Loader::DECODE_THREADS; ++i)
        start();
    loop.runUntilIdle();
    ASSERT_TRUE(waitForRunning(Loader::DECODE_THREADS));
    // 33554432 / 4194304 = 8 files fill the bound exactly, so the ninth is the one refused. A file
    // of exactly MAX_BYTES is still accepted by finish.
    const std::size_t files = Loader::MAX_WAITING_BYTES / Loader::MAX_BYTES;
    for (std::size_t i = 0; i < files + 1; ++i)
        start(Loader::MAX_BYTES);
    loop.runUntilIdle();
    // The file that would pass the bound fails at once, far below the count's.
    EXPECT_EQ(ended(""), 1u);
    // The loads reach the pool in the order they were started, so the refused one is the last.
    EXPECT_NE(loads.back()->end.find("too many pictures are waiting"), std::string::npos) << loads.back()->end;
    open();
    EXPECT_TRUE(loop->runUntil([&] { return ended("") == loads.size(); }, 10000));
    EXPECT_EQ(ended("complete"), Loader::DECODE_THREADS + files);
}

TEST_F(GatedDecoding, ADecoderReplacedRunsNoMoreAndTheLoadsThatWaitedForItFail)
{
    for (int i = 0; i < Loader::DECODE_THREADS + 2; ++i)
        start();
    loop.runUntilIdle();
    ASSERT_TRUE(waitForRunning(Loader::DECODE_THREADS));
    // setPixelDecoder blocks this thread until the three held decodes end, so another thread has
    // to open the gate. The delay gives it time to empty the queue first; otherwise a freed worker
    // could take one of the two waiting jobs.
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        open();
    });
    Loader::setPixelDecoder(nullptr);
    EXPECT_EQ(running, 0) << "a decode still runs after its decoder was taken away";
    later.join();
    // Both kinds of result are posted to the loop, so none is heard until it runs. The three
    // decodes that were running still complete; the two that waited fail.
    EXPECT_TRUE(loop->runUntil([&] { return ended("") == loads.size(); }, 10000));
    EXPECT_EQ(ended("complete"), std::size_t(Loader::DECODE_THREADS));
    EXPECT_EQ(ended("decoding stopped"), 2u);
}

// A fetch that only reports what the test tells it to, and counts the stops it is asked for.
TEST(LoaderTransfer, ATransferIsStoppedOnceItPassesTheLimitOrTheLoadIsClosed)
{
    rt::testing::ManualLoop loop;
    struct Row {
        const char* name;
        std::uint64_t loaded, total;
        bool close;
        const char* error;
    };
    // One byte past the limit, 4194305, the number the expected texts contain.
    const std::uint64_t over = Loader::MAX_BYTES + 1;
    // A total of 0 stands for an unknown size, so the second row can be caught by the bytes
    // received alone.
    for (const Row& r : {Row {"declared too large", 1024, over, false, "too large: 4194305 bytes"},
             Row {"received too much", over, 0, false, "too large: at least 4194305 bytes"},
             Row {"closed", 1024, 0, true, ""}}) {
        SCOPED_TRACE(r.name);
        int stops = 0;
        std::function<void(std::uint64_t, std::uint64_t)> progress;
        std::function<void(std::vector<std::uint8_t>)> done;
        Loader::setFetcher([&](const std::string&, auto onDone, auto, auto onProgress) -> Loader::Cancel {
            done = onDone;
            progress = onProgress;
            // Counts how often the Loader asks for a stop; the first two rows stop from within
            // progress, the third from close.
            return [&] { ++stops; };
        });
        auto loader = Loader::create();
        std::vector<std::string> events;
        loader->contentLoaderInfo()->addEventListener(
            IOErrorEvent::IO_ERROR, [&](IOErrorEvent& e) { events.push_back(e.text()); });
        loader->contentLoaderInfo()->addEventListener(Event::COMPLETE, [&] { events.push_back("complete"); });
        loader->load("https://pictures.test/p.png");
        progress(r.loaded, r.total);
        if (r.close)
            loader->close();
        EXPECT_EQ(stops, 1);
        // Whatever the stopped transfer still reports is not heard.
        done(std::vector<std::uint8_t>(8, 0));
        loop.runUntilIdle();
        if (*r.error) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_NE(events[0].find(r.error), std::string::npos) << events[0];
        } else {
            EXPECT_TRUE(events.empty());
        }
        // The fetcher refers to this row's locals, so it is removed before they go out of scope.
        Loader::setFetcher(nullptr);
    }
}

} // namespace
