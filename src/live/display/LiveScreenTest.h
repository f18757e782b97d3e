#pragma once

// The live screens' test fixture: the live fixture with the game's art, a 640 by 960 stage, and
// the live manager set up, so that screens, views and controllers work as in the game.

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "live/BBLiveManager.h"
#include "live/LiveTestLibrary.h"
#include "runtime/display/Stage.h"
#include "tween/FrameTween.h"
#include "ui/UIUtils.h"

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

class LiveScreenTest : public LiveTest {
protected:
    LiveScreenTest() { manager->init(); }
    LiveScreens& screens() { return *game.screens; }

    LiveArtStage art;
    std::shared_ptr<rt::Stage>& stage {art.stage};
    std::shared_ptr<BBLiveManager> manager {std::make_shared<BBLiveManager>()};
};

} // namespace brimble::testing
