/*
 * Drives the alert through a hand-run loop, with a video driver that cannot show the box, to check
 * the fallback answer and its timing.
 */
#include "runtime/dialog/SystemAlert.h"

#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SystemAlert, WithoutADisplayTheFirstButtonAnswersOnALaterTurn)
{
    // Made before show(), which attaches its channel to the current loop.
    rt::testing::ManualLoop loop;
    // SDL's dummy video driver shows no message box.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::optional<unsigned> pressed;
    rt::SystemAlert::show({"Title", "Message", "NO", std::string("YES")}, [&](unsigned index) { pressed = index; });
    EXPECT_FALSE(pressed); // never inside show()
    EXPECT_TRUE(loop->runUntil([&] { return pressed.has_value(); }));
    EXPECT_EQ(pressed, 0u);
    ::unsetenv("SDL_VIDEODRIVER");
}

} // namespace
