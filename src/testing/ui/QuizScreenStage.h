#pragma once

// What the quiz screen needs around it in a test or a benchmark: the symbol library with the
// widget bases, an empty screen registry, a 640 x 960 stage at scale 1, the English texts and the
// platform library configured with nobody signed in (the pictures ask it). For tests and
// benchmarks only.

#include "brimsdk/core/OfflineLibrary.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Random.h"
#include "testing/ui/PhoneStage.h"
#include "tween/FrameTween.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include <memory>

namespace brimble::testing {

class QuizScreenStage {
public:
    QuizScreenStage() = delete;

    // Sets everything up, draws with `seed`, and hands back the stage; false in `configured`
    // when the platform library did not configure.
    static std::shared_ptr<rt::Stage> setUp(rt::Loop& loop, std::uint64_t seed, bool* configured = nullptr)
    {
        rt::seedRandom(seed);
        auto stage = phoneStage();
        const bool ok = brim::testing::configureOffline(loop);
        if (configured)
            *configured = ok;
        loop.setFrameRate(60);
        return stage;
    }
    // Undoes setUp once the screens have left the stage.
    static void tearDown(rt::Loop& loop)
    {
        // The tweens stop first, so that none moves a screen while the library settles.
        FrameTween::resetForTesting();
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop);
    }
};

} // namespace brimble::testing
