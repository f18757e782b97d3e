#pragma once

#include "runtime/loop/EventDispatcher.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brimble {

// Runs queued work a few items per frame: on each "enterFrame" of the stage it starts items while
// less than half the frame's duration (at the loop's frame rate) has been spent on them. An item is
// never interrupted, so a frame may overrun by its last item; every frame that finds work runs at
// least one.
class Scheduler {
public:
    Scheduler() = delete;

    static constexpr double FRAME_TIME_ALLOCATION_RATE = 0.5;

    // The source of the frame events; replaces (and stops listening to) the previous one.
    static void setStage(const std::shared_ptr<rt::EventDispatcher>& stage);
    // Appends work to the queue; nothing runs before the next frame. The name labels it in the log.
    static void schedule(std::function<void()> func, std::optional<std::string> name = std::nullopt);

    // Drops the queue and the stage.
    static void resetForTesting();

private:
    class Work {
    public:
        Work(std::function<void()> func, std::optional<std::string> name)
            : _func(std::move(func))
            , _name(std::move(name))
        {
        }
        // Runs the work; its duration in whole milliseconds of the loop's clock.
        int execute();
        std::string toString() const;

    private:
        std::function<void()> _func;
        std::optional<std::string> _name;
    };

    static void onEnterFrame();

    static std::weak_ptr<rt::EventDispatcher> _stage;
    static rt::ListenerId _listener;
    static std::deque<Work> _works;
};

} // namespace brimble
