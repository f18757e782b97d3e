#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

class FrameTween;

// A whole number shown in a text field, counted to a new value over a given time.
class TextNumberAnimator {
public:
    TextNumberAnimator(std::shared_ptr<rt::TextField> textfield, std::int32_t startValue);
    // A count still running ends with its counter.
    ~TextNumberAnimator();
    TextNumberAnimator(const TextNumberAnimator&) = delete;
    TextNumberAnimator& operator=(const TextNumberAnimator&) = delete;

    // Counts from the number shown; a count still running stops where it stands. 0 s jumps.
    void animateTo(std::int32_t destinationValue, double seconds);
    void updateText();
    std::int32_t value() const;

    std::shared_ptr<rt::TextField> textfield;
    std::shared_ptr<FrameTween> tween;

private:
    // The tween moves the member "value" of this object; fractions are dropped when shown.
    rt::Value _counter;
};

} // namespace brimble
