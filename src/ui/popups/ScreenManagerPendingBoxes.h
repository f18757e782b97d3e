#pragma once

// The message boxes shown with a future that have not been answered yet: a box taken away before
// one of its buttons was pressed fails its future, so that its caller is not left waiting.

#include "async/TriggerFuture.h"
#include "runtime/values/Value.h"

#include <memory>
#include <vector>

namespace rt {
class Sprite;
} // namespace rt

namespace brimble {

class ScreenManagerPendingBoxes {
public:
    void add(const std::shared_ptr<rt::Sprite>& container, std::shared_ptr<TriggerFuture<rt::Value>> future);
    // A pressed box answers through its own button, even when it goes before the answer.
    void press(const std::shared_ptr<rt::Sprite>& container);
    // Fails the box's future when it was not pressed; boxes already gone are dropped too.
    void removed(const std::shared_ptr<rt::Sprite>& box);

private:
    struct PendingBox {
        std::weak_ptr<rt::Sprite> container;
        std::shared_ptr<TriggerFuture<rt::Value>> future;
        bool pressed {false};
    };
    std::vector<std::shared_ptr<PendingBox>> _boxes;
};

} // namespace brimble
