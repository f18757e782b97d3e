#pragma once

#include "runtime/loop/ManualLoop.h"
#include "tween/FrameTween.h"

#include <gtest/gtest.h>

namespace brimble::testing {

// A manual loop at 10 frames a second (one frame each 100 ms) and an engine reset before and after.
class TweenTest : public ::testing::Test {
protected:
    TweenTest()
    {
        FrameTween::resetForTesting();
        loop->setFrameRate(10);
    }
    ~TweenTest() override { FrameTween::resetForTesting(); }

    rt::testing::ManualLoop loop;
};

} // namespace brimble::testing
