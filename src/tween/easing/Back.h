#pragma once

#include "tween/easing/BackIn.h"
#include "tween/easing/BackInOut.h"
#include "tween/easing/BackOut.h"

namespace brimble {

// The overshooting curves, with the default overshoot 1.70158.
class Back final {
public:
    Back() = delete;
    static const std::shared_ptr<BackOut>& easeOut();
    static const std::shared_ptr<BackIn>& easeIn();
    static const std::shared_ptr<BackInOut>& easeInOut();
};

} // namespace brimble
