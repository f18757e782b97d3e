#pragma once

#include "ui/generic/AbstractScreen.h"
#include "ui/generic/PackedPixels.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class Bitmap;
class BitmapData;
class Event;
class KeyboardEvent;
} // namespace rt

namespace brimble {

// A header (top banner, back button, premium badge) over a stack of screens: screens are pushed
// and popped by class ("pkg::Class", built through the class registry's factories), one instance
// per class, and each change slides horizontally between bitmap snapshots of the two screens.
// The snapshots wait for their slides packed: a stage-sized picture of each screen preloaded
// would hold megabytes that show only for the few frames of a slide.
class NavigationContainer : public AbstractScreen {
public:
    static constexpr double DEFAULT_HEIGHT_FOR_HEADER = 90;
    // Frames a slide draws after its first; the one after them finishes it.
    static constexpr int SLIDE_FRAMES = 6;

    static std::shared_ptr<NavigationContainer> create();
    const rt::ClassInfo& classInfo() const override;

    void pushScreen(
        std::string_view screenClass, bool animated = true, std::function<void()> completionCallback = nullptr);
    void popScreen(bool animated = true, std::function<void()> completionCallback = nullptr);
    void popToRootScreen(bool animated = true, std::function<void()> completionCallback = nullptr);
    void preloadScreen(std::string_view screenClass);
    void disposeScreen(std::string_view screenClass);
    virtual std::string rootScreenClass() const { return "ui.generic::AbstractScreen"; }

    const std::shared_ptr<AbstractScreen>& currentScreen() const { return _currentScreen; }
    void setCurrentScreen(const std::shared_ptr<AbstractScreen>& screen);
    // Throws rt::Error "Failed to create screen: <class> is not a subclass of AbstractScreen" for a
    // class of another base, and for a class nobody registered.
    std::shared_ptr<AbstractScreen> getOrCreateScreen(std::string_view screenClass);
    // The snapshot kept for the screen's class (taken first when there is none, or when another
    // instance of the class is cached), unpacked into a new bitmap.
    std::shared_ptr<rt::BitmapData> getSnapshotOfScreen(const std::shared_ptr<AbstractScreen>& screen);
    void takeSnapshotOfScreen(const std::shared_ptr<AbstractScreen>& screen);
    void transitionLeft(
        const std::shared_ptr<AbstractScreen>& inScreen, std::function<void()> completionCallback = nullptr);
    void transitionRight(
        const std::shared_ptr<AbstractScreen>& inScreen, std::function<void()> completionCallback = nullptr);

    void onBackButtonClicked();
    void handleAndroidBackButton(rt::KeyboardEvent& event);

    void initialize() override;
    void dispose() override;
    void setupClickHandlers() override;

    const std::vector<std::shared_ptr<AbstractScreen>>& previousScreens() const { return _previousScreens; }
    const std::shared_ptr<rt::Bitmap>& transitionBitmap() const { return _transitionBitmap; }
    const std::shared_ptr<rt::DisplayObject>& backButton() const { return _backButton; }
    const std::shared_ptr<rt::DisplayObject>& premiumBadge() const { return _premiumBadge; }
    const std::shared_ptr<rt::Sprite>& screensContainer() const { return _screensContainer; }

protected:
    NavigationContainer() = default;
    // The header and the screens area; called once by every create().
    void build();

private:
    void transition(const std::shared_ptr<AbstractScreen>& inScreen, bool left, std::function<void()> completion);
    // One change from `out` to `in`: the start hooks, the slide (or the swap at once), then
    // `atEnd`, the completion hooks and the caller's callback.
    void change(const std::shared_ptr<AbstractScreen>& out, const std::shared_ptr<AbstractScreen>& in, bool slide,
        bool left, std::function<void(NavigationContainer&)> atEnd, std::function<void()> completionCallback);
    std::string classOfScreen(const AbstractScreen& screen) const;
    void placeScreen(AbstractScreen& screen) const;

    std::shared_ptr<rt::DisplayObject> _topBanner;
    std::shared_ptr<rt::DisplayObject> _backButton;
    std::shared_ptr<rt::DisplayObject> _premiumBadge;
    std::shared_ptr<rt::Sprite> _screensContainer;
    // By class, in the order first made, so that lookups are deterministic.
    std::vector<std::pair<std::string, PackedPixels>> _screensSnapshots;
    std::shared_ptr<rt::Bitmap> _transitionBitmap;
    std::vector<std::pair<std::string, std::shared_ptr<AbstractScreen>>> _screens;
    std::shared_ptr<AbstractScreen> _currentScreen;
    std::vector<std::shared_ptr<AbstractScreen>> _previousScreens;
    bool _switching {false};
};

} // namespace brimble
