#include "logic/controller/LocalRetentionController.h"

#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/services/LoginService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IPushNotificationManager.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/SessionController.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/LocalDate.h"
#include "runtime/values/Random.h"

#include <cmath>

namespace brimble {

namespace {

constexpr const char* TAG = "LocalRetentionController";
constexpr double DAY_MS = 86400000;

IPushNotificationManager* push()
{
    IGame* game = IGame::instance();
    return game ? game->pushNotificationManager().get() : nullptr;
}

brim::IStorageManager* storage()
{
    IGame* game = IGame::instance();
    return game ? game->storageManager().get() : nullptr;
}

std::string text(const std::string& key)
{
    IGame* game = IGame::instance();
    return game ? game->getText(key) : key;
}

// A random whole number of minutes from 0 to 9.
double randomMinutes()
{
    return std::floor(rt::random() * 10);
}

} // namespace

std::shared_ptr<LocalRetentionController> LocalRetentionController::create()
{
    auto controller = std::make_shared<LocalRetentionController>();
    controller->start();
    return controller;
}

void LocalRetentionController::start()
{
    std::weak_ptr<LocalRetentionController> weak = weak_from_this();
    brim::LoginService& login = brim::LoginService::instance();
    login.isUserLoggedIn()->onSuccess([weak] {
        if (auto self = weak.lock())
            self->setState(std::string(STATE_LOGGED_IN));
    });
    login.loggedIn->add([weak](const brim::LoginService::MePtr&) {
        if (auto self = weak.lock())
            self->setState(std::string(STATE_LOGGED_IN));
    });
    login.loggedOut->add([weak] {
        if (auto self = weak.lock())
            self->setState(std::string(STATE_LOGGED_OUT));
    });
    if (SessionController* session = SessionController::instance()) {
        session->sessionStarted()->add([weak] {
            if (auto self = weak.lock())
                self->updateSchedule();
        });
    }
    rt::NativeApplication::instance().addEventListener(rt::Event::DEACTIVATE, weak, [weak](rt::Event&) {
        if (auto self = weak.lock())
            self->updateBadgeNumber();
    });
    updateSchedule();
}

std::string LocalRetentionController::state() const
{
    brim::IStorageManager* s = storage();
    std::optional<std::string> stored = s ? s->loadText(STATE_KEY) : std::nullopt;
    return stored && !stored->empty() ? *stored : std::string(STATE_UNKNOWN);
}

void LocalRetentionController::setState(const std::string& value)
{
    const std::string previous = state();
    if (brim::IStorageManager* s = storage())
        s->storeText(STATE_KEY, value);
    updateSchedule(previous);
}

void LocalRetentionController::updateSchedule(const std::string& previousState)
{
    const std::string current = state();
    if (previousState.empty() && current == STATE_UNKNOWN) {
        if (!GameConstants::isPremium)
            scheduleSignupRetention();
        setState(std::string(STATE_NEW_USER));
        return;
    }
    if (current == STATE_LOGGED_IN) {
        if (previousState == STATE_NEW_USER)
            cancelSignupRetention();
        if (enabled("notifDailySpin"))
            scheduleDailySpinRetention();
        else
            cancelDailySpinRetention();
        if (enabled("notifPlaylistsTrial"))
            schedulePlaylistsTrialRetention();
        else
            cancelPlaylistsTrialRetention();
        return;
    }
    if (previousState == STATE_LOGGED_IN && current == STATE_LOGGED_OUT) {
        cancelDailySpinRetention();
        cancelPlaylistsTrialRetention();
    }
}

void LocalRetentionController::schedule(const std::string& message, const rt::Date& date, int id)
{
    if (IPushNotificationManager* p = push())
        p->sendLocalNotification(message, static_cast<std::int64_t>(std::trunc(date.time / 1000)), 0, id);
}

void LocalRetentionController::cancel(int id)
{
    if (IPushNotificationManager* p = push())
        p->cancelLocalNotification(id);
}

void LocalRetentionController::scheduleSignupRetention()
{
    Logger::info(TAG, "Schedule signup retention");
    const double now = std::trunc(rt::now() / 1000);
    const struct {
        double after;
        const char* key;
    } reminders[] = {{600, "LOCAL_NOTIF_SIGNUP_10_MIN"}, {86400, "LOCAL_NOTIF_SIGNUP_1_DAY"},
        {259200, "LOCAL_NOTIF_SIGNUP_3_DAY"}, {604800, "LOCAL_NOTIF_SIGNUP_7_DAY"}};
    int id = NOTIF_ID_SIGNUP;
    for (const auto& r : reminders)
        schedule(text(r.key), rt::Date((now + r.after) * 1000), id++);
}

void LocalRetentionController::cancelSignupRetention()
{
    Logger::info(TAG, "Cancel signup retention");
    for (int i = 0; i < 4; ++i)
        cancel(NOTIF_ID_SIGNUP + i);
}

std::vector<std::string> LocalRetentionController::dailySpinNotificationMessages() const
{
    std::vector<std::string> texts;
    for (int i = 1; i <= 4; ++i)
        texts.push_back(text("LOCAL_NOTIF_DAILY_SPIN_" + std::to_string(i)));
    return texts;
}

void LocalRetentionController::scheduleDailySpinRetention()
{
    Logger::info(TAG, "Schedule daily spin retention");
    std::vector<std::string> texts = dailySpinNotificationMessages();
    std::optional<rt::Date> date;
    int id = NOTIF_ID_DAILY_SPIN;
    while (!texts.empty()) {
        date = getNextDailySpinNotificationDate(date ? &*date : nullptr);
        const auto i = static_cast<std::size_t>(std::floor(rt::random() * static_cast<double>(texts.size())));
        schedule(texts[i], *date, id++);
        texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void LocalRetentionController::cancelDailySpinRetention()
{
    Logger::info(TAG, "Cancel daily spin retention");
    const std::size_t n = dailySpinNotificationMessages().size();
    for (std::size_t i = 0; i < n; ++i)
        cancel(NOTIF_ID_DAILY_SPIN + static_cast<int>(i));
}

rt::Date LocalRetentionController::getNextDailySpinNotificationDate(const rt::Date* previousDate) const
{
    const int hour = number("notifDailySpin", "hour", 20, 0, 23);
    rt::Date date(previousDate ? previousDate->time : rt::now());
    date.time += DAY_MS;
    if (!previousDate && rt::getHours(date) >= hour)
        date.time += DAY_MS;
    rt::setHours(date, hour);
    rt::setMinutes(date, randomMinutes());
    return date;
}

void LocalRetentionController::schedulePlaylistsTrialRetention()
{
    Logger::info(TAG, "Schedule playlists trial retention");
    const std::string message = text("LOCAL_NOTIF_PLAYLISTS_TRIAL");
    std::optional<rt::Date> date;
    for (int id = NOTIF_ID_PLAYLISTS_TRIAL; id <= NOTIF_ID_PLAYLISTS_TRIAL + 1; ++id) {
        date = getNextPlaylistsTrialRetentionDate(date ? &*date : nullptr);
        schedule(message, *date, id);
    }
}

void LocalRetentionController::cancelPlaylistsTrialRetention()
{
    Logger::info(TAG, "Cancel playlists trial retention");
    cancel(NOTIF_ID_PLAYLISTS_TRIAL);
    cancel(NOTIF_ID_PLAYLISTS_TRIAL + 1);
}

rt::Date LocalRetentionController::getNextPlaylistsTrialRetentionDate(const rt::Date* previousDate) const
{
    const int day = number("notifPlaylistsTrial", "day", 3, 0, 6);
    const int hour = number("notifPlaylistsTrial", "hour", 9, 0, 23);
    rt::Date date(previousDate ? previousDate->time : rt::now());
    int k = day - static_cast<int>(rt::getDay(date));
    if (k <= 0)
        k += 7;
    date.time += k * DAY_MS;
    rt::setHours(date, hour);
    rt::setMinutes(date, randomMinutes());
    return date;
}

void LocalRetentionController::updateBadgeNumber()
{
    if (state() != STATE_NEW_USER)
        return;
    if (IPushNotificationManager* p = push())
        p->setBadgeNumberValue(1);
}

bool LocalRetentionController::enabled(const char* group)
{
    const rt::Value value = GameConstants::localRetentionParams.get(group).get("enabled");
    if (value.isBoolean())
        return value.toBoolean();
    Logger::warn(TAG, std::string("\"") + group + ".enabled\" is not a Boolean: on");
    return true;
}

int LocalRetentionController::number(const char* group, const char* member, int fallback, int low, int high)
{
    const rt::Value value = GameConstants::localRetentionParams.get(group).get(member);
    if (value.isNumber() && std::isfinite(value.toNumber()) && value.toNumber() >= low && value.toNumber() <= high)
        return static_cast<int>(std::trunc(value.toNumber()));
    Logger::warn(TAG, std::string("\"") + group + "." + member + "\" is out of range: " + std::to_string(fallback));
    return fallback;
}

} // namespace brimble
