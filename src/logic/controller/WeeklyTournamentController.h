#pragma once

#include "core/controller/AbstractController.h"

#include <cstdint>
#include <memory>

namespace brimble {

class IPushNotificationManager;

// Holds when the current week of challenge scores ends: the screens' countdown counts towards it,
// and a weekly local notification announces the reset.
class WeeklyTournamentController : public AbstractController {
public:
    WeeklyTournamentController() = default;

    // Takes the week's end (whole seconds since 1970); the same value again changes nothing.
    virtual void setWeeklyScoreResetTimestamp(std::int32_t value);

    std::int32_t weeklyScoreResetTimestamp {0};
    // Where the reset notification is scheduled; none, none is scheduled.
    std::shared_ptr<IPushNotificationManager> pushNotificationManager;
};

} // namespace brimble
