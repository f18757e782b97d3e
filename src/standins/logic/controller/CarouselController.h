#pragma once

// Stand-in of the home screen's carousel controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "runtime/values/Value.h"

namespace brimble {

class CarouselController : public AbstractController {
public:
    explicit CarouselController(rt::Value views = rt::Value::null())
        : _views(std::move(views))
    {
    }

    const rt::Value& views() const { return _views; }

private:
    rt::Value _views;
};

} // namespace brimble
