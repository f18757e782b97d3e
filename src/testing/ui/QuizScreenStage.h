#pragma once

// What the quiz screen needs around it in a test or a benchmark: the symbol library with the
// widget bases, an empty screen registry, a 640 x 960 stage at scale 1, the English texts and the
// platform library configured with nobody signed in (the pictures ask it). For tests and
// benchmarks only.

#include "art/SymbolLibrary.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "runtime/display/MovieClip.h"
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

// The intro (the players' panels) and the game zone, centred on the stage as the quiz screen
// lays them out, for the tests of the screen's parts that reach into both.
struct QuizIntroAndZone {
    static QuizIntroAndZone addTo(const std::shared_ptr<rt::Stage>& stage)
    {
        QuizIntroAndZone scene {SymbolLibrary::instance().createAs<rt::MovieClip>("ui.assets.PlayQuiz.GameIntro"),
            SymbolLibrary::instance().createAs<rt::MovieClip>("ui.assets.PlayQuiz.CoreGame")};
        for (const auto& clip : {scene.intro, scene.zone}) {
            clip->setX(320);
            clip->setY(480);
            stage->addChild(clip);
        }
        return scene;
    }
    // Before QuizScreenStage::tearDown, so that nothing of the round is on the stage as it settles.
    void removeFrom(const std::shared_ptr<rt::Stage>& stage) const
    {
        for (const auto& clip : {intro, zone})
            stage->removeChild(clip);
    }

    std::shared_ptr<rt::MovieClip> intro;
    std::shared_ptr<rt::MovieClip> zone;
};

} // namespace brimble::testing
