/*
 * Builds the spin board from library symbols, then carries one prize from the board to a full
 * panel and back. addedToStage fills the board and starts its timeline; card flips and button taps
 * go on to handlers of the base class. finishSpin lifts the winning tile and the highlight out of
 * _spinMc into _container, over the new _postSpin panel, while the board slides away.
 * minimizeFocusedTile slides the board back, and addTileBackToTileContainer returns both parts and
 * drops the panel. Stored callbacks hold the screen weakly, so a late event does not touch a
 * released screen.
 */
#include "ui/screens/DailySpinScreen.h"

#include "art/SymbolLibrary.h"
#include "async/TimerFuture.h"
#include "async/TriggerFuture.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/anes/IAirCapabilities.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/SettingsController.h"
#include "logic/vo/DailySpinItem.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "ui/RadialBackground.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/tween/Tween.h"

namespace brimble {

namespace {

// A path that leads to no text field is skipped, so art without that label does not stop the
// set-up.
void translate(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, std::string_view key)
{
    if (auto field = BaseDailySpinScreen::childAt<rt::TextField>(from, path))
        TranslationManager::setText(field, key);
}

// No manager or no capabilities object counts as "off", so the share panel falls back to Facebook
// alone.
bool twitterEnabled()
{
    brim::BrimANEManager* anes = brim::BrimSdkContext::anesOrNull();
    return anes && anes->airCapabilities() && anes->airCapabilities()->hasTwitterEnabled();
}

} // namespace

std::shared_ptr<DailySpinScreen> DailySpinScreen::create()
{
    std::shared_ptr<DailySpinScreen> screen(new DailySpinScreen());
    return screen;
}

const rt::ClassInfo& DailySpinScreen::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.screens::DailySpinScreen", nullptr, [] { return create(); });
    return info;
}

void DailySpinScreen::registerScreen(ScreenRegistry& registry)
{
    // The class must be known by name before the manager asks whether a screen is this one.
    create()->classInfo();
    registry.DailySpinScreen.factory = [] { return create(); };
}

std::shared_ptr<rt::MovieClip> DailySpinScreen::getPrizesLeftAnim()
{
    return SymbolLibrary::instance().createAs<rt::MovieClip>("prizesLeftOverlayMobile");
}

// The switch is immediate: the animation flag is accepted for the base class's signature but not
// used.
void DailySpinScreen::setTintOnTile(int tile, const std::string& panelName, bool turnOn, bool)
{
    if (auto panel = childAt(this->tile(tile), panelName))
        panel->setVisible(turnOn);
}

void DailySpinScreen::tintTileDark(int tile, bool animate)
{
    setTintOnTile(tile, "tintPanel", true, animate);
}

void DailySpinScreen::unTintTile(int tile, bool)
{
    setTintOnTile(tile, "tintPanel", false, false);
}

void DailySpinScreen::addedToStage()
{
    // Added before _container so that the glow lies behind the board.
    addChild(RadialBackground::create());

    double scale = UIUtils::scaleRatio;
    addChild(_container);
    _container->setScaleX(scale);
    _container->setScaleY(scale);
    // Half of the room left by the scaled design size goes on each side. If the scaled art is
    // larger than the stage, the offset is negative and the art spills over evenly.
    _container->setX((UIUtils::stageWidth - UIUtils::DEFAULT_WIDTH * scale) / 2);
    _container->setY((UIUtils::stageHeight - UIUtils::DEFAULT_HEIGHT * scale) / 2);

    _spinMc = SymbolLibrary::instance().createAs<rt::MovieClip>("DailySpinMc");
    _container->addChild(_spinMc);
    std::weak_ptr<DailySpinScreen> weak = weakSelf(this);
    _spinMc->addEventListener("CARD_FLIP", weak, [weak] {
        if (auto self = weak.lock())
            self->onDoCardFlip();
    });

    translate(_spinMc, "header.main.headerText", "DAILY_SPIN_HEADER");
    translate(_spinMc, "header.main.headerText2", "DAILY_SPIN_HEADER");
    translate(_spinMc, "header.main.subtext", "DAILY_SPIN_SUB_TEXT");
    if (auto header = childAt<rt::MovieClip>(_spinMc, "header"))
        header->gotoAndStop(1);

    auto done = childAt(_spinMc, "done");
    // Parks the button left of the stage until slideInLastTwoButtons brings it in. At scale 1,
    // with a width of 200 and the container at 40, x becomes -240, which is -200 on the stage, so
    // its right edge touches 0.
    if (done)
        done->setX(-done->width() - _container->x());
    // Kept as a member because finishSpin moves it out of _spinMc, where a lookup by name would no
    // longer find it.
    _highlight = childAt(_spinMc, "highlight");
    // Holds the timeline on frame 1 while the tiles are filled; the last line of this method
    // starts it, and with it the card flips.
    _spinMc->gotoAndStop(1);

    // Without a game or a user the bonus is null. checkDailySpin decides whether the board can be
    // shown, and the tiles are filled only if it agrees.
    auto bonus
        = IGame::instance() && IGame::instance()->getUser() ? IGame::instance()->getUser()->getDailySpin() : nullptr;
    if (checkDailySpin(bonus)) {
        initFromDailySpin(bonus);
        unTintAllTiles();
    }

    translate(_spinMc, "spin.texty", "DAILY_SPIN_DO_SPIN");
    if (auto spin = childAt(_spinMc, "spin")) {
        spin->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onClickSpin();
        });
    }
    translate(_spinMc, "done.text", "DONE_BTN");
    if (done) {
        done->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onClickDone();
        });
    }
    // No tile is chosen until the spin selects one.
    _selectedTile = -1;
    _spinMc->gotoAndPlay(1);
}

void DailySpinScreen::finishSpin()
{
    // Marked before the remaining prizes are counted, so the number in the prizes-left overlay
    // leaves this prize out.
    if (_winner)
        _winner->hasBeenGiven = true;
    _postSpin = SymbolLibrary::instance().createAs<rt::MovieClip>("postSpinBg");
    _postSpin->setAlpha(0);
    _container->addChild(_postSpin);

    if (auto won = tile(_selectedTile)) {
        // The position and scale are read before the tween changes them, since the later shrink
        // has to end on them. Adding the tile to _container after the panel puts it on top and
        // keeps it from sliding away with the board.
        _tileStartX = won->x();
        _tileStartY = won->y();
        _container->addChild(won);
        if (_highlight)
            _container->addChild(_highlight);
        _tileStartSizeX = won->scaleX();
        _tileStartSizeY = won->scaleY();
        tweenTilePostSpin(won, true);
        tweenTilePostSpin(_highlight, true);
    }

    if (auto twitter = childAt<rt::MovieClip>(_postSpin, "twitter")) {
        twitter->gotoAndStop("twitter");
        twitter->setVisible(false);
    }
    if (auto facebook = childAt<rt::MovieClip>(_postSpin, "facebook")) {
        facebook->gotoAndStop("facebook");
        facebook->setVisible(false);
    }
    translate(_postSpin, "wonText", "DAILY_SPIN_YOU_WON");
    translate(_postSpin, "greenButton.text", "DAILY_SPIN_COOL");
    if (auto prize = childAt<rt::TextField>(_postSpin, "prizeText")) {
        prize->setText(
            _winner ? _winner->getLocalizedName(SettingsController::language()).value_or(std::string()) : "");
        prize->setVisible(false);
    }
    if (auto won = childAt(_postSpin, "wonText"))
        won->setVisible(false);

    std::weak_ptr<DailySpinScreen> weak = weakSelf(this);
    // The labels and share icons stay hidden during the fade. Its end reveals them and connects
    // the share and green buttons.
    Tween::tweenProperty(_postSpin, "alpha", 0, 1, TILE_TWEEN_TIME, Tween::EASING_HALF_SINE_OUT)
        ->start()
        ->onSuccess([weak] {
            if (auto self = weak.lock())
                self->makePostSpinButtonsVisible();
        });

    auto trade = childAt(_postSpin, "tradeButton");
    // An absent picture address and an empty one are treated alike: no trade is offered, and the
    // green button moves to the height it has without a trade button above it.
    if (_winner && (!_winner->picUrl || _winner->picUrl->empty())) {
        if (trade)
            trade->setVisible(false);
        if (auto green = childAt(_postSpin, "greenButton"))
            green->setY(809);
    } else if (trade) {
        translate(_postSpin, "tradeButton.texty", "DAILY_SPIN_TRADE_IN");
        trade->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onTradeIn();
        });
    }

    // The headline is a child of the sliding board, so it moves the other way by the same distance
    // and seems to stand still. With the board at 0 the shift is 1500: the board goes to -1500,
    // the text from 11 to 1511, and their sum stays 11.
    double shift = _spinMc->x() + 1500;
    Tween::tweenProperty(_spinMc, "x", _spinMc->x(), -1500, 500)->start();
    for (const char* path : {"header.main.headerText", "header.main.headerText2"}) {
        if (auto text = childAt<rt::TextField>(_spinMc, path)) {
            Tween::tweenProperty(text, "x", text->x(), text->x() + shift, 500)->start();
            TranslationManager::setText(text, "BONUS_POPUP_TITLE");
        }
    }
}

void DailySpinScreen::makePostSpinButtonsVisible()
{
    // The panel may already have been dropped by addTileBackToTileContainer when the fade reports
    // its end.
    if (!_postSpin)
        return;
    // These parts are used without a null check, unlike the childAt lookups, so the panel symbol
    // must contain them.
    for (const char* name : {"prizeText", "wonText", "facebook"})
        requirePart(_postSpin, name)->setVisible(true);
    auto twitter = requirePart(_postSpin, "twitter");
    auto facebook = requirePart(_postSpin, "facebook");
    // When Twitter is off its icon keeps the hidden state set in finishSpin, and Facebook moves to
    // the middle.
    if (twitterEnabled())
        twitter->setVisible(true);
    else
        facebook->setX(320);
    std::weak_ptr<DailySpinScreen> weak = weakSelf(this);
    twitter->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->onShareTwitter();
    });
    facebook->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->onShareFacebook();
    });
    requirePart(_postSpin, "greenButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->onClickCool();
    });
}

// Undoes the slide of finishSpin: the board returns to 0 and the headline to its resting x of 11,
// both in 500 ms. The returned future is that of the base class's shrink, not of these slides.
FuturePtr<> DailySpinScreen::minimizeFocusedTile()
{
    Tween::tweenProperty(_spinMc, "x", _spinMc->x(), 0, 500)->start();
    for (const char* path : {"header.main.headerText", "header.main.headerText2"}) {
        if (auto text = childAt<rt::TextField>(_spinMc, path)) {
            Tween::tweenProperty(text, "x", text->x(), 11, 500)->start();
            TranslationManager::setText(text, "DAILY_SPIN_HEADER");
        }
    }
    return BaseDailySpinScreen::minimizeFocusedTile();
}

void DailySpinScreen::addTileBackToTileContainer()
{
    auto tiles = tileContainer();
    if (auto won = tile(_selectedTile)) {
        if (auto parent = won->parent())
            parent->removeChild(won);
        // The tile goes back first, so the highlight added after it lies on top.
        tiles->addChild(won);
    }
    if (_highlight) {
        if (auto parent = _highlight->parent())
            parent->removeChild(_highlight);
        tiles->addChild(_highlight);
    }
    if (_postSpin) {
        if (auto parent = _postSpin->parent())
            parent->removeChild(_postSpin);
        _postSpin.reset();
    }
}

// The returned future completes when the overlay's timeline sends "complete". Without an overlay
// it is completed at once, so that steps waiting for it still run.
FuturePtr<> DailySpinScreen::showPrizesLeftAnimation()
{
    addTileBackToTileContainer();
    auto overlay = getPrizesLeftAnim();
    auto result = TriggerFuture<rt::Value>::create();
    if (!overlay) {
        result->complete(rt::Value::null());
        return result;
    }
    overlay->gotoAndStop(1);
    std::weak_ptr<DailySpinScreen> weak = weakSelf(this);
    // The delayed callback owns the overlay, which has no parent until then. Its text and position
    // are set meanwhile, before it is first seen.
    TimerFuture::delay(300)->onSuccess([weak, overlay] {
        if (auto self = weak.lock()) {
            self->tileContainer()->addChild(overlay);
            overlay->play();
        }
    });
    placeAndSizePrizesLeftAnim(*overlay);
    std::weak_ptr<rt::MovieClip> weakOverlay = overlay;
    // The overlay is held weakly here, because a listener owning its own dispatcher would keep it
    // alive for good. The future completes even if the screen or overlay is gone.
    overlay->addEventListener("complete", [weak, weakOverlay, result] {
        auto self = weak.lock();
        auto shown = weakOverlay.lock();
        if (self && shown && self->tileContainer()->contains(shown))
            self->tileContainer()->removeChild(shown);
        result->complete(rt::Value::null());
    });
    if (auto banner = childAt<rt::TextField>(overlay, "banner.prizeText"))
        TranslationManager::setText(
            banner, "DAILY_SPIN_PRIZES_REMAINING", rt::Value::object({{"value", ""}}), true, true);
    if (auto number = childAt<rt::TextField>(overlay, "recordNumber.valueText"))
        number->setText(std::to_string(getAvailableTilesList().size()));
    return result;
}

void DailySpinScreen::placeAndSizePrizesLeftAnim(rt::MovieClip& anim)
{
    anim.setX(17);
    anim.setY(156);
}

// This layout has no such animation, so the step counts as finished at once.
FuturePtr<> DailySpinScreen::highlightAvailableTiles()
{
    return Future<rt::Value>::completed(rt::Value::null());
}

FuturePtr<> DailySpinScreen::slideInLastTwoButtons()
{
    auto done = childAt(_spinMc, "done");
    if (!done)
        return Future<rt::Value>::completed(rt::Value::null());
    // The target of 20 is in board coordinates. A board without the button completes at once
    // instead.
    return Tween::tweenProperty(done, "x", done->x(), 20, END_BUTTONS_SLIDE_IN_TIME, Tween::EASING_HALF_SINE_OUT)
        ->start();
}

} // namespace brimble
