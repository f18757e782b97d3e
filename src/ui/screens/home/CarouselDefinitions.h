#pragma once

#include "logic/vo/CarouselViewInfo.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
}

namespace brimble {

// The pool of the home carousel's slide kinds, handed to the carousel controller at start, and
// the fixed set of slide views the server's kind ids map to.
class CarouselDefinitions {
public:
    using Pool = std::vector<std::shared_ptr<CarouselViewInfo>>;

    CarouselDefinitions() = delete;

    // A new list on each call: the six kinds, each at the lowest priority.
    static Pool getPool();

    static bool defaultPrecondition() { return true; }
    static bool highscorePrecondition();
    static bool flickoryPrecondition();
    static bool natterlyPrecondition();

    // A new slide view of the definition's display class; null for a class the pool does not know.
    static std::shared_ptr<rt::DisplayObject> createView(const std::shared_ptr<CarouselViewInfo>& info);
};

} // namespace brimble
