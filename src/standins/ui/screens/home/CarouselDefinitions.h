#pragma once

// Stand-in of the home screen's carousel panels, kept to the operations the start-up calls.

#include "runtime/values/Value.h"

namespace brimble {

class CarouselDefinitions {
public:
    CarouselDefinitions() = delete;

    // The panel definitions handed to the game; an empty list until the home screen exists.
    static rt::Value getPool() { return rt::Value::newArray(); }
};

} // namespace brimble
