#include "shell/SignalWatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>

namespace {

// The signal arrives on the watch's thread as a plain call; the process is not ended.
TEST(SignalWatch, TurnsTerminationSignalsIntoCalls)
{
    std::promise<int> term;
    std::promise<int> interrupt;
    int calls = 0;
    {
        brimble::SignalWatch watch([&](int signal) {
            ++calls;
            (signal == SIGTERM ? term : interrupt).set_value(signal);
        });
        std::raise(SIGTERM);
        EXPECT_EQ(term.get_future().get(), SIGTERM);
        std::raise(SIGINT);
        EXPECT_EQ(interrupt.get_future().get(), SIGINT);
    }
    EXPECT_EQ(calls, 2);
    // The previous handling is back: an ignored signal stays ignored.
    auto previous = std::signal(SIGTERM, SIG_IGN);
    {
        brimble::SignalWatch watch([](int) {});
    }
    EXPECT_EQ(std::signal(SIGTERM, previous), SIG_IGN);
}

} // namespace
