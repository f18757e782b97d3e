/*
 * Keeps a list of shown boxes with their futures and settles each entry when its box is removed.
 * An entry holds its box weakly, so the list does not keep a removed box alive.
 */
#include "ui/popups/ScreenManagerPendingBoxes.h"

#include "runtime/display/Sprite.h"

namespace brimble {

void ScreenManagerPendingBoxes::add(
    const std::shared_ptr<rt::Sprite>& container, std::shared_ptr<TriggerFuture<rt::Value>> future)
{
    _boxes.push_back(std::make_shared<PendingBox>(PendingBox {container, std::move(future)}));
}

void ScreenManagerPendingBoxes::press(const std::shared_ptr<rt::Sprite>& container)
{
    for (auto& pending : _boxes)
        if (pending->container.lock() == container)
            pending->pressed = true;
}

void ScreenManagerPendingBoxes::removed(const std::shared_ptr<rt::Sprite>& box)
{
    // The futures fail once the list is settled: a caller that hears of it may show another box.
    std::vector<std::shared_ptr<PendingBox>> dismissed;
    // One pass drops the removed box's entries and those whose box has already expired. Unpressed
    // ones are set aside first, since the erase would let go of them. Failing them inside this
    // loop could let a handler change the list and invalidate the iterator.
    auto it = _boxes.begin();
    while (it != _boxes.end()) {
        auto container = (*it)->container.lock();
        if (!container || container == box) {
            if (!(*it)->pressed)
                dismissed.push_back(*it);
            it = _boxes.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& pending : dismissed)
        pending->future->fail(Failure(rt::Value("dismissed")));
}

} // namespace brimble
