#pragma once

#include "ui/UIUtils.h"

#include <map>
#include <memory>

namespace rt {
class BitmapData;
class DisplayObject;
} // namespace rt

namespace brimble {

// The pictures of the pickers' pooled rows and thumbnails. Each holder carries a load number, 0 on
// first use and raised on every release of its row; a request is bound to the number it was made
// with, and only a completion carrying the holder's current number lands, so a late picture never
// shows on the next entry of a recycled row. Holders are kept weakly: a dropped row costs nothing.
class FriendPictures : public std::enable_shared_from_this<FriendPictures> {
public:
    static constexpr double PICTURE_SIZE = 70;

    static std::shared_ptr<FriendPictures> create() { return std::shared_ptr<FriendPictures>(new FriendPictures()); }

    // The holder's current number, 0 the first time.
    int reference(const std::shared_ptr<rt::DisplayObject>& holder);
    bool knows(const std::shared_ptr<rt::DisplayObject>& holder) const;
    // The row is let go of: the holder is emptied and its number raised.
    void release(const std::shared_ptr<rt::DisplayObject>& holder);
    // Raised without emptying (a thumbnail handed back, whose pool empties it next).
    void raise(const std::shared_ptr<rt::DisplayObject>& holder);
    // The completion of a load made now into the holder: bound to its current number.
    UIUtils::PictureCallback completion(const std::shared_ptr<rt::DisplayObject>& holder);
    // Lands the picture when `reference` is still the container's number.
    void onPictureLoaded(int reference, const std::shared_ptr<rt::BitmapData>& bitmapData,
        const std::shared_ptr<rt::DisplayObject>& container);

    // A 70 x 70 smoothed bitmap of the picture, replacing what the holder shows.
    static void show(
        const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& holder);
    static void clear(const std::shared_ptr<rt::DisplayObject>& holder);

    // Holders still alive that carry a number.
    std::size_t liveHolders() const;

private:
    FriendPictures() = default;
    void forgetDropped();

    std::map<std::weak_ptr<rt::DisplayObject>, int, std::owner_less<std::weak_ptr<rt::DisplayObject>>> _numbers;
    std::size_t _sizeAtLastSweep {0};
};

} // namespace brimble
