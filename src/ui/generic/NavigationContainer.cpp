/*
 * Shows one screen at a time below a header, keeps the earlier ones as a history, and slides
 * between two screens by painting their pictures into a single bitmap. Pushes and pops choose the
 * screens and hand them to change(), which calls the screens' hooks around either an immediate
 * setCurrentScreen() or a transition() that ends in it. Screens are made on demand, one per class
 * name, and kept until disposeScreen(); their pictures are kept under the same names. build()
 * makes the lasting parts once, while initialize() lays them out on every arrival on the stage.
 */
#include "ui/generic/NavigationContainer.h"

#include "art/SymbolLibrary.h"
#include "core/display/BitmapUtil.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConstants.h"
#include "core/util/DeviceUtil.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"

#include <algorithm>

namespace brimble {

namespace {

constexpr std::uint32_t SCREEN_BACKGROUND = 0xE8F0F4;

// What one running slide keeps.
struct Slide {
    std::shared_ptr<AbstractScreen> inScreen;
    std::function<void()> completion;
    std::shared_ptr<rt::BitmapData> inSnapshot;
    std::shared_ptr<rt::BitmapData> outSnapshot;
    int count {0};
    int numFrames {NavigationContainer::SLIDE_FRAMES};
    rt::ListenerId listener {0};
};

} // namespace

std::shared_ptr<NavigationContainer> NavigationContainer::create()
{
    auto container = made(new NavigationContainer());
    container->build();
    return container;
}

const rt::ClassInfo& NavigationContainer::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.generic::NavigationContainer", nullptr, [] { return create(); });
    return info;
}

void NavigationContainer::build()
{
    auto& library = SymbolLibrary::instance();
    _topBanner = library.create("TopBanner");
    _backButton = library.create("BackButton");
    _premiumBadge = library.create("PremiumBadge");
    _screensContainer = rt::Sprite::create();
    // The scale sits on this parent, so screens are placed in unscaled units, with y = 0 just
    // below the header.
    _screensContainer->setScaleX(UIUtils::scaleRatio);
    _screensContainer->setScaleY(UIUtils::scaleRatio);
    _screensContainer->setY(UIUtils::scaleRatio * DEFAULT_HEIGHT_FOR_HEADER);
    // At the bottom of the children, so the banner, button and transition bitmap added by
    // initialize() lie above the screens.
    addChildAt(_screensContainer, 0);
}

void NavigationContainer::initialize()
{
    AbstractScreen::initialize();
    _topBanner->setScaleX(UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH);
    _topBanner->setScaleY(scaleRatio());
    addChild(_topBanner);
    // Without premium the badge is never attached, but it still exists, so setCurrentScreen() can
    // switch its visibility either way.
    if (GameConstants::isPremium) {
        if (auto banner = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(_topBanner))
            banner->addChild(_premiumBadge);
    }
    _backButton->setX(scaleRatio() * 21);
    _backButton->setY(scaleRatio() * 4);
    _backButton->setScaleX(scaleRatio());
    _backButton->setScaleY(scaleRatio());
    addChild(_backButton);
    // Heard once however often the container is initialised.
    _subscriptions.stopListening(&rt::NativeApplication::instance(), rt::KeyboardEvent::KEY_DOWN);
    std::weak_ptr<NavigationContainer> weak = weakSelf(this);
    _subscriptions.listen(
        rt::NativeApplication::instance(), rt::KeyboardEvent::KEY_DOWN, [weak](rt::KeyboardEvent& event) {
            if (auto self = weak.lock())
                self->handleAndroidBackButton(event);
        });
    // Each time a new one sized to the stage: the earlier one goes, rather than stage-sized
    // bitmaps piling up under each other.
    if (_transitionBitmap)
        UIUtils::removeFromParent(_transitionBitmap);
    // A stage shorter than the header gives a negative height, which is raised to 0 when the
    // bitmap is made.
    int height = rt::toInt32(UIUtils::stageHeight - scaleRatio() * DEFAULT_HEIGHT_FOR_HEADER);
    auto data = rt::BitmapData::create(UIUtils::stageWidth, std::max(0, height), true, 0);
    _transitionBitmap = rt::Bitmap::create(data, "auto", true);
    _transitionBitmap->setY(scaleRatio() * DEFAULT_HEIGHT_FOR_HEADER);
    _transitionBitmap->setVisible(false);
    addChild(_transitionBitmap);
}

void NavigationContainer::dispose()
{
    AbstractScreen::dispose();
    // A container disposed while it stays on the stage stops hearing the keys at once.
    _subscriptions.stopListening(&rt::NativeApplication::instance(), rt::KeyboardEvent::KEY_DOWN);
    // The container may already be off the stage, and then there is no focus to clear.
    if (auto s = stage())
        s->setFocus(nullptr);
}

void NavigationContainer::setupClickHandlers()
{
    AbstractScreen::setupClickHandlers();
    std::weak_ptr<NavigationContainer> weak = weakSelf(this);
    tap(_backButton, [weak] {
        if (auto self = weak.lock())
            self->onBackButtonClicked();
    });
}

void NavigationContainer::onBackButtonClicked()
{
    popScreen(true, nullptr);
}

void NavigationContainer::handleAndroidBackButton(rt::KeyboardEvent& event)
{
    if (event.keyCode != MobileUIUtils::BACK_KEY_CODE)
        return;
    // Goes through the button's click instead of calling popScreen(), so the key shares the
    // button's debounce and sound.
    UIUtils::triggerClick(_backButton)();
    // Claims the key even when the history is empty, so the platform's own response to it is held
    // back at the first screen too.
    event.preventDefault();
}

// The name a screen is registered under comes first. The class's own name serves for an instance
// no longer registered, such as one dropped by disposeScreen() but still in the history.
std::string NavigationContainer::classOfScreen(const AbstractScreen& screen) const
{
    for (const auto& [name, instance] : _screens) {
        if (instance.get() == &screen)
            return name;
    }
    return screen.classInfo().qualifiedName;
}

std::shared_ptr<AbstractScreen> NavigationContainer::getOrCreateScreen(std::string_view screenClass)
{
    for (const auto& [name, instance] : _screens) {
        if (name == screenClass && instance)
            return instance;
    }
    // The base class is known from the start.
    declareScreenClass("ui.generic::AbstractScreen", nullptr, [] { return AbstractScreen::create(); });
    const rt::ClassInfo* info = rt::ClassInfo::forName(screenClass);
    // An unknown name, a class that cannot be created and an object of another type all end in the
    // same error, before anything is stored.
    std::shared_ptr<rt::ScriptObject> object = info && info->canCreate() ? info->create() : nullptr;
    auto screen = std::dynamic_pointer_cast<AbstractScreen>(object);
    if (!screen)
        throw rt::Error(
            "Failed to create screen: " + std::string(screenClass) + " is not a subclass of AbstractScreen");
    _screens.emplace_back(std::string(screenClass), screen);
    return screen;
}

void NavigationContainer::placeScreen(AbstractScreen& screen) const
{
    rt::Matrix m;
    // Centres a fixed design area in the container's unscaled units. A 640 x 960 stage at scale 1
    // gives (320 - 304, 480 - 340) = (16, 140), and so does 1280 x 1920 at scale 2. The new matrix
    // replaces any transform the screen had.
    m.translate(UIUtils::stageWidth / scaleRatio() * 0.5 - 304, UIUtils::stageHeight / scaleRatio() * 0.5 - 340);
    screen.setMatrix(m);
}

// Taking the old screen off the stage disposes its taps, and adding the new one initialises and
// draws it. Null empties the area for a slide and leaves the button and badge as they were.
void NavigationContainer::setCurrentScreen(const std::shared_ptr<AbstractScreen>& screen)
{
    _screensContainer->removeChildren();
    if (screen) {
        _screensContainer->addChild(screen);
        placeScreen(*screen);
        _backButton->setVisible(screen->hasBackButton());
        _premiumBadge->setVisible(!_backButton->visible());
    }
    _currentScreen = screen;
}

// Stores a picture of the screen, replacing any earlier one of its class. The screen is moved into
// a temporary holder and goes off the display with it, so a caller that wants it on view must pass
// it to setCurrentScreen() afterwards.
void NavigationContainer::takeSnapshotOfScreen(const std::shared_ptr<AbstractScreen>& screen)
{
    if (!screen)
        return;
    auto holder = rt::Sprite::create();
    _screensContainer->addChild(holder);
    // The holder is already in the tree, so with the container on the stage the screen arrives
    // there, initialises and draws before its picture is taken.
    holder->addChild(screen);
    auto background = rt::Shape::create();
    background->graphics().beginFill(SCREEN_BACKGROUND, 1);
    background->graphics().drawRect(0, 0, UIUtils::DEFAULT_WIDTH, UIUtils::DEFAULT_HEIGHT - DEFAULT_HEIGHT_FOR_HEADER);
    background->graphics().endFill();
    holder->addChildAt(background, 0);
    rt::Matrix remembered = screen->matrix();
    placeScreen(*screen);
    // Taken at the stage's scale, so a slide can copy the pixels one to one.
    PackedPixels snapshot(*BitmapUtil::takeSnapshot(*holder, UIUtils::scaleRatio));
    std::string key = classOfScreen(*screen);
    auto stored = std::find_if(
        _screensSnapshots.begin(), _screensSnapshots.end(), [&](const auto& entry) { return entry.first == key; });
    if (stored != _screensSnapshots.end())
        stored->second = std::move(snapshot);
    else
        _screensSnapshots.emplace_back(key, std::move(snapshot));
    UIUtils::removeFromParent(holder);
    screen->setMatrix(remembered);
}

std::shared_ptr<rt::BitmapData> NavigationContainer::getSnapshotOfScreen(const std::shared_ptr<AbstractScreen>& screen)
{
    std::string key = classOfScreen(*screen);
    auto find = [&] {
        return std::find_if(
            _screensSnapshots.begin(), _screensSnapshots.end(), [&](const auto& entry) { return entry.first == key; });
    };
    // True when a screen was disposed and its class created again while the old instance lived on,
    // for example in the history. Both share one key, so the stored picture may be of the other
    // instance and is taken afresh.
    bool otherInstance = std::any_of(_screens.begin(), _screens.end(),
        [&](const auto& entry) { return entry.first == key && entry.second && entry.second != screen; });
    if (find() == _screensSnapshots.end() || otherInstance)
        takeSnapshotOfScreen(screen);
    return find()->second.unpack();
}

void NavigationContainer::change(const std::shared_ptr<AbstractScreen>& out, const std::shared_ptr<AbstractScreen>& in,
    bool slide, bool left, std::function<void(NavigationContainer&)> atEnd, std::function<void()> completionCallback)
{
    _switching = true;
    if (out)
        out->onExitTransitionStart();
    in->onEnterTransitionStart();
    std::weak_ptr<NavigationContainer> weak = weakSelf(this);
    // Holds both screens strongly, so they outlive a disposeScreen() during the slide, but the
    // container only weakly.
    auto completion = [weak, out, in, atEnd = std::move(atEnd), completionCallback = std::move(completionCallback)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (atEnd)
            atEnd(*self);
        if (out)
            out->onExitTransitionComplete();
        in->onEnterTransitionComplete();
        if (completionCallback)
            completionCallback();
        // Cleared last, so a push or pop requested from a hook or from the callback does not start
        // a second change inside this one.
        self->_switching = false;
    };
    if (slide) {
        transition(in, left, completion);
    } else {
        setCurrentScreen(in);
        completion();
    }
}

void NavigationContainer::pushScreen(
    std::string_view screenClass, bool animated, std::function<void()> completionCallback)
{
    // The first push puts the root screen underneath, so there is something to go back to. If the
    // root itself was asked for, it is simply on view and the call ends below without hooks or
    // callback.
    if (!_currentScreen)
        setCurrentScreen(getOrCreateScreen(rootScreenClass()));
    std::shared_ptr<AbstractScreen> out = _currentScreen;
    std::shared_ptr<AbstractScreen> in = getOrCreateScreen(screenClass);
    if (in == out || _switching)
        return;
    // The history grows only when the change ends, after the new screen is in place.
    auto stack = [out](NavigationContainer& self) {
        if (out)
            self._previousScreens.push_back(out);
    };
    change(out, in, animated && out, true, stack, std::move(completionCallback));
}

void NavigationContainer::popScreen(bool animated, std::function<void()> completionCallback)
{
    if (_previousScreens.empty() || _switching)
        return;
    std::shared_ptr<AbstractScreen> in = _previousScreens.back();
    // Unlike a push, a pop alters the history at once: with A, B behind C, B is taken out here and
    // A remains while B comes in.
    _previousScreens.pop_back();
    change(_currentScreen, in, animated, false, nullptr, std::move(completionCallback));
}

void NavigationContainer::popToRootScreen(bool animated, std::function<void()> completionCallback)
{
    // Here the root is set directly, without hooks, slide or callback.
    if (!_currentScreen) {
        setCurrentScreen(getOrCreateScreen(rootScreenClass()));
        return;
    }
    if (_previousScreens.empty() || _switching)
        return;
    // With A, B behind C, the change goes straight from C to A. B gets no hooks and leaves the
    // history with A at the end.
    auto clear = [](NavigationContainer& self) { self._previousScreens.clear(); };
    change(_currentScreen, _previousScreens.front(), animated, false, clear, std::move(completionCallback));
}

void NavigationContainer::preloadScreen(std::string_view screenClass)
{
    // Creating the screen and its picture ahead of time spares the first slide to it that work.
    takeSnapshotOfScreen(getOrCreateScreen(screenClass));
}

// Forgets the screen and its picture, so the next request for the class makes a new instance. The
// display and the history are not touched and may still hold the old one.
void NavigationContainer::disposeScreen(std::string_view screenClass)
{
    std::erase_if(_screensSnapshots, [&](const auto& entry) { return entry.first == screenClass; });
    auto found
        = std::find_if(_screens.begin(), _screens.end(), [&](const auto& entry) { return entry.first == screenClass; });
    if (found != _screens.end()) {
        if (found->second)
            found->second->dispose();
        _screens.erase(found);
    }
}

// This and its mirror below go straight to the slide: no hooks run, and the history and the
// switching flag stay as they are.
void NavigationContainer::transitionLeft(
    const std::shared_ptr<AbstractScreen>& inScreen, std::function<void()> completionCallback)
{
    transition(inScreen, true, std::move(completionCallback));
}

void NavigationContainer::transitionRight(
    const std::shared_ptr<AbstractScreen>& inScreen, std::function<void()> completionCallback)
{
    transition(inScreen, false, std::move(completionCallback));
}

void NavigationContainer::transition(
    const std::shared_ptr<AbstractScreen>& inScreen, bool left, std::function<void()> completion)
{
    if (!_currentScreen || !inScreen || !_transitionBitmap)
        return;
    auto slide = std::make_shared<Slide>();
    slide->inScreen = inScreen;
    slide->completion = std::move(completion);
    // Both pictures are needed before the current screen is cleared below, since that also resets
    // _currentScreen.
    slide->inSnapshot = getSnapshotOfScreen(inScreen);
    slide->outSnapshot = getSnapshotOfScreen(_currentScreen);
    const auto& canvas = _transitionBitmap->bitmapData();
    // The outgoing picture covers the emptied area until the first frame event.
    canvas->copyPixels(*slide->outSnapshot,
        rt::Rectangle(0, 0, slide->outSnapshot->width(), slide->outSnapshot->height()), rt::Point(0, 0));
    _transitionBitmap->setVisible(true);
    setCurrentScreen(nullptr);
    // With -1 the first frame event already finds 0 > -1 and ends the slide, so the division by
    // the frame count is never reached.
    slide->numFrames = DeviceUtil::isNewIPad() ? -1 : SLIDE_FRAMES;
    std::weak_ptr<NavigationContainer> weak = weakSelf(this);
    slide->listener = addEventListener(rt::Event::ENTER_FRAME, weak, [weak, slide, left] {
        auto self = weak.lock();
        if (!self)
            return;
        // Counts 0 to numFrames are all painted, so the last painted step has p = 1 and shows the
        // incoming picture in full.
        if (slide->count > slide->numFrames) {
            self->removeEventListener(rt::Event::ENTER_FRAME, slide->listener);
            // The real screen is in place before the completion runs, so its hooks find it on
            // view.
            self->setCurrentScreen(slide->inScreen);
            self->_transitionBitmap->setVisible(false);
            if (slide->completion)
                slide->completion();
            return;
        }
        const auto& bitmap = self->_transitionBitmap->bitmapData();
        double width = bitmap->width();
        double p = static_cast<double>(slide->count) / slide->numFrames;
        bitmap->fillRect(rt::Rectangle(0, 0, width, bitmap->height()), SCREEN_BACKGROUND);
        const rt::BitmapData& first = left ? *slide->outSnapshot : *slide->inSnapshot;
        const rt::BitmapData& second = left ? *slide->inSnapshot : *slide->outSnapshot;
        // u is where the two pictures meet. At width 640 and p = 0.25 a left slide has u = 480:
        // the outgoing picture's right 480 columns start at 0 and the incoming one's left 160
        // follow at 480. A right slide has u = 160, with the incoming picture's right 160 columns
        // first.
        double u = left ? width * (1 - p) : width * p;
        bitmap->copyPixels(first, rt::Rectangle(width - u, 0, u, first.height()), rt::Point(0, 0));
        bitmap->copyPixels(second, rt::Rectangle(0, 0, width - u, second.height()), rt::Point(u, 0));
        ++slide->count;
    });
}

} // namespace brimble
