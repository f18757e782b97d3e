/*
 * Offers shared power curves through static accessors; the deleted constructor keeps the class
 * from being instantiated.
 */
#pragma once

#include "tween/easing/Ease.h"

namespace brimble {

// Quadratic power curves.
class Quad final {
public:
    Quad() = delete;
    static const std::shared_ptr<Ease>& easeOut();
    static const std::shared_ptr<Ease>& easeIn();
    static const std::shared_ptr<Ease>& easeInOut();
};

} // namespace brimble
