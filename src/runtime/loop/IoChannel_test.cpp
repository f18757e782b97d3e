#include "runtime/loop/IoChannel.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using rt::IoChannel;

// A worker that posts through two channels inside one batch: nothing reaches the loop before
// the batch ends; then everything does, in posting order, and the detached channel's posts drop.
TEST(IoChannelTest, BatchedPostsArriveTogetherInOrderAndDetachedOnesDrop)
{
    rt::testing::ManualLoop loop;
    auto first = IoChannel::create();
    auto second = IoChannel::create();
    auto gone = IoChannel::create();
    first->attachCurrentLoop();
    second->attachCurrentLoop();
    gone->attachCurrentLoop();
    std::vector<std::string> order;
    std::promise<void> posted;
    std::promise<void> finish;
    std::thread worker([&] {
        IoChannel::Batch batch;
        first->post([&] { order.push_back("a1"); });
        second->post([&] { order.push_back("b1"); });
        gone->post([&] { order.push_back("dropped"); });
        first->post([&] { order.push_back("a2"); });
        posted.set_value();
        finish.get_future().wait();
    });
    posted.get_future().wait();
    loop->runUntilIdle();
    EXPECT_TRUE(order.empty()) << "nothing is handed over while the batch lasts";
    gone->detach();
    finish.set_value();
    worker.join();
    loop->runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string> {"a1", "b1", "a2"}));

    // Outside a batch, a post goes straight to the loop.
    order.clear();
    std::thread([&] { first->post([&] { order.push_back("single"); }); }).join();
    loop->runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string> {"single"}));
}

// An I/O object kept past its loop: the loop's end detaches the channel, so a late answer from
// a worker is dropped instead of reaching the freed loop.
TEST(IoChannelTest, ALoopThatEndsFirstDetachesItsChannels)
{
    auto kept = IoChannel::create();
    {
        rt::testing::ManualLoop ended;
        kept->attachCurrentLoop();
    }
    rt::testing::ManualLoop loop;
    auto live = IoChannel::create();
    live->attachCurrentLoop();
    bool keptRan = false;
    bool liveRan = false;
    std::thread([&] {
        kept->post([&] { keptRan = true; });
        live->post([&] { liveRan = true; });
    }).join();
    loop->runUntilIdle();
    EXPECT_FALSE(keptRan);
    EXPECT_TRUE(liveRan);
}

} // namespace
