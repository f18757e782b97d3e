/*
 * Puts the process-wide state of the game and the platform library back by calling one static
 * reset after another, without arguments or a result. It begins with the platform library's core,
 * goes on to the game's constants, configuration and instance, and ends with the services and the
 * managers of the popup header. A new singleton needs its own line here, or what one test leaves
 * in it reaches the next test of the same process.
 */
#pragma once

// For tests that build a game: every singleton the game and the platform library keep, back to
// where a fresh program starts.

#include "core/scheduler/Scheduler.h"
#include "app/game/Game.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/server/ServerRequest.h"
#include "logic/BBServerRequest.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/SettingsController.h"
#include "media/SongPlayerManager.h"
#include "ui/SmileyManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/interstitials/InterstitialManager.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/BestWeeklyScoreUIManager.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/popups/header/GenreCountUIManager.h"
#include "ui/popups/header/NotTriedPlaylistUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/popups/header/VipTimeUIManager.h"

namespace brimble::testing {

// Being inline, the definition can be included by several test sources of one program.
inline void resetGameForTesting()
{
    brim::Brim::resetForTesting();
    brim::Store::resetForTesting();
    brim::BrimSignalQueue::resetForTesting();
    brim::LocalDatabase::resetForTesting();
    brim::BrimSdkConfig::resetForTesting();
    // Tests assign these constants directly, for example isPremium or bundleId, so a value set by
    // one test would otherwise decide the outcome of another.
    GameConstants::resetToDefaults();
    GameConfig::resetForTesting();
    Game::resetForTesting();
    Logger::resetForTesting();
    Scheduler::resetForTesting();
    User::resetForTesting();
    ServerCallManager::resetForTesting();
    BBServerRequest::resetForTesting();
    brim::ServerRequest::resetForTesting();
    InterstitialManager::resetForTesting();
    TranslationManager::resetForTesting();
    SettingsController::resetForTesting();
    SmileyManager::resetForTesting();
    SongPlayerManager::resetForTesting();
    BestMatchesClockUIManager::resetForTesting();
    ClockUIManager::resetForTesting();
    VipTimeUIManager::resetForTesting();
    CashAmountUIManager::resetForTesting();
    PowerUpUIManager::resetForTesting();
    GenreCountUIManager::resetForTesting();
    NotTriedPlaylistUIManager::resetForTesting();
    BestWeeklyScoreUIManager::resetForTesting();
}

} // namespace brimble::testing
