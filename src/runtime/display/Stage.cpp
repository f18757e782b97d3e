/*
 * Turns pointer and key input into events on the display list, and keeps focus, hover and press
 * state between calls. Mouse and touch entry points share the same down, move and up steps; a
 * press is offered to native overlays first, then to web views, and only then to the display list.
 * There the hit target is found, hover events are sent, and press, release, click and swipe
 * follow. Keys go to the focused object, or to the stage when there is none. Listeners may change
 * anything during a dispatch, so state is stored before events go out and objects are held weakly
 * between calls.
 */
#include "runtime/display/Stage.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/StageWebView.h"

#include "runtime/loop/NativeApplication.h"

#include "runtime/display/FocusEvent.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TouchEvent.h"
#include "runtime/display/TransformGestureEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// A hit without a target means that something solid was struck which cannot take the event itself,
// so the caller's container may claim it.
struct Hit {
    bool hit {false};
    std::shared_ptr<InteractiveObject> target;
};

Matrix inverted(Matrix m)
{
    m.invert();
    return m;
}

// Here p is in the coordinates of c, while global stays in stage coordinates at every depth for
// the mask test.
Hit hitIn(const DisplayObjectContainer& c, const Point& p, const Point& global)
{
    const auto& kids = c.children(); // hit testing runs no script, so the list holds still
    // Later children are drawn on top, so the walk runs from the back of the list.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto& child = *it;
        if (!child->visible() || child->isMask() || !child->mayHitInParent(p))
            continue;
        // Takes the point from parent to child coordinates: for a child at x 100, a point at 130
        // becomes 30.
        Point pc = inverted(child->localMatrix()).transformPoint(p);
        if (child->scrollRect() && !child->scrollRect()->contains(pc.x, pc.y))
            continue;
        if (!child->maskAdmits(global))
            continue;
        auto io = std::dynamic_pointer_cast<InteractiveObject>(child);
        auto cc = std::dynamic_pointer_cast<DisplayObjectContainer>(child);
        Hit r;
        // With mouseChildren off the container is tested as a whole, and it is then the target
        // instead of one of its children.
        if (cc && cc->mouseChildren())
            r = hitIn(*cc, pc, global);
        else
            r.hit = child->hitTestLocal(pc.x, pc.y, true);
        // A target found deeper down wins at once; a bare hit goes on to be claimed by this child
        // below.
        if (r.target)
            return r;
        if (!r.hit)
            continue;
        // A hit on a plain shape belongs to the nearest enabled interactive ancestor; an object
        // with the pointer switched off lets it through to what lies below.
        if (!io)
            return {true, nullptr};
        if (io->mouseEnabled())
            return {true, io};
    }
    // The container's own content lies under its children, so it comes last.
    if (c.hitTestContent(p.x, p.y))
        return {true, nullptr};
    return {};
}

// Lists the object and its interactive ancestors, innermost first. The stage ends the walk and is
// left out, so it gets no roll events.
std::vector<std::shared_ptr<InteractiveObject>> interactiveChain(const std::shared_ptr<InteractiveObject>& o)
{
    std::vector<std::shared_ptr<InteractiveObject>> out;
    for (std::shared_ptr<DisplayObject> d = o; d; d = d->parent()) {
        if (dynamic_cast<Stage*>(d.get()))
            break;
        if (auto io = std::dynamic_pointer_cast<InteractiveObject>(d))
            out.push_back(io);
    }
    return out;
}
} // namespace

std::shared_ptr<Stage> Stage::create(double width, double height)
{
    return std::shared_ptr<Stage>(new Stage(width, height));
}

Stage::Stage(double width, double height)
    : _stageWidth(width)
    , _stageHeight(height)
    , _fullScreenWidth(width)
    , _fullScreenHeight(height)
{
}

void Stage::setStageSize(double width, double height)
{
    if (width == _stageWidth && height == _stageHeight)
        return;
    // Both sizes are stored before the event, so that listeners read the new ones.
    _stageWidth = width;
    _stageHeight = height;
    dispatchEvent(std::make_shared<Event>(Event::RESIZE, false, false));
}

void Stage::setFullScreenSize(double width, double height)
{
    _fullScreenWidth = width;
    _fullScreenHeight = height;
}

double Stage::frameRate() const
{
    // The rate belongs to the loop and not to this stage, so a change here affects everything that
    // loop drives.
    return Loop::current().frameRate();
}
void Stage::setFrameRate(double fps)
{
    Loop::current().setFrameRate(fps);
}

Rectangle Stage::softKeyboardRect() const
{
    if (_softKeyboardHeight <= 0)
        return {};
    auto field = std::dynamic_pointer_cast<TextField>(focus());
    const bool typingInField = field && field->type() == "input" && field->stage().get() == this;
    // A native text box takes its focus apart from the display list's, and raises the keyboard too.
    const auto texts = stageTexts();
    const bool typingInBox = std::any_of(texts.begin(), texts.end(), [](const auto& text) { return text->hasFocus(); });
    if (!typingInField && !typingInBox)
        return {};
    // The keyboard sits at the bottom edge and is at most as tall as the stage: 300 on a stage 960
    // high gives y 660, and 1200 covers it all from y 0.
    const double height = std::min(_softKeyboardHeight, _stageHeight);
    return {0, _stageHeight - height, _stageWidth, height};
}

void Stage::setSoftKeyboardHeight(double height)
{
    // Zero stands for no keyboard, and negative or non-finite heights end up there too.
    _softKeyboardHeight = std::isfinite(height) && height > 0 ? height : 0;
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& object)
{
    auto old = _focus.lock();
    if (old == object)
        return;
    // Stored before FOCUS_OUT goes out, so its listeners already see the new focus.
    _focus = object;
    if (old)
        old->dispatchEvent(std::make_shared<FocusEvent>(FocusEvent::FOCUS_OUT, true, false, object));
    // A FOCUS_OUT listener may have moved the focus on; that nested call sent its own events, and
    // this FOCUS_IN would then be untrue.
    if (object && _focus.lock() == object)
        object->dispatchEvent(std::make_shared<FocusEvent>(FocusEvent::FOCUS_IN, true, false, old));
}

void Stage::objectLeftStage(DisplayObject&)
{
    // Tests the focused object instead of the one that left, since it may sit deeper inside the
    // removed branch. The focus is dropped without a FOCUS_OUT.
    if (auto f = _focus.lock(); f && f->stage().get() != this)
        _focus.reset();
}

std::shared_ptr<InteractiveObject> Stage::hitTarget(double x, double y)
{
    Hit r = hitIn(*this, {x, y}, {x, y});
    if (r.target)
        return r.target;
    // With no interactive object under the point the stage itself is the target, so the result is
    // not null.
    return std::static_pointer_cast<InteractiveObject>(sharedDisplayObject());
}

void Stage::dispatchMouse(const std::shared_ptr<InteractiveObject>& target, std::string_view type, double x, double y,
    const std::shared_ptr<InteractiveObject>& related, bool bubbles)
{
    if (!target)
        return;
    Point local = target->globalToLocal({x, y});
    auto e = std::make_shared<MouseEvent>(type, bubbles, false, local.x, local.y, related);
    e->stageX = x;
    e->stageY = y;
    // Callers must set the button flag at the right moment: hover events sent by a press still
    // report it up, and those sent by a release still report it down.
    e->buttonDown = _down;
    target->dispatchEvent(e);
}

void Stage::updateOver(const std::shared_ptr<InteractiveObject>& target, double x, double y)
{
    auto old = _over.lock();
    if (old == target)
        return;
    _over = target;
    // An object that left the stage meanwhile hears nothing more of the pointer.
    if (old && old->stage().get() != this)
        old.reset();
    // Both chains are taken before the first event, so a listener that moves objects about does
    // not change who hears the rest.
    auto oldChain = old ? interactiveChain(old) : decltype(interactiveChain(old)) {};
    auto newChain = target ? interactiveChain(target) : decltype(interactiveChain(target)) {};
    auto inChain
        = [](const auto& chain, const auto& o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
    // Moving from A to B inside the same parent sends A its out and roll out, then B its over and
    // roll over. The parent is in both chains, so it gets no roll event of its own.
    if (old) {
        dispatchMouse(old, MouseEvent::MOUSE_OUT, x, y, target);
        for (auto& o : oldChain) {
            if (!inChain(newChain, o))
                dispatchMouse(o, MouseEvent::ROLL_OUT, x, y, target, false);
        }
    }
    if (target) {
        dispatchMouse(target, MouseEvent::MOUSE_OVER, x, y, old);
        // Roll over runs from the outermost object inwards, the reverse of roll out.
        for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
            if (!inChain(oldChain, *it))
                dispatchMouse(*it, MouseEvent::ROLL_OVER, x, y, old, false);
        }
    }
}

namespace {
void dispatchTouch(const std::shared_ptr<InteractiveObject>& target, std::string_view type, double x, double y)
{
    if (!target || Multitouch::inputMode() != "touchPoint")
        return;
    Point local = target->globalToLocal({x, y});
    auto e = std::make_shared<TouchEvent>(type, true, false, 0, true, local.x, local.y);
    e->stageX = x;
    e->stageY = y;
    target->dispatchEvent(e);
}
} // namespace

void Stage::pointerDownAt(double x, double y)
{
    // Overlays and web views return before the press state is touched, so the display list learns
    // nothing of such a press.
    if (auto overlay = overlayAt(x, y)) {
        _pressedOverlay = overlay;
        return;
    }
    if (auto view = webViewAt(x, y)) {
        _dragged = view;
        _dragY = y;
        return;
    }
    _pointer = {x, y};
    auto target = hitTarget(x, y);
    // A finger can land without any move before it, so hover is brought up to date ahead of the
    // press events.
    updateOver(target, x, y);
    _down = true;
    _pressed = target;
    _pressPoint = {x, y};
    _pressTime = Loop::current().elapsed();
    // Pressing something that takes no focus clears it only from a text field; any other focused
    // object keeps it.
    if (target->takesFocusOnPress())
        setFocus(target);
    else if (auto f = focus(); f && std::dynamic_pointer_cast<TextField>(f))
        setFocus(nullptr);
    dispatchTouch(target, TouchEvent::TOUCH_BEGIN, x, y);
    dispatchMouse(target, MouseEvent::MOUSE_DOWN, x, y);
}

void Stage::pointerMoveTo(double x, double y)
{
    // A press on an overlay swallows moves until the release. Should the overlay be destroyed
    // meanwhile, moves reach the display list again.
    if (!_pressedOverlay.expired())
        return;
    if (auto view = _dragged.lock()) {
        // Dragging from y 300 to 280 scrolls by 20; the stored y then moves along, so each move
        // adds only its own step.
        view->scrollBy(_dragY - y);
        _dragY = y;
        return;
    }
    _pointer = {x, y};
    auto target = hitTarget(x, y);
    updateOver(target, x, y);
    if (_down)
        dispatchTouch(target, TouchEvent::TOUCH_MOVE, x, y);
    dispatchMouse(target, MouseEvent::MOUSE_MOVE, x, y);
}

void Stage::pointerUpAt(double x, double y, bool touch)
{
    if (auto overlay = _pressedOverlay.lock()) {
        // Cleared before the handler runs, so the press is over whatever the handler does.
        _pressedOverlay.reset();
        // A tap needs the release to fall on the same overlay, still on this stage and with no
        // other one above it at that point.
        if (overlay->stage().get() == this && overlayAt(x, y) == overlay)
            overlay->tap(x, y);
        return;
    }
    // Reached with an expired pointer when the overlay died during the press. The release then
    // goes to the display list, but with no pressed object there it makes no click.
    _pressedOverlay.reset();
    if (_dragged.lock()) {
        _dragged.reset();
        return;
    }
    _pointer = {x, y};
    auto target = hitTarget(x, y);
    updateOver(target, x, y);
    _down = false;
    // Moved to a local and cleared before any listener runs, so the stored press does not outlive
    // this release.
    auto pressed = _pressed.lock();
    _pressed.reset();
    dispatchTouch(target, TouchEvent::TOUCH_END, x, y);
    dispatchMouse(target, MouseEvent::MOUSE_UP, x, y);
    // A click needs press and release on the same object; otherwise the pressed one hears that the
    // release fell outside.
    if (pressed && pressed == target) {
        dispatchTouch(target, TouchEvent::TOUCH_TAP, x, y);
        dispatchMouse(target, MouseEvent::CLICK, x, y);
        if (auto tf = std::dynamic_pointer_cast<TextField>(target)) {
            Point local = tf->globalToLocal({x, y});
            tf->clickAt(local.x, local.y);
        }
    } else if (pressed) {
        dispatchMouse(pressed, MouseEvent::RELEASE_OUTSIDE, x, y);
    }
    // A lifted finger points at nothing, so the object under it gets its out events, which a mouse
    // release does not cause.
    if (touch)
        updateOver(nullptr, x, y);
    if (touch && pressed && Multitouch::inputMode() == "gesture") {
        // A swipe must be quick, long enough, and at least twice as far along one axis as along
        // the other. If the distance suffices, dx 120 with dy 50 is a swipe to the right, while dx
        // 120 with dy 70 is none.
        double dt = Loop::current().elapsed() - _pressTime;
        double dx = x - _pressPoint.x, dy = y - _pressPoint.y;
        double ax = std::abs(dx), ay = std::abs(dy);
        double ox = 0, oy = 0;
        if (dt <= SwipeMaxDurationMs) {
            if (ax >= SwipeMinDistance && ax >= 2 * ay)
                ox = dx > 0 ? 1 : -1;
            else if (ay >= SwipeMinDistance && ay >= 2 * ax)
                oy = dy > 0 ? 1 : -1;
        }
        // The release listeners above may have taken the object off the stage.
        if ((ox != 0 || oy != 0) && pressed->stage().get() == this) {
            // The gesture is reported where the finger went down and not where it was lifted.
            Point local = pressed->globalToLocal(_pressPoint);
            auto e = std::make_shared<TransformGestureEvent>(
                TransformGestureEvent::GESTURE_SWIPE, true, false, "all", local.x, local.y, 1, 1, 0, ox, oy);
            e->stageX = _pressPoint.x;
            e->stageY = _pressPoint.y;
            pressed->dispatchEvent(e);
        }
    }
}

void Stage::touchBegin(double x, double y)
{
    pointerDownAt(x, y);
}
void Stage::touchMove(double x, double y)
{
    pointerMoveTo(x, y);
}
void Stage::touchEnd(double x, double y)
{
    pointerUpAt(x, y, true);
}
void Stage::mouseMove(double x, double y)
{
    pointerMoveTo(x, y);
}
void Stage::mouseDown(double x, double y)
{
    pointerDownAt(x, y);
}
void Stage::mouseUp(double x, double y)
{
    pointerUpAt(x, y, false);
}

void Stage::keyDown(std::uint32_t keyCode, std::uint32_t charCode)
{
    std::shared_ptr<InteractiveObject> target = focus();
    if (!target)
        target = std::static_pointer_cast<InteractiveObject>(sharedDisplayObject());
    // False means a listener cancelled the key. The application's dispatch below stands on the
    // left of the && so that it runs even after such a cancel.
    bool go = target->dispatchEvent(
        std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, charCode, keyCode));
    // The application object hears every key of its windows too; its listeners may cancel the
    // key's default action (the back key's, on devices that have one).
    go = NativeApplication::instance().dispatchEvent(
             std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, charCode, keyCode))
        && go;
    // Uses the target chosen before the events, so a listener that moves the focus does not
    // redirect this character.
    auto tf = std::dynamic_pointer_cast<TextField>(target);
    if (!go || !tf || tf->type() != "input")
        return;
    // Key 13 types a line break and 8 deletes backwards; other keys need a printable character, so
    // one with charCode 0 types nothing.
    if (keyCode == 13)
        tf->typeText("\n");
    else if (keyCode == 8)
        tf->deleteBackward();
    else if (charCode >= 32 && charCode != 127)
        tf->typeText(fromUtf16(std::u16string(1, static_cast<char16_t>(charCode))));
}

void Stage::keyUp(std::uint32_t keyCode, std::uint32_t charCode)
{
    // Focus is read anew, so if a key down listener moved it, the key up goes to the new object.
    std::shared_ptr<InteractiveObject> target = focus();
    if (!target)
        target = std::static_pointer_cast<InteractiveObject>(sharedDisplayObject());
    target->dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, charCode, keyCode));
}

void Stage::typeText(std::string_view text)
{
    for (char16_t u : toUtf16(text)) {
        // An "a" is sent as key 65 with character 97, and either kind of line break as 13 for
        // both; characters outside a to z use their own code as the key.
        std::uint32_t key = u;
        if (u == u'\n' || u == u'\r')
            key = 13;
        else if (u >= u'a' && u <= u'z')
            key = u - u'a' + u'A';
        std::uint32_t ch = (u == u'\n' || u == u'\r') ? 13 : u;
        keyDown(key, ch);
        keyUp(key, ch);
    }
}

std::vector<std::shared_ptr<StageText>> Stage::stageTexts() const
{
    std::vector<std::shared_ptr<StageText>> live;
    // Reading the list also prunes it: boxes that are gone, disposed or moved to another stage are
    // erased here, even though the method is const.
    std::erase_if(_stageTexts, [&](const std::weak_ptr<StageText>& weak) {
        auto text = weak.lock();
        if (!text || text->disposed() || text->stage().get() != this)
            return true;
        live.push_back(std::move(text));
        return false;
    });
    return live;
}

std::vector<std::shared_ptr<StageWebView>> Stage::stageWebViews() const
{
    std::vector<std::shared_ptr<StageWebView>> live;
    // The same pruning as for the texts; the result holds strong pointers, so the views stay alive
    // while the caller walks them.
    std::erase_if(_webViews, [&](const std::weak_ptr<StageWebView>& weak) {
        auto view = weak.lock();
        if (!view || view->stage().get() != this)
            return true;
        live.push_back(std::move(view));
        return false;
    });
    return live;
}

std::shared_ptr<StageWebView> Stage::webViewAt(double x, double y) const
{
    auto views = stageWebViews();
    // The view last in the list wins where two overlap.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const Rectangle& vp = (*it)->viewPort();
        if (x >= vp.x && x < vp.x + vp.width && y >= vp.y && y < vp.y + vp.height)
            return *it;
    }
    return nullptr;
}

std::vector<std::shared_ptr<NativeOverlay>> Stage::nativeOverlays() const
{
    std::vector<std::shared_ptr<NativeOverlay>> live;
    std::erase_if(_overlays, [&](const std::weak_ptr<NativeOverlay>& weak) {
        auto overlay = weak.lock();
        if (!overlay || overlay->stage().get() != this)
            return true;
        live.push_back(std::move(overlay));
        return false;
    });
    return live;
}

std::shared_ptr<NativeOverlay> Stage::overlayAt(double x, double y) const
{
    auto overlays = nativeOverlays();
    // Walks from the top down; an overlay with an empty frame contains no point, so it lets the
    // press through.
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        if ((*it)->contains(x, y))
            return *it;
    }
    return nullptr;
}

void Stage::mouseWheel(double x, double y, double delta)
{
    // A positive delta scrolls the same way as dragging a finger down. Away from a web view the
    // wheel does nothing here.
    if (auto view = webViewAt(x, y))
        view->scrollBy(-delta * StageWebView::WHEEL_STEP);
}

} // namespace rt
