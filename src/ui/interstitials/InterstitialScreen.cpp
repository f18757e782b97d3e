/*
 * Takes a screen between games from its class record to its end. The factory stored by
 * declareScreen() builds it, attach() lets stage arrivals through, and an arrival paints the
 * backdrop and adds the close button. A click runs under a lock on the screen and, for the close
 * button, ends in closeInterstitial(). A screen destroyed without having handed back releases the
 * flow that still waits for it.
 */
#include "ui/interstitials/InterstitialScreen.h"

#include "core/seams/IGame.h"
#include "logic/interstitials/Interstitial.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

InterstitialScreen::InterstitialScreen(std::shared_ptr<Interstitial> interstitial)
    : _interstitial(std::move(interstitial))
{
}

InterstitialScreen::~InterstitialScreen() = default;

const rt::ClassInfo& InterstitialScreen::classRecord()
{
    // The static makes the declaration run on the first call only. The base is passed explicitly
    // because declareScreen() falls back to classRecord() for a null base, which would re-enter
    // this static while it is still being initialised.
    static const rt::ClassInfo& info
        = declareScreen("InterstitialScreen", nullptr, &rt::displayClassInfo("flash.display::Sprite"));
    return info;
}

const rt::ClassInfo& InterstitialScreen::classInfo() const
{
    return classRecord();
}

const rt::ClassInfo& InterstitialScreen::declareScreen(
    std::string_view name, Factory factory, const rt::ClassInfo* base)
{
    const std::string qualified = "ui.interstitials::" + std::string(name);
    // A name that is already registered keeps its first record; the factory and base passed this
    // time are dropped.
    if (const rt::ClassInfo* existing = rt::ClassInfo::forName(qualified))
        return *existing;
    auto* info = new rt::ClassInfo(); // lives as long as the process, like the class itself
    info->qualifiedName = qualified;
    info->base = base ? base : &classRecord();
    if (factory) {
        info->factory
            = [factory = std::move(factory)](const std::vector<rt::Value>& args) -> std::shared_ptr<rt::ScriptObject> {
            std::shared_ptr<Interstitial> entry;
            // No argument, a value that holds no reference and an object of another type all leave
            // the entry null, and the factory is still called with it.
            if (!args.empty())
                if (const auto* ref = args.front().referenceOrNull())
                    entry = std::dynamic_pointer_cast<Interstitial>(*ref);
            return factory(entry);
        };
    }
    // Factory, name and base are all set by now, so a lookup by name finds a finished record.
    info->seal();
    rt::ClassInfo::registerClass(*info);
    return *info;
}

std::string InterstitialScreen::id() const
{
    return _interstitial ? _interstitial->id() : std::string();
}

void InterstitialScreen::attach()
{
    _attached = true;
    _listensForStage = true;
}

void InterstitialScreen::onArrive()
{
    // After stopListeningForStage() an arrival does nothing here, while onLeave() still runs
    // removedFromStage(), since it tests the other flag.
    if (_listensForStage)
        onAddedToStage();
}

void InterstitialScreen::onLeave()
{
    if (_attached)
        removedFromStage();
}

void InterstitialScreen::stopListeningForStage()
{
    _listensForStage = false;
}

void InterstitialScreen::paintBackdrop(rt::Graphics& graphics)
{
    rt::Matrix matrix;
    matrix.createGradientBox(UIUtils::stageWidth, UIUtils::stageHeight);
    graphics.beginGradientFill("radial", {0x47E3F5, 0x188FCD}, {1, 1}, {0, 255}, matrix, "pad", "rgb", 0);
    graphics.drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    graphics.endFill();
    // A black layer at 0.4 leaves 60% of each channel below it: the glow's centre 0x47E3F5, which
    // is (71, 227, 245), shows as about (43, 136, 147).
    graphics.beginFill(0x000000, 0.4);
    graphics.drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    graphics.endFill();
}

std::function<void(const std::shared_ptr<rt::BitmapData>&, const std::shared_ptr<rt::DisplayObject>&)>
InterstitialScreen::pictureAt(double width, double height, double x, double y, bool smoothing)
{
    // Everything is captured by value, because the callback outlives this call and runs when the
    // picture arrives.
    return [=](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
        if (!clip || !data)
            return;
        auto bitmap = rt::Bitmap::create(data, "auto", false);
        bitmap->setWidth(width);
        bitmap->setHeight(height);
        bitmap->setX(x);
        bitmap->setY(y);
        bitmap->setSmoothing(smoothing);
        clip->addChild(bitmap);
    };
}

std::shared_ptr<rt::DisplayObject> InterstitialScreen::createCloseButton()
{
    auto button = FeaturePopUp::createSymbol("CloseButtonInterstitial");
    if (!button)
        return nullptr;
    button->setX(15 * UIUtils::scaleRatio);
    button->setY(15 * UIUtils::scaleRatio);
    button->setScaleX(UIUtils::scaleRatio);
    button->setScaleY(UIUtils::scaleRatio);
    return button;
}

void InterstitialScreen::onAddedToStage()
{
    paintBackdrop(graphics());
    // Read at the moment of arrival, so a screen that defers the button must clear the flag before
    // this runs.
    if (displayCloseButton)
        displayTheCloseButton();
}

void InterstitialScreen::displayTheCloseButton()
{
    auto button = createCloseButton();
    if (!button)
        return;
    // The bare this is enough here: onClick() locks the screen before it calls the handler and
    // skips the call when the screen is gone.
    onClick(button, [this] { onClose(); });
    addChild(button);
}

void InterstitialScreen::onClose()
{
    playClick();
    closeInterstitial(false);
}

void InterstitialScreen::trackAction(const rt::Value& properties)
{
    // For the entry tipShuffle the event is "Interstitial Action tipShuffle"; without an entry the
    // name ends after the space.
    logEvent("Interstitial Action " + id(), properties);
}

void InterstitialScreen::removedFromStage()
{
}

void InterstitialScreen::closeInterstitial(bool displayDummyLoadingScreen)
{
    // Passes itself along so that the hand-back can see whether going back took this screen off
    // the stage.
    _handBack.close(displayDummyLoadingScreen, this);
}

void InterstitialScreen::destroy()
{
    if (!_handBack.handedBack() && InterstitialHandBack::flowIsWaiting())
        _handBack.release();
}

std::shared_ptr<rt::MovieClip> InterstitialScreen::addCentred(std::string_view symbol)
{
    auto content = FeaturePopUp::createSymbol(symbol);
    if (!content)
        return nullptr;
    content->setX(UIUtils::stageWidth * 0.5);
    content->setY(UIUtils::stageHeight * 0.5);
    content->setScaleX(UIUtils::scaleRatio);
    content->setScaleY(UIUtils::scaleRatio);
    addChild(content);
    return content;
}

void InterstitialScreen::onClick(
    const std::shared_ptr<rt::DisplayObject>& target, std::function<void(rt::Event&)> handler)
{
    if (!target)
        return;
    // The listener holds the screen weakly: the target is usually a child of the screen, and a
    // strong reference would make the two keep each other alive.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    target->addEventListener(rt::MouseEvent::CLICK, weak, [weak, handler = std::move(handler)](rt::Event& event) {
        // Held to the handler's end: a handler that goes home replaces this screen, and its last
        // steps (the tracking, the flow's release) still run on it.
        if (auto alive = weak.lock())
            handler(event);
    });
}

void InterstitialScreen::onClick(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> handler)
{
    // Goes through the overload with the event, so both kinds of handler get the same null check
    // and the same lock on the screen.
    onClick(target, [handler = std::move(handler)](rt::Event&) { handler(); });
}

void InterstitialScreen::playClick()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
}

void InterstitialScreen::logEvent(const std::string& name, const rt::Value& properties)
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, properties);
}

} // namespace brimble
