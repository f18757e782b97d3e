#pragma once

#include "core/controller/AbstractController.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// Schedules the device's local notifications that bring a player back (sign-up reminders, daily
// spin and playlist reminders) from the login state it keeps in a small local file, and sets the
// badge for players who never signed up. Its listeners hold it weakly: the start-up keeps it.
class LocalRetentionController : public AbstractController,
                                 public std::enable_shared_from_this<LocalRetentionController> {
public:
    static constexpr std::string_view STATE_KEY = "LocalRetentionController.state";
    static constexpr std::string_view STATE_UNKNOWN = "Unknown";
    static constexpr std::string_view STATE_NEW_USER = "NewUser";
    static constexpr std::string_view STATE_LOGGED_IN = "LoggedIn";
    static constexpr std::string_view STATE_LOGGED_OUT = "LoggedOut";
    static constexpr int NOTIF_ID_SIGNUP = 1000;
    static constexpr int NOTIF_ID_DAILY_SPIN = 2000;
    static constexpr int NOTIF_ID_PLAYLISTS_TRIAL = 3000;

    // Built, its listeners registered and the schedule brought up to date.
    static std::shared_ptr<LocalRetentionController> create();
    LocalRetentionController() = default;

    std::string state() const;
    void setState(const std::string& value);
    void updateSchedule(const std::string& previousState = {});
    void scheduleSignupRetention();
    void cancelSignupRetention();
    void scheduleDailySpinRetention();
    void cancelDailySpinRetention();
    rt::Date getNextDailySpinNotificationDate(const rt::Date* previousDate = nullptr) const;
    std::vector<std::string> dailySpinNotificationMessages() const;
    void schedulePlaylistsTrialRetention();
    void cancelPlaylistsTrialRetention();
    rt::Date getNextPlaylistsTrialRetentionDate(const rt::Date* previousDate = nullptr) const;
    void updateBadgeNumber();

private:
    void start();
    void schedule(const std::string& text, const rt::Date& date, int id);
    void cancel(int id);
    // A member of the configured parameters, the built-in default where it is absent or of the
    // wrong kind.
    static bool enabled(const char* group);
    static int number(const char* group, const char* member, int fallback, int low, int high);
};

} // namespace brimble
