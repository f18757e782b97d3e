#pragma once

// The game's art, tween engine and stage as the live screens find them in the game, for tests
// and benchmarks of those screens.

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "runtime/display/Stage.h"
#include "tween/FrameTween.h"
#include "ui/UIUtils.h"

#include <memory>

namespace brimble::testing {

// The game's art and tween engine, fresh, and a 640 by 960 stage.
struct LiveArtStage {
    LiveArtStage()
    {
        FrameTween::resetForTesting();
        SymbolLibrary::resetForTesting();
        Button::resetForTesting();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
    }
    ~LiveArtStage()
    {
        stage->removeChildren();
        UIUtils::stage = nullptr;
        FrameTween::resetForTesting();
    }
    std::shared_ptr<rt::Stage> stage {rt::Stage::create(640, 960)};
};

} // namespace brimble::testing
