/*
 * Connects the game to Apple's Game Center: it signs the player in, then passes on achievement
 * progress and the best weekly score. A returning player, the achievement screen and the popup's
 * button all lead to authenticate(), whose outcome arrives through signals that set `activated`.
 * Reports and the achievement view do nothing until that is true. Flags on the player's record
 * decide whether the popup is still to be shown and whether a returning player is signed in again.
 */
#include "platform/GameCenterManager.h"

#include "brimsdk/utils/BrimTools.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/UserFlagsController.h"
#include "platform/native/GameCenter.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace brimble {

namespace {

void addFlag(const char* flag)
{
    if (UserFlagsController* flags = UserFlagsController::instance())
        flags->addFlag(flag);
}

} // namespace

GameCenterManager& GameCenterManager::create()
{
    // An earlier manager is destroyed inside reset(), and its destructor may clear the current
    // pointer, so setCurrent() comes after it.
    s_instance.reset(new GameCenterManager());
    IGameCenter::setCurrent(s_instance.get());
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::GameCenterManager", &GameCenterManager::resetForTesting};
    return *s_instance;
}

GameCenterManager::~GameCenterManager()
{
    // Another implementation may have been made current since; it is then left in place.
    if (IGameCenter::current() == this)
        IGameCenter::setCurrent(nullptr);
}

std::string GameCenterManager::prefix()
{
    return GameConstants::isPremium ? "brimble.premium." : "brimble.free.";
}

bool GameCenterManager::userHasFlag(const char* flag) const
{
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    return user && user->hasFlag(flag);
}

void GameCenterManager::authenticateReturningUser()
{
    if (userHasFlag(HAS_AUTHENTICATED))
        authenticate();
}

void GameCenterManager::onEnterAchievementScreen()
{
    // Having been shown the popup is what counts, not accepting it: a player who declined goes
    // straight to sign-in on the next visit.
    if (userHasFlag(HAS_SEEN_POPUP))
        authenticate();
    else
        showAuthenticatePopup();
}

void GameCenterManager::showAuthenticatePopup()
{
    IGame* game = IGame::instance();
    // The flag is kept on the player's record: without a record there is nowhere to remember it.
    if (!game || !game->getUser() || !brim::BrimTools::isiOS() || game->isBeginnerPlayer()
        || userHasFlag(HAS_SEEN_POPUP))
        return;
    addFlag(HAS_SEEN_POPUP);
    if (const auto& screens = game->screenManager()) {
        // The popup can outlive the manager; its button then finds the weak pointer expired and
        // does not touch `this`.
        std::weak_ptr<bool> alive = _alive;
        screens->showTwoButtonPopup(
            TranslationManager::getText("GAME_CENTER_POPUP_TITLE"),
            TranslationManager::getText("GAME_CENTER_POPUP_TEXT"),
            [this, alive] {
                if (alive.lock())
                    authenticate();
            },
            nullptr);
    }
}

void GameCenterManager::authenticate()
{
    try {
        // Called before the handlers go on: if it throws, none are added and _handlersAdded stays
        // false, so the next attempt starts afresh.
        GameCenter::authenticateLocalPlayer();
        // Each sign-in asks again, but the handlers go on the signals once: a second set would
        // report every outcome twice.
        if (!_handlersAdded) {
            std::weak_ptr<bool> alive = _alive;
            auto handler = [this, alive](void (GameCenterManager::*member)()) {
                return [this, alive, member] {
                    if (alive.lock())
                        (this->*member)();
                };
            };
            GameCenter::localPlayerAuthenticated().add(handler(&GameCenterManager::onLocalPlayerAuthenticated));
            GameCenter::localPlayerNotAuthenticated().add(handler(&GameCenterManager::onLocalPlayerNotAuthenticated));
            GameCenter::localPlayerAchievementReported().add(
                handler(&GameCenterManager::onLocalPlayerAchievementReported));
            GameCenter::localPlayerAchievementReportFailed().add(
                handler(&GameCenterManager::onLocalPlayerAchievementReportFailed));
            GameCenter::localPlayerScoreReported().add(handler(&GameCenterManager::onLocalPlayerScoreReported));
            GameCenter::localPlayerScoreReportFailed().add(handler(&GameCenterManager::onLocalPlayerScoreReportFailed));
            _handlersAdded = true;
        }
        // Means only that nothing above threw; the player counts as signed in once the signal sets
        // `activated`.
        Logger::info("GameCenter supported");
    } catch (const std::exception&) {
        Logger::info("GameCenter not supported");
    }
}

void GameCenterManager::onLocalPlayerAuthenticated()
{
    activated = true;
    addFlag(HAS_AUTHENTICATED);
    Logger::info("GameCenter player authenticated");
}

void GameCenterManager::onLocalPlayerNotAuthenticated()
{
    // HAS_AUTHENTICATED stays set, so authenticateReturningUser() will still try to sign in.
    activated = false;
    Logger::info("GameCenter player not authenticated");
}

// No value means there is nothing to report. Completed records give 1 without a look at the
// numbers; started ones without maxType give 0. With maxType, 3 of 4 gives 0.75 and 5 of 4 is cut
// to 1.
std::optional<double> GameCenterManager::progressOf(const rt::Value& record)
{
    if (record.get("completed").toBoolean())
        return 1.0;
    if (!record.get("started").toBoolean())
        return std::nullopt;
    if (!record.get("maxType").toBoolean())
        return 0.0;
    double progress = record.get("progress").toNumber() / record.get("goal").toNumber();
    // A goal of 0 (or none) gives no ratio at all: the platform takes only 0 to 1.
    if (!std::isfinite(progress))
        return 0.0;
    // The finite test has to come first: std::clamp would hand a NaN, such as 0 / 0, back
    // unchanged.
    return std::clamp(progress, 0.0, 1.0);
}

void GameCenterManager::updateAchievements(const rt::Value& achievements)
{
    if (!activated)
        return;
    // One try covers the loop and the score, so an exception at one record also skips the records
    // after it and the score.
    try {
        if (achievements.isArray()) {
            for (const rt::Value& record : achievements.asArray()->items) {
                // Tests whether there is a value, not whether it is above 0: a started achievement
                // at 0.0 is still reported.
                if (std::optional<double> progress = progressOf(record))
                    GameCenter::reportAchievement(prefix() + record.get("id").toString(), *progress, false);
            }
        }
        // The score goes out even when `achievements` is not an array.
        IGame* game = IGame::instance();
        std::shared_ptr<User> user = game ? game->getUser() : nullptr;
        if (user)
            updateHighscore(user->getBestWeeklyScore());
    } catch (const std::exception& e) {
        Logger::error(std::string("GameCenter reportAchievement error: ") + e.what());
    }
}

void GameCenterManager::onLocalPlayerAchievementReported()
{
    Logger::info("GameCenter onLocalPlayerAchievementReported");
}

void GameCenterManager::onLocalPlayerAchievementReportFailed()
{
    Logger::error("GameCenter onLocalPlayerAchievementReportFailed");
}

void GameCenterManager::updateHighscore(std::int32_t value)
{
    if (!activated)
        return;
    try {
        // The id is brimble.free.highscore or brimble.premium.highscore, so the two editions
        // report their scores separately.
        GameCenter::reportScore(prefix() + "highscore", value);
    } catch (const std::exception& e) {
        Logger::error(std::string("GameCenter updateHighscore error: ") + e.what());
    }
}

void GameCenterManager::onLocalPlayerScoreReported()
{
    Logger::info("GameCenter onLocalPlayerScoreReported");
}

void GameCenterManager::onLocalPlayerScoreReportFailed()
{
    Logger::error("GameCenter onLocalPlayerScoreReportFailed");
}

void GameCenterManager::showAchievements()
{
    if (!activated)
        return;
    try {
        GameCenter::showStandardAchievements();
    } catch (const std::exception& e) {
        Logger::error(std::string("GameCenter showAchievements error: ") + e.what());
    }
}

} // namespace brimble
