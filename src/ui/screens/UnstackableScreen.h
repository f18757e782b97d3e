#pragma once

#include "runtime/values/Value.h"

namespace rt {
struct ClassInfo;
}

namespace brimble {

// A screen the back history never keeps as an instance: it keeps the screen's class and data, and
// going back builds a new screen of that class from them.
class UnstackableScreen {
public:
    virtual ~UnstackableScreen() = default;
    // A plain object holding everything the screen needs to be rebuilt.
    virtual rt::Value getData() = 0;
    // The screen's own class; it must be constructible without arguments.
    virtual const rt::ClassInfo& getClass() = 0;
    // Fills a freshly constructed screen from such an object.
    virtual void renderWithData(const rt::Value& data) = 0;
};

} // namespace brimble
