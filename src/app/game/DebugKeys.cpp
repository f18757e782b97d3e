/*
 * Prints counts to the console when a key is released on the stage. listen() ties the stage's
 * key-up event to onKey(), which picks one of two reports by key code: the header's UI managers
 * through their static counters, or the four data proxies reached through the game. Nothing is
 * printed until listen() has been called, as the constructor only keeps the game.
 */
#include "app/game/DebugKeys.h"

#include "app/game/Game.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Stage.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/BestWeeklyScoreUIManager.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/popups/header/GenreCountUIManager.h"
#include "ui/popups/header/NotTriedPlaylistUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/popups/header/VipTimeUIManager.h"

#include <cstdio>
#include <string>

namespace brimble {

namespace {

// Straight to the console: the lines bypass the logger and its callback.
void printLine(const std::string& line)
{
    // The newline is joined on first so that text and line end go out in one call; the flush shows
    // the line at once even when stdout is buffered, as in a pipe.
    std::string out = line;
    out += '\n';
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

DebugKeys::DebugKeys(Game& game)
    : _game(game)
{
}

void DebugKeys::listen(const std::shared_ptr<rt::Stage>& stage)
{
    // The handler holds a bare this, so the subscription must end no later than this object.
    _subscriptions.listen(stage, rt::KeyboardEvent::KEY_UP, [this](rt::KeyboardEvent& event) { onKey(event); });
}

void DebugKeys::onKey(rt::KeyboardEvent& event)
{
    // 49 and 50 are the codes of the digits 1 and 2; other keys print nothing.
    if (event.keyCode == 49) {
        printLine("-----------------------------------");
        printLine("BestMatchesClockUIManager: - " + std::to_string(BestMatchesClockUIManager::getCount()));
        printLine("BestWeeklyScoreUIManager:  - " + std::to_string(BestWeeklyScoreUIManager::getCount()));
        printLine("CashAmountUIManager:       - " + std::to_string(CashAmountUIManager::getCount()));
        printLine("ClockUIManager:            - " + std::to_string(ClockUIManager::getCount()));
        printLine("GenreCountUIManager:       - " + std::to_string(GenreCountUIManager::getCount()));
        printLine("NotTriedPlaylistUIManager: - " + std::to_string(NotTriedPlaylistUIManager::getCount()));
        printLine("PowerUpUIManager:          - " + std::to_string(PowerUpUIManager::getCount()));
        printLine("VipTimeUIManager:          - " + std::to_string(VipTimeUIManager::getCount()));
    } else if (event.keyCode == 50) {
        printLine("-----------------------------------");
        // The proxies need no null check: Game makes them in step 4 of its constructor and these
        // keys only in step 16.
        printLine("MatchProxy:   - " + std::to_string(_game.matchProxy()->getCount()));
        printLine("OffersProxy:  - " + std::to_string(_game.offers()->getCount()));
        printLine("ProfileProxy: - " + std::to_string(_game.profileProxy()->getCount()));
        printLine("SessionProxy: - " + std::to_string(_game.session()->getCount()));
    }
}

} // namespace brimble
