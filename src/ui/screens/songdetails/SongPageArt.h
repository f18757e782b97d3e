#pragma once

#include "runtime/display/MovieClip.h"

#include <memory>
#include <string_view>

namespace rt {
class Bitmap;
class BitmapData;
class Sprite;
class TextField;
} // namespace rt

namespace brimble {

// What the song and playlist pages share in building their art: the blue header spanning the stage
// and the screenshot pages' layout.
class SongPageArt {
public:
    SongPageArt() = delete;

    // A MoreHeader scaled to the stage's width, its title the translation of the key.
    static std::shared_ptr<rt::MovieClip> makeHeader(std::string_view titleKey);
    // Scales uniformly by the device's ratio (1 before the stage is measured).
    static double scaleRatio();
    // What the two screenshot pages build alike on the page: the background, the header titled
    // "SHARE_RESULT", the content symbol below it and the screenshot in it, `height` units high,
    // centred in the content's screenshot container (at `y` while the container has no size).
    struct ScreenshotPage {
        std::shared_ptr<rt::MovieClip> header;
        std::shared_ptr<rt::MovieClip> content;
        std::shared_ptr<rt::Bitmap> screenshot;
    };
    static ScreenshotPage buildScreenshotPage(rt::Sprite& page, std::string_view contentSymbol,
        const std::shared_ptr<rt::BitmapData>& screenshot, double height, double y);
    // The tooltip placement of the screenshot pages: centred at the bottom edge of the content.
    static void placeAtBottom(const std::shared_ptr<rt::DisplayObject>& message, const rt::DisplayObject& content);
};

} // namespace brimble
