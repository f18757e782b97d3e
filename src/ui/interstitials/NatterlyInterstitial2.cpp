/*
 * Fills the stage with an animated promotion that cannot be closed until the animation announces
 * its end. The symbols are made in the constructor, placed in initialize, given their texts in
 * localize and wired in setupClickHandlers. Frames of the animation announce themselves as events,
 * and one-time handlers answer them by filling in a bubble's text or swapping the loading wheel
 * for the close button. Closing either hands back to a waiting challenge flow or goes to the main
 * screen.
 */
#include "ui/interstitials/NatterlyInterstitial2.h"

#include "core/seams/IGame.h"
#include "logic/interstitials/Interstitial.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/interstitials/InterstitialScreen.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& NatterlyInterstitial2::classRecord()
{
    // The parent record is passed explicitly: this class borrows the declaration helper of
    // InterstitialScreen but does not derive from it.
    static const rt::ClassInfo& info = InterstitialScreen::declareScreen(
        "NatterlyInterstitial2", [](const std::shared_ptr<Interstitial>& entry) { return create(entry); },
        &rt::displayClassInfo("flash.display::Sprite"));
    return info;
}
const rt::ClassInfo& NatterlyInterstitial2::classInfo() const
{
    return classRecord();
}

std::shared_ptr<NatterlyInterstitial2> NatterlyInterstitial2::create(const std::shared_ptr<Interstitial>& interstitial)
{
    return made(new NatterlyInterstitial2(interstitial));
}

NatterlyInterstitial2::NatterlyInterstitial2(std::shared_ptr<Interstitial> interstitial)
    : _screen(FeaturePopUp::createSymbol("NatterlyPromotionScreenMC"))
    , _loadingWheel(FeaturePopUp::createSymbol("RotatingLoadingWheelCentered"))
    , _closeButton(FeaturePopUp::createSymbol("CloseButtonInterstitial"))
    , _interstitial(std::move(interstitial))
{
}

// Runs the handler for the first announcement of the event and ignores later ones; the listener
// itself stays registered. The handlers passed in hold a bare this, so the weak reference is
// checked before they run.
void NatterlyInterstitial2::onceOn(const char* type, std::function<void()> handler)
{
    // The flag is shared because the listener may be copied, and all copies must see the same
    // state. It is set before the handler runs, so an announcement made from inside the handler is
    // ignored too.
    auto fired = std::make_shared<bool>(false);
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    _screen->addEventListener(type, weak, [weak, fired, handler = std::move(handler)] {
        if (*fired || !weak.lock())
            return;
        *fired = true;
        handler();
    });
}

void NatterlyInterstitial2::initialize()
{
    AbstractScreen::initialize();
    auto field = rt::Shape::create();
    field->graphics().beginFill(0x199BD4, 1);
    field->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    field->graphics().endFill();
    field->setCacheAsBitmap(true);
    // The order of adding is the order of depth: the field lies at the bottom, the animation over
    // it and the wheel on top.
    addChild(field);
    _screen->setScaleX(UIUtils::scaleRatio);
    _screen->setScaleY(UIUtils::scaleRatio);
    _screen->setX(UIUtils::stageWidth * 0.5);
    _screen->setY(UIUtils::stageHeight * 0.5);
    addChild(_screen);
    _loadingWheel->setScaleX(UIUtils::scaleRatio * 0.63);
    _loadingWheel->setScaleY(UIUtils::scaleRatio * 0.63);
    _loadingWheel->setX(40 * UIUtils::scaleRatio);
    _loadingWheel->setY(40 * UIUtils::scaleRatio);
    addChild(_loadingWheel);
    _closeButton->setCacheAsBitmap(true);
    // The scale is set before the width is read, because a display object's width includes its
    // scale. With a ratio of 2 and a scaled width of 60, x is 80 - 30 = 50.
    _closeButton->setScaleX(UIUtils::scaleRatio);
    _closeButton->setScaleY(UIUtils::scaleRatio);
    _closeButton->setX(40 * UIUtils::scaleRatio - _closeButton->width() * 0.5);
    _closeButton->setY(40 * UIUtils::scaleRatio - _closeButton->width() * 0.5);
    // The close button is ready by now but joins the display list only here, in the wheel's place.
    onceOn("ANIMATION_END", [this] {
        UIUtils::removeFromParent(_loadingWheel);
        addChild(_closeButton);
    });
}

void NatterlyInterstitial2::localize()
{
    AbstractScreen::localize();
    FeaturePopUp::setText(
        requirePart<rt::TextField>(_screen, "actionButton.textfield"), "NATTERLY_PROMOTION_ACTION_BUTTON");
    FeaturePopUp::setText(requirePart<rt::TextField>(_screen, "title"), "NATTERLY_PROMOTION_TITLE");
    FeaturePopUp::setText(requirePart<rt::TextField>(_screen, "subtitlePart1"), "NATTERLY_PROMOTION_SUBTITLE_PART1");
    FeaturePopUp::setText(requirePart<rt::TextField>(_screen, "subtitlePart2"), "NATTERLY_PROMOTION_SUBTITLE_PART2");
    // Each bubble is looked up when the frame that makes it announces it.
    onceOn("CREATE_BUBBLE1", [this] {
        FeaturePopUp::setText(requirePart<rt::TextField>(_screen, "bubble1.textfield"), "NATTERLY_PROMOTION_BUBBLE1");
    });
    onceOn("CREATE_BUBBLE2", [this] {
        FeaturePopUp::setText(requirePart<rt::TextField>(_screen, "bubble2.textfield"), "NATTERLY_PROMOTION_BUBBLE2");
    });
}

void NatterlyInterstitial2::setupClickHandlers()
{
    AbstractScreen::setupClickHandlers();
    tap(requirePart(_screen, "actionButton"), [this] { onClickActionButton(); });
    // The button is not on the stage yet; the handler belongs to the object and works once it is
    // added.
    tap(_closeButton, [this] { onCloseClicked(); });
}

void NatterlyInterstitial2::onClickActionButton()
{
    // The tap does not close the promotion. Without an interstitial the event's name ends after
    // its space, with no id.
    if (IGame* game = IGame::instance())
        game->logEvent(
            "Interstitial Action " + (_interstitial ? _interstitial->id() : std::string()), rt::Value::null());
    MobileAppsUtil::launchNatterly();
}

void NatterlyInterstitial2::onCloseClicked()
{
    // The challenge flow that showed this screen goes home on the announcement; on its own the
    // screen goes home itself.
    if (InterstitialHandBack::flowIsWaiting()) {
        _handBack.close(false, this);
        return;
    }
    // No flow is waiting here, so the hand-back is released before the main screen is asked for.
    _handBack.release();
    if (IGame* game = IGame::instance())
        game->showMainScreen();
}

void NatterlyInterstitial2::destroy()
{
    // Covers a screen taken away without its close button while a flow still waits. After a
    // regular hand-back there is nothing left to release.
    if (!_handBack.handedBack() && InterstitialHandBack::flowIsWaiting())
        _handBack.release();
}

} // namespace brimble
