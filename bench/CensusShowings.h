#pragma once

// The screen benchmarks stand each census showing as the census opens it: the table's own way in,
// its expected error boxes, and a wait until the class it names is on top with its pictures in.

#include "testing/census/Census.h"
#include "testing/journeys/ScriptedPlayer.h"
#include "ui/PictureManager.h"

#include <string>

namespace brimble::testing {

// Opens `showing` from a cleared phone; false when its class never comes on top.
inline bool openShowing(Census& census, ScriptedPlayer& player, const CensusArea& area, const CensusShowing& showing)
{
    const std::string onTop = showing.onTop.empty() ? showing.className : showing.onTop;
    census.clearUp(area.player == CensusArea::Player::Returning);
    for (const auto& text : showing.expectedErrors)
        player.expectErrorPopup(text);
    showing.open(census);
    auto stands = [&] {
        std::string top = player.screenOnTop();
        auto at = top.rfind("::");
        return (at == std::string::npos ? top : top.substr(at + 2)) == onTop;
    };
    if (!player.runUntil(stands, 60000))
        return false;
    player.runUntil([] { return PictureManager::loadsInFlight() == 0; }, 10000);
    return true;
}

} // namespace brimble::testing
