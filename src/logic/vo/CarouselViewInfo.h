#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <string>

namespace brimble {

// The description of one slide of the home screen's carousel.
class CarouselViewInfo {
public:
    std::function<bool()> conditionFunction;
    // The view type to build for the slide, by its registered name.
    std::string displayClass;
    std::function<bool()> precondition;
    std::int32_t priority {0};
    std::string id;
    rt::Value data {rt::Value::null()};
};

} // namespace brimble
