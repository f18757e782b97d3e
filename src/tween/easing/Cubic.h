/*
 * Gives access to three shared cubic eases; the class itself cannot be instantiated.
 */
#pragma once

#include "tween/easing/Ease.h"

namespace brimble {

// Cubic power curves.
class Cubic final {
public:
    Cubic() = delete;
    static const std::shared_ptr<Ease>& easeOut();
    static const std::shared_ptr<Ease>& easeIn();
    static const std::shared_ptr<Ease>& easeInOut();
};

} // namespace brimble
