/*
 * Keeps late picture loads from landing in display holders that have since been reused. A weakly
 * keyed map gives each holder a number; completion() binds the current one into a callback,
 * release() and raise() move it on, and onPictureLoaded() shows a bitmap only if the two still
 * match. A holder seen for the first time may trigger a sweep that erases the entries of holders
 * that are gone.
 */
#include "ui/screens/friends/FriendPictures.h"

#include "async/F.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "ui/generic/Subscriptions.h"

namespace brimble {

int FriendPictures::reference(const std::shared_ptr<rt::DisplayObject>& holder)
{
    if (!holder)
        return 0;
    auto [at, added] = _numbers.try_emplace(holder, 0);
    // The sweep may run before the iterator is read: it erases expired entries only, and the
    // caller's shared_ptr keeps this holder's own entry in place.
    if (added)
        forgetDropped();
    return at->second;
}

bool FriendPictures::knows(const std::shared_ptr<rt::DisplayObject>& holder) const
{
    return holder && _numbers.find(holder) != _numbers.end();
}

void FriendPictures::release(const std::shared_ptr<rt::DisplayObject>& holder)
{
    if (!holder)
        return;
    clear(holder);
    raise(holder);
}

void FriendPictures::raise(const std::shared_ptr<rt::DisplayObject>& holder)
{
    if (!holder)
        return;
    auto [at, added] = _numbers.try_emplace(holder, 0);
    ++at->second;
    if (added)
        forgetDropped();
}

UIUtils::PictureCallback FriendPictures::completion(const std::shared_ptr<rt::DisplayObject>& holder)
{
    // Weak, so that a pending load does not keep this object alive.
    auto weak = weakSelf(this);
    return F::callback(
        [weak](int number, const std::shared_ptr<rt::BitmapData>& bitmapData,
            const std::shared_ptr<rt::DisplayObject>& container) {
            if (auto self = weak.lock())
                self->onPictureLoaded(number, bitmapData, container);
        },
        reference(holder));
}

void FriendPictures::onPictureLoaded(
    int number, const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container)
{
    if (!container || !bitmapData || !std::dynamic_pointer_cast<rt::MovieClip>(container))
        return;
    auto at = _numbers.find(container);
    // A request made at number 0 whose row is then released finds 1 here and is dropped; one made
    // after the release is bound to 1 and lands.
    if (at == _numbers.end() || at->second != number)
        return;
    show(bitmapData, container);
}

void FriendPictures::show(
    const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& holder)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(holder);
    if (!container || !bitmapData)
        return;
    auto bitmap = rt::Bitmap::create(bitmapData, "auto", true);
    bitmap->setWidth(PICTURE_SIZE);
    bitmap->setHeight(PICTURE_SIZE);
    container->removeChildren();
    container->addChild(bitmap);
}

void FriendPictures::clear(const std::shared_ptr<rt::DisplayObject>& holder)
{
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(holder))
        container->removeChildren();
}

std::size_t FriendPictures::liveHolders() const
{
    std::size_t live = 0;
    for (const auto& [holder, number] : _numbers)
        live += holder.expired() ? 0 : 1;
    return live;
}

// Entries of dropped holders go once the map has doubled since the last sweep, so that the
// sweeps cost a constant share of the insertions.
void FriendPictures::forgetDropped()
{
    // The first sweep comes at 16 entries; if 10 survive it, the next waits for 2 * 10 + 16 = 36.
    if (_numbers.size() < 2 * _sizeAtLastSweep + 16)
        return;
    std::erase_if(_numbers, [](const auto& entry) { return entry.first.expired(); });
    _sizeAtLastSweep = _numbers.size();
}

} // namespace brimble
