#pragma once

#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Bitmap;
class BitmapData;
class MovieClip;
} // namespace rt

namespace brimble {

class KivTextField;
class ScreenshotData;

// A page on which the player shares a screenshot: the screenshot in the page's art, a text field
// that shares on Enter, the show-off button and the back button, all built on the first stay; the
// device's back key goes back on every stay.
class ScreenshotPublishScreen : public Screen {
public:
    using Slot = ScreenSlot<const std::shared_ptr<ScreenshotData>&>;

    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _blueHeader; }
    const std::shared_ptr<rt::Bitmap>& screenshotBitmap() const { return _screenshotBitmap; }

protected:
    struct Layout {
        // The content symbol, and the screenshot's height and place in it (see SongPageArt).
        const char* symbol;
        double screenshotHeight;
        double screenshotY;
        // The analytics event of the page's first showing.
        const char* shownEvent;
    };

    ScreenshotPublishScreen(std::shared_ptr<ScreenshotData> screenshotData, Layout layout);

    // Fills what the page shows of its own, on the first stay once the shared parts are in place;
    // `input` is the text field, whose own field is missing in art without one.
    virtual void fill(KivTextField& input) = 0;
    virtual void showOff() = 0;
    void back();

    std::shared_ptr<rt::BitmapData> screenshot() const;
    // The text field's text; empty where the art has no field.
    std::string inputText() const;
    // A tooltip at the bottom of the content.
    void showAtBottom(const std::shared_ptr<rt::DisplayObject>& message);

    std::shared_ptr<ScreenshotData> _screenshotData;
    std::shared_ptr<rt::MovieClip> _blueHeader;
    std::shared_ptr<rt::MovieClip> _content;
    std::shared_ptr<rt::Bitmap> _screenshotBitmap;

private:
    void onArrive() final;

    Layout _layout;
    bool _built {false};
};

// The page `S` with its registry slot: built with a screenshot by the slot's factory, and empty by
// its class name.
template<typename S, ScreenshotPublishScreen::Slot ScreenRegistry::*slot>
class ScreenshotPublishPage : public ScreenshotPublishScreen {
public:
    static std::shared_ptr<S> create(std::shared_ptr<ScreenshotData> screenshotData)
    {
        return std::shared_ptr<S>(new S(std::move(screenshotData)));
    }
    const rt::ClassInfo& classInfo() const override
    {
        static const rt::ClassInfo& info = declareClass(ScreenRegistry::instance());
        return info;
    }
    static void registerScreen(ScreenRegistry& registry)
    {
        declareClass(registry);
        (registry.*slot).factory = [](const std::shared_ptr<ScreenshotData>& data) { return create(data); };
    }

protected:
    using ScreenshotPublishScreen::ScreenshotPublishScreen;

private:
    static const rt::ClassInfo& declareClass(ScreenRegistry& registry)
    {
        return declareScreenClass((registry.*slot).qualifiedName, nullptr, [] { return create(nullptr); });
    }
};

} // namespace brimble
