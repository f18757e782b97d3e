/*
 * Spreads queued work over frames. Callers append to a static queue, and the stage's frame event
 * drains it from the front until the time budget is spent or the queue is empty. Work therefore
 * runs only once a stage is set and dispatches frames; items queued earlier wait.
 */
#include "core/scheduler/Scheduler.h"

#include "core/log/Logger.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <cstdint>

namespace brimble {

// Weak, so the scheduler does not keep the stage alive; a stage that is already gone is simply
// skipped when unsubscribing.
std::weak_ptr<rt::EventDispatcher> Scheduler::_stage;
rt::ListenerId Scheduler::_listener {0};
std::deque<Scheduler::Work> Scheduler::_works;

const rt::testing::ResetOnce resetRegistration {"brimble::Scheduler", &Scheduler::resetForTesting};

int Scheduler::Work::execute()
{
    int start = rt::getTimer();
    _func();
    return rt::getTimer() - start;
}

std::string Scheduler::Work::toString() const
{
    return _name && !_name->empty() ? *_name : "Anonymous";
}

void Scheduler::setStage(const std::shared_ptr<rt::EventDispatcher>& stage)
{
    if (!stage)
        throw rt::ArgumentError("The scheduler needs a stage.");
    // Must come before the two assignments below, since _listener is an id given out by the old
    // stage.
    if (auto previous = _stage.lock())
        previous->removeEventListener(rt::Event::ENTER_FRAME, _listener);
    _stage = stage;
    _listener = stage->addEventListener(rt::Event::ENTER_FRAME, [] { onEnterFrame(); });
}

void Scheduler::schedule(std::function<void()> func, std::optional<std::string> name)
{
    _works.emplace_back(std::move(func), std::move(name));
}

void Scheduler::onEnterFrame()
{
    // Leaves early so that idle frames write no log line.
    if (_works.empty())
        return;
    // At frame rate 0 no frames come from the loop; a frame dispatched by hand then drains all.
    const double budget = 1000.0 / rt::Loop::current().frameRate() * FRAME_TIME_ALLOCATION_RATE;
    std::int64_t elapsed = 0;
    std::string report;
    // Time is checked before an item starts, not during it, and the queue is looked at afresh, so
    // work added by a running item can still join this frame.
    while (static_cast<double>(elapsed) < budget && !_works.empty()) {
        // Off the queue before it runs: an item that throws is lost, the rest wait for next frame.
        Work work = std::move(_works.front());
        _works.pop_front();
        int taken = work.execute();
        if (!report.empty())
            report += ", ";
        report += work.toString();
        elapsed += taken;
        // Compares the single item with the whole budget: at 24 frames per second (20.8 ms) 21 ms
        // is reported, 20 ms is not.
        if (taken > budget)
            Logger::info("Scheduler",
                work.toString() + " took too long to execute. You should split your work in smaller chunks.");
    }
    // Skipped when an item throws, because the exception leaves the method.
    Logger::info("Scheduler", "Executed " + report);
}

void Scheduler::resetForTesting()
{
    if (auto stage = _stage.lock())
        stage->removeEventListener(rt::Event::ENTER_FRAME, _listener);
    _stage.reset();
    _listener = 0;
    _works.clear();
}

} // namespace brimble
