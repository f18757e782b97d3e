#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace brimble {

// The game's small animation: update callbacks get a progress from 0 to 1 over `time`
// milliseconds, ticked by an interval timer of about one frame; it completes, with null, when the
// animation has ended. start() returns the tween, so completion callbacks can follow.
class Tween : public Future<rt::Value> {
public:
    using Easing = std::function<double(double)>;
    using Update = std::function<void(double)>;

    // The frame rate the default step counts with; the application root sets it from the stage.
    static inline std::uint32_t FRAME_RATE {60};

    // A callback may take the progress or nothing.
    template<typename F>
    static std::shared_ptr<Tween> create(
        F onUpdate, double time, double step = std::numeric_limits<double>::quiet_NaN())
    {
        auto tween = std::shared_ptr<Tween>(new Tween(time, step));
        tween->onUpdate(std::move(onUpdate));
        return tween;
    }

    std::shared_ptr<Tween> start();
    template<typename F> std::shared_ptr<Tween> onUpdate(F callback)
    {
        if (_updateCallbacks) {
            if constexpr (std::is_invocable_v<F&, double>)
                _updateCallbacks->push_back(Update(std::move(callback)));
            else
                _updateCallbacks->push_back([fn = std::move(callback)](double) mutable { fn(); });
        }
        return std::static_pointer_cast<Tween>(shared_from_this());
    }
    // Jumps to the end: progress 1, then completion.
    void finish();
    void update(double progress);

    double time() const { return _time; }
    double step() const { return _step; }
    // The tweens started and not yet ended or stopped, each of which ends by itself.
    static int running() { return _running; }

    static std::shared_ptr<Tween> withEasing(
        Update updateFct, double time, Easing easing, double step = std::numeric_limits<double>::quiet_NaN());
    // Sets the numeric property by name on each update.
    static std::shared_ptr<Tween> tweenProperty(std::shared_ptr<rt::ScriptObject> object, std::string property,
        double from, double to, double time, Easing easing = nullptr,
        double step = std::numeric_limits<double>::quiet_NaN());
    // One property of a tween of several; an entry without an easing is linear.
    struct PropertyTween {
        std::shared_ptr<rt::ScriptObject> of;
        std::string property;
        double from {0};
        double to {0};
        Easing easing;
    };
    // The entries are re-read on every update, so a change between ticks shows at the next one.
    static std::shared_ptr<Tween> tweenProperties(std::shared_ptr<std::vector<PropertyTween>> tweens, double time,
        double step = std::numeric_limits<double>::quiet_NaN());

    static double EASING_FULL_SINE(double p);
    static double EASING_HALF_SINE_IN(double p);
    static double EASING_HALF_SINE_OUT(double p);
    static double EASING_BOUNCE_AND_BACK(double p);
    static double EASING_GO_AND_BOUNCE(double p);

    static void resetForTesting() { FRAME_RATE = 60; }

    ~Tween() override;

private:
    Tween(double time, double step);
    void onInterval();
    void arm(double delay);
    void disarm();

    std::optional<std::vector<Update>> _updateCallbacks {std::vector<Update>()};
    double _time {std::numeric_limits<double>::quiet_NaN()};
    double _step {std::numeric_limits<double>::quiet_NaN()};
    std::uint32_t _pid {0};
    bool _armed {false};
    double _start_time {std::numeric_limits<double>::quiet_NaN()};
    static inline int _running {0};
};

} // namespace brimble
