/*
 * Packs the animated properties, the options that are set and the wrapped callbacks into one
 * dynamic object and hands it to FrameTween, with display-object targets passing through the same
 * path as plain ones.
 */
#include "ui/quiz/QuizTween.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/reflect/Function.h"
#include "tween/FrameTween.h"
#include "tween/easing/Ease.h"

namespace brimble {

std::shared_ptr<FrameTween> QuizTween::to(
    const std::shared_ptr<rt::DisplayObject>& target, double seconds, Props props, Options options)
{
    return toValue(rt::Value(target), seconds, props, std::move(options));
}

std::shared_ptr<FrameTween> QuizTween::toValue(const rt::Value& target, double seconds, Props props, Options options)
{
    // Options go into the same object as the props, so "delay", "ease", "onComplete" and
    // "onUpdate" share one set of keys with the animated properties.
    rt::Value vars = rt::Value::object(props);
    if (options.delay > 0)
        vars.set("delay", options.delay);
    if (options.ease)
        vars.set("ease", rt::Value(options.ease));
    // Test before the move: an empty std::function would throw when called, so its key is left
    // out.
    if (options.onComplete)
        vars.set("onComplete", rt::Value(rt::Function::create([f = std::move(options.onComplete)] { f(); })));
    if (options.onUpdate)
        vars.set("onUpdate", rt::Value(rt::Function::create([f = std::move(options.onUpdate)] { f(); })));
    return FrameTween::to(target, seconds, vars);
}

std::shared_ptr<FrameTween> QuizTween::delayedCall(double seconds, std::function<void()> callback)
{
    return FrameTween::delayedCall(seconds, rt::Value(rt::Function::create([f = std::move(callback)] { f(); })));
}

} // namespace brimble
