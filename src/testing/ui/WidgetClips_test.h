#pragma once

// Widget fixtures for the counter and clock tests: a clip holding text fields under the names the
// managers look up, and the device clock in whole seconds.

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/Font.h"
#include "runtime/text/TextFormat.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace brimble::testing {

inline std::shared_ptr<rt::MovieClip> clipWithFields(std::initializer_list<const char*> names)
{
    rt::Font::registerFont("Futura Medium", "DejaVuSans.ttf");
    auto c = rt::MovieClip::create();
    for (const char* name : names) {
        auto f = rt::TextField::create();
        f->setName(name);
        f->setDefaultTextFormat(rt::TextFormat("Futura Medium", 20));
        f->setWidth(200);
        c->addChild(f);
    }
    return c;
}

inline std::shared_ptr<rt::TextField> fieldOf(const std::shared_ptr<rt::MovieClip>& clip, const char* name)
{
    return std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName(name));
}

inline std::int64_t nowSeconds()
{
    return static_cast<std::int64_t>(std::floor(rt::now() / 1000));
}

} // namespace brimble::testing
