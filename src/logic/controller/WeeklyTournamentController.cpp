#include "logic/controller/WeeklyTournamentController.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IPushNotificationManager.h"
#include "logic/HeaderFeed.h"
#include "runtime/values/Random.h"

#include <cmath>
#include <string>

namespace brimble {

namespace {
// Repeats every week.
constexpr int WEEKLY = 2;
// The notification comes within ten minutes after the reset, so that not every device asks at once.
constexpr double NOTIFICATION_SPREAD_S = 600;
constexpr int NOTIFICATION_TEXTS = 5;
} // namespace

void WeeklyTournamentController::setWeeklyScoreResetTimestamp(std::int32_t value)
{
    if (value == weeklyScoreResetTimestamp)
        return;
    // A week cannot end at or before 1970: such a value is a broken reply, not a new week.
    if (value <= 0) {
        Logger::warn("WeeklyTournamentController", "weekly reset timestamp ignored: " + std::to_string(value));
        return;
    }
    weeklyScoreResetTimestamp = value;
    HeaderFeed::weeklyScoreReset().dispatch(value);
    const auto at = static_cast<std::int64_t>(value) + static_cast<std::int64_t>(rt::random() * NOTIFICATION_SPREAD_S);
    const int textNumber = static_cast<int>(std::floor(1 + rt::random() * NOTIFICATION_TEXTS));
    auto* game = IGame::instance();
    const std::string key = "WEEKLY_SCORE_RESET_NOTIFICATIONS_" + std::to_string(textNumber);
    const std::string text = game ? game->getText(key) : key;
    if (pushNotificationManager)
        pushNotificationManager->sendLocalNotification(text, at, WEEKLY);
}

} // namespace brimble
