#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace rt {
class DisplayObject;
}

namespace brimble {

class Ease;
class FrameTween;

// What a tween does besides moving its properties; each setter returns the options.
class QuizTweenOptions {
public:
    QuizTweenOptions() { }
    QuizTweenOptions& after(double seconds)
    {
        delay = seconds;
        return *this;
    }
    QuizTweenOptions& easing(std::shared_ptr<Ease> e)
    {
        ease = std::move(e);
        return *this;
    }
    QuizTweenOptions& then(std::function<void()> f)
    {
        onComplete = std::move(f);
        return *this;
    }
    QuizTweenOptions& updating(std::function<void()> f)
    {
        onUpdate = std::move(f);
        return *this;
    }

    double delay {0};
    std::shared_ptr<Ease> ease;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

// The quiz screens' way into the frame tween engine: display-object targets, plain callbacks and
// the few keys the screens use, so that each animation reads as one line.
class QuizTween {
public:
    QuizTween() = delete;

    using Props = std::initializer_list<std::pair<std::string, rt::Value>>;
    using Options = QuizTweenOptions;

    static std::shared_ptr<FrameTween> to(
        const std::shared_ptr<rt::DisplayObject>& target, double seconds, Props props, Options options = Options());
    // The same on a plain object (counters).
    static std::shared_ptr<FrameTween> toValue(const rt::Value& target, double seconds, Props props, Options options);
    static std::shared_ptr<FrameTween> delayedCall(double seconds, std::function<void()> callback);
};

} // namespace brimble
