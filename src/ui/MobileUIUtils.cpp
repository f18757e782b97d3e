/*
 * Routes the back key to one replaceable callback, fits album covers into movie clips and sets up
 * vertically scrolling pages. The callback and the registration number are static state shared by
 * all callers. A single route object listens on the application and passes key events to
 * onKeyDown, which looks up the callback current at that moment. A caller that keeps the number it
 * got on registering can later release the key without taking it from whoever registered after it.
 */
#include "ui/MobileUIUtils.h"

#include "art/SymbolLibrary.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

namespace {

std::function<void(rt::KeyboardEvent&)>& backCallback()
{
    static std::function<void(rt::KeyboardEvent&)> callback;
    static const rt::testing::ResetOnce resetRegistration {"brimble::MobileUIUtils", &MobileUIUtils::resetForTesting};
    return callback;
}

std::uint64_t& lastRegistration()
{
    // Registrations are numbered from 1, which leaves 0 free to mean that none was made.
    static std::uint64_t number = 0;
    return number;
}

// The listener's identity on the application object, so that registering twice adds it once.
struct BackKeyRoute {
    void onKeyDown(rt::Event& event) { MobileUIUtils::onKeyDown(event); }
};

BackKeyRoute& route()
{
    static BackKeyRoute r;
    return r;
}

} // namespace

void MobileUIUtils::onAlbumCoverLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    if (!container)
        return;
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip)
        throw rt::TypeError("Type Coercion failed: cannot convert to flash.display.MovieClip.", 1034);
    auto cover = SymbolLibrary::instance().create("AlbumCover");
    clip->addChild(cover);
    // The clip is measured with the frame already inside it, so the frame's own size counts in the
    // result.
    cover->setWidth(clip->width());
    cover->setHeight(clip->height());
    auto bitmap = rt::Bitmap::create(data, "auto");
    bitmap->setWidth(ALBUM_COVER_SIZE);
    bitmap->setHeight(ALBUM_COVER_SIZE);
    bitmap->setSmoothing(true);
    clip->addChild(bitmap);
    // In a clip 200 wide the 93 wide bitmap lands at (200 - 93) * 0.5 = 53.5.
    bitmap->setX((clip->width() - bitmap->width()) * 0.5);
    bitmap->setY((clip->height() - bitmap->height()) * 0.5);
    bitmap->setMask(cover);
}

std::uint64_t MobileUIUtils::registerBackButtonForAndroid(std::function<void(rt::KeyboardEvent&)> callback)
{
    backCallback() = std::move(callback);
    rt::NativeApplication::instance().addEventListener(
        rt::KeyboardEvent::KEY_DOWN, &route(), &BackKeyRoute::onKeyDown, false, 0, true);
    // The new number makes the earlier ones stale, so a late release with one of them does
    // nothing.
    return ++lastRegistration();
}

void MobileUIUtils::unRegisterBackButtonForAndroid(std::uint64_t registration)
{
    // After registrations 1 and 2, releasing 1 changes nothing and releasing 2 frees the key.
    if (registration != 0 && registration == lastRegistration())
        unRegisterBackButtonForAndroid();
}

void MobileUIUtils::unRegisterBackButtonForAndroid()
{
    rt::NativeApplication::instance().removeEventListener(
        rt::KeyboardEvent::KEY_DOWN, &route(), &BackKeyRoute::onKeyDown);
    backCallback() = nullptr;
}

void MobileUIUtils::onKeyDown(rt::Event& event)
{
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
    if (!key || key->keyCode != BACK_KEY_CODE)
        return;
    // Called through a copy, so a callback that unregisters or replaces itself does not destroy
    // the function that is still running.
    if (auto callback = backCallback())
        callback(*key);
    event.preventDefault();
}

void MobileUIUtils::resetForTesting()
{
    backCallback() = nullptr;
}

void MobileUIUtils::setupVerticalScrollController(const std::shared_ptr<ScrollController>& scrollController,
    const std::shared_ptr<rt::DisplayObject>& content, const std::shared_ptr<rt::DisplayObjectContainer>& container,
    double headerHeight)
{
    if (!scrollController || !content || !container)
        throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    scrollController->horizontalScrollingEnabled = false;
    // On a 320 by 480 stage with a header of 80 this is a 320 by 400 area starting at y 80.
    rt::Rectangle viewport(0, headerHeight, UIUtils::stageWidth, UIUtils::stageHeight - headerHeight);
    scrollController->addScrollControll(content, container, viewport, std::nullopt, -1);
    auto bounds = scrollController->contentBounds();
    // Without bounds there is nothing to extend, and the scrolling stays as addScrollControll set
    // it up.
    if (!bounds)
        return;
    bounds->height += 90;
    scrollController->setContentRect(bounds, false);
}

} // namespace brimble
