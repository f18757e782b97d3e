#pragma once

// Stand-in of the home screen's carousel controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "runtime/values/Value.h"

#include <vector>

namespace brimble {

class CarouselController : public AbstractController {
public:
    explicit CarouselController(rt::Value views = rt::Value::null())
        : _views(std::move(views))
    {
    }

    const rt::Value& views() const { return _views; }
    // The home carousel the game server sent with the player's data; recorded.
    void updateCarouselFromBackend(const rt::Value& data) { backendUpdates.push_back(data); }
    std::vector<rt::Value> backendUpdates;

private:
    rt::Value _views;
};

} // namespace brimble
