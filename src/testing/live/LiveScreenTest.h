#pragma once

// The live screens' test fixture: the live fixture with the game's art, a 640 by 960 stage, and
// the live manager set up, so that screens, views and controllers work as in the game.

#include "live/BBLiveManager.h"
#include "testing/live/LiveArtStage.h"
#include "testing/live/LiveTestLibrary.h"

namespace brimble::testing {

class LiveScreenTest : public LiveTest {
protected:
    LiveScreenTest() { manager->init(); }
    LiveScreens& screens() { return *game.screens; }

    LiveArtStage art;
    std::shared_ptr<rt::Stage>& stage {art.stage};
    std::shared_ptr<BBLiveManager> manager {std::make_shared<BBLiveManager>()};
};

} // namespace brimble::testing
