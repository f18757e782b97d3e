/*
 * Drives timed animations from an interval timer and the clock. start() notes the time, arms the
 * timer and reports progress 0; onInterval() reports the elapsed share until the time is up, when
 * finish() reports 1, completes the future and drops the callbacks. arm() and disarm() keep the
 * timer, the _armed flag and the shared _running count in step, so the timer must be set and
 * cleared only through them. Property tweens are ordinary tweens whose callback interpolates and
 * calls setProperty().
 */
#include "ui/tween/Tween.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "runtime/values/ScriptObject.h"

#include <algorithm>
#include <numbers>
#include <unordered_map>

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::Tween", &Tween::resetForTesting};

namespace {

// Sets a numeric property by name. Display objects keep their geometry in native fields, not in
// reflected members, so their animated properties are named here.
void setProperty(rt::ScriptObject* object, const std::string& property, double value)
{
    if (!object)
        throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    if (auto* display = dynamic_cast<rt::DisplayObject*>(object)) {
        static const std::unordered_map<std::string, void (rt::DisplayObject::*)(double)> setters {
            {"x", &rt::DisplayObject::setX}, {"y", &rt::DisplayObject::setY}, {"alpha", &rt::DisplayObject::setAlpha},
            {"scaleX", &rt::DisplayObject::setScaleX}, {"scaleY", &rt::DisplayObject::setScaleY},
            {"rotation", &rt::DisplayObject::setRotation}, {"width", &rt::DisplayObject::setWidth},
            {"height", &rt::DisplayObject::setHeight}};
        // A display object's other properties fall through to setMember() below.
        if (auto found = setters.find(property); found != setters.end()) {
            (display->*found->second)(value);
            return;
        }
    }
    object->setMember(property, rt::Value(value));
}

} // namespace

Tween::Tween(double time, double step)
    : _time(time)
    , _step(std::isnan(step) ? 1000.0 / FRAME_RATE : step)
{
    // A step longer than the animation is cut to its length: time 30 with step 100 ticks at 30.
    _step = std::min(_time, _step);
}

Tween::~Tween()
{
    // Only a loop ending under a running tween frees it while armed.
    if (_armed)
        --_running;
}

std::shared_ptr<Tween> Tween::start()
{
    _start_time = rt::getTimer();
    // Armed before the first update, so that if a callback throws at progress 0, update() has a
    // timer to stop.
    arm(_step);
    update(0);
    return std::static_pointer_cast<Tween>(shared_from_this());
}

void Tween::arm(double delay)
{
    // The timer keeps the tween alive while it runs, as the original's interval closure did.
    auto self = std::static_pointer_cast<Tween>(shared_from_this());
    _pid = rt::setInterval([self] { self->onInterval(); }, delay);
    if (!_armed)
        ++_running;
    _armed = true;
}

void Tween::disarm()
{
    if (_armed) {
        rt::clearInterval(_pid);
        --_running;
    }
    _armed = false;
}

void Tween::onInterval()
{
    double elapsed = rt::getTimer() - _start_time;
    // Tested before the division below, so a time of 0 finishes here and never divides by zero.
    if (elapsed >= _time) {
        finish();
        return;
    }
    update(elapsed / _time);
    double remaining = _time - elapsed;
    // With time 100 and step 40, 20 remain after the tick at 80; re-arming for 20 keeps the end
    // from being reported late, at 120.
    if (remaining < _step) {
        disarm();
        arm(remaining);
    }
}

void Tween::finish()
{
    disarm();
    update(1);
    _complete(rt::Value::null());
    // Frees what the callbacks captured; later calls to update() and onUpdate() then run or add
    // nothing.
    _updateCallbacks.reset();
}

void Tween::update(double progress)
{
    if (!_updateCallbacks)
        return;
    // A copy, so a callback that adds another does not disturb this pass.
    std::vector<Update> callbacks = *_updateCallbacks;
    try {
        for (Update& callback : callbacks)
            callback(progress);
    } catch (...) {
        // A throwing callback would throw again on every tick: stop ticking first.
        disarm();
        throw;
    }
}

std::shared_ptr<Tween> Tween::withEasing(Update updateFct, double time, Easing easing, double step)
{
    // The easing is called unchecked here, so it must not be empty; in the property tweens an
    // empty one means linear.
    return create(
        [updateFct = std::move(updateFct), easing = std::move(easing)](double p) { updateFct(easing(p)); }, time, step);
}

std::shared_ptr<Tween> Tween::tweenProperty(std::shared_ptr<rt::ScriptObject> object, std::string property, double from,
    double to, double time, Easing easing, double step)
{
    return create(
        [object = std::move(object), property = std::move(property), from, to, easing = std::move(easing)](double p) {
            double r = easing ? easing(p) : p;
            setProperty(object.get(), property, from + (to - from) * r);
        },
        time, step);
}

std::shared_ptr<Tween> Tween::tweenProperties(
    std::shared_ptr<std::vector<PropertyTween>> tweens, double time, double step)
{
    return create(
        [tweens = std::move(tweens)](double p) {
            for (const PropertyTween& entry : *tweens) {
                double r = entry.easing ? entry.easing(p) : p;
                setProperty(entry.of.get(), entry.property, entry.from + (entry.to - entry.from) * r);
            }
        },
        time, step);
}

double Tween::EASING_FULL_SINE(double p)
{
    // Goes up and back: 0 at the start, 1 at p = 0.5 and about 0 at the end.
    return std::sin(p * std::numbers::pi);
}

double Tween::EASING_HALF_SINE_IN(double p)
{
    return std::sin(p * std::numbers::pi * 0.5);
}

double Tween::EASING_HALF_SINE_OUT(double p)
{
    return 1 - std::cos(p * std::numbers::pi * 0.5);
}

double Tween::EASING_BOUNCE_AND_BACK(double p)
{
    if (p >= 1)
        return 0;
    // Reaches 1 at p = 0.5; after that x runs from -1 to 0 and its square falls back: p = 0.75
    // gives x = -0.5 and 0.25.
    double x = p > 0.5 ? (p - 1) * 2 : p * 2;
    return std::pow(x, 2);
}

double Tween::EASING_GO_AND_BOUNCE(double p)
{
    if (p >= 1)
        return 1;
    // Past 0.66 a fading wave swings around 1: p = 0.7 gives about 1.031, so a property briefly
    // overshoots its target. At p = 1 the wave is not quite zero, which is why that case returns 1
    // outright.
    if (p > 0.66) {
        double a = p - 0.66;
        return std::sin(a * 30) * std::exp(a * -10) / 20 + 1;
    }
    return std::sin(p * 1.5 * std::numbers::pi * 0.5);
}

} // namespace brimble
