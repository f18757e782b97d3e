/*
 * Feeds the crash reporter with a count of elapsed seconds, a count of finished quizzes and the id
 * of the current user. A timer tick adds a second and also retries the user hooks until the
 * platform library has an environment; the quiz and account signals do the rest. The state is
 * static, and the listeners hold only a weak reference to one shared token, so dropping or
 * replacing that token silences them without removing them from their signals.
 */
#include "platform/CrashlyticsController.h"

#include "async/Listener.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/LoginService.h"
#include "logic/controller/QuizController.h"
#include "platform/native/AirCrashlytics.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

const rt::testing::ResetOnce resetRegistration {
    "brimble::CrashlyticsController", &CrashlyticsController::resetForTesting};

void CrashlyticsController::start()
{
    s_started = true;
    AirCrashlytics::start();
    // A new token expires the one from an earlier start, so listeners left from then stop counting
    // and nothing is counted twice.
    s_hooks = std::make_shared<int>(0);
    std::weak_ptr<int> alive = s_hooks;
    s_timer = rt::Timer::create(1000, 0);
    s_timer->addEventListener(rt::TimerEvent::TIMER, [alive] {
        if (alive.expired())
            return;
        incrementCounter(ELAPSED_TIME);
        hookUser();
    });
    s_timer->start();
    if (QuizController* quiz = QuizController::instance()) {
        quiz->quizFinished.add(Listener<>::create([alive] {
            if (!alive.expired())
                incrementCounter(QUIZ_PLAYED);
        }));
    }
    // User listeners tied to an earlier token are dead by now, so the flag is cleared to let
    // hookUser add new ones.
    s_userHooked = false;
    hookUser();
}

void CrashlyticsController::hookUser()
{
    // The platform library's services exist once it is configured, which may come after the
    // start: the clock's ticks try again until it is.
    if (s_userHooked || !brim::Brim::environment())
        return;
    s_userHooked = true;
    std::weak_ptr<int> alive = s_hooks;
    auto user = [alive] {
        if (!alive.expired())
            updateUserIdentifier();
    };
    brim::Brim::accountService().updatedMe->add(
        Listener<brim::BrimModelPtr>::create([user](const brim::BrimModelPtr&) { user(); }));
    brim::Brim::loginService().loggedOut->add(Listener<>::create(user));
}

void CrashlyticsController::updateUserIdentifier()
{
    // Without a current user the reporter keeps the last id it was given.
    if (std::shared_ptr<brim::BrimMe> me = brim::Brim::me())
        AirCrashlytics::setUserIdentifier(me->id());
}

void CrashlyticsController::incrementCounter(const std::string& key)
{
    // A key seen for the first time starts at 0, so its first call sends 1. The reporter is given
    // the running total, not the step.
    int& count = s_counters[key];
    ++count;
    AirCrashlytics::setInt(key, count);
}

void CrashlyticsController::resetForTesting()
{
    if (s_timer)
        s_timer->stop();
    s_timer.reset();
    s_hooks.reset();
    s_started = false;
    s_userHooked = false;
    s_counters.clear();
}

} // namespace brimble
