#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Event;
class KeyboardEvent;
} // namespace rt

namespace brimble {

class ScrollController;

// The mobile page helpers: the device's back key routed to one callback, and the fitting of a
// loaded album cover into its frame. Never instantiated.
class MobileUIUtils {
public:
    MobileUIUtils() = delete;

    // The platform's key code of the back key.
    static constexpr unsigned BACK_KEY_CODE = 16777238;
    static constexpr double ALBUM_COVER_SIZE = 93;

    // A picture callback: the cover over an AlbumCover frame sized to the container, centred and
    // masked by that frame. A null container does nothing; any other must be a movie clip.
    static void onAlbumCoverLoaded(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    // A full-screen page scrolling vertically under a header of `headerHeight`, 90 beyond its
    // content's bottom. Throws rt::TypeError for a null argument.
    static void setupVerticalScrollController(const std::shared_ptr<ScrollController>& scrollController,
        const std::shared_ptr<rt::DisplayObject>& content, const std::shared_ptr<rt::DisplayObjectContainer>& container,
        double headerHeight);
    // The last registration wins; the answer numbers it.
    static std::uint64_t registerBackButtonForAndroid(std::function<void(rt::KeyboardEvent&)> backCallback);
    static void unRegisterBackButtonForAndroid();
    // Releases the back key only while that registration still holds it: a screen that leaves the
    // stage after the next one took the key leaves the key with the next one.
    static void unRegisterBackButtonForAndroid(std::uint64_t registration);
    // The back key goes to the callback, and its default action is always prevented.
    static void onKeyDown(rt::Event& event);

    static void resetForTesting();
};

} // namespace brimble
