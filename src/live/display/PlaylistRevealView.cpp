/*
 * Runs the card flip as a chain of timed steps: a wait of 0.75 s, 0.2 s to shut, a change of
 * colour and text while shut, and 0.2 s to open. Each step stores its tween in the same slot and
 * starts the next from its callback, so killing the current tween stops the whole chain. The
 * future handed out by start is settled once, by finish or by abort.
 */
#include "live/display/PlaylistRevealView.h"

#include "async/TriggerFuture.h"
#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/reflect/Function.h"
#include "tween/FrameTween.h"
#include "ui/generic/Screen.h"

namespace brimble {

namespace {
// The tween engine may hold the callback longer than the view lives, so the lifetime token is
// checked before f touches the captured this.
template<typename F> rt::Value callback(std::weak_ptr<const void> alive, F f)
{
    return rt::Value(rt::Function::create([alive, f] {
        if (!alive.expired())
            f();
    }));
}
} // namespace

PlaylistRevealView::PlaylistRevealView(std::shared_ptr<rt::DisplayObject> spr)
    : _sprite(std::move(spr))
{
}

PlaylistRevealView::~PlaylistRevealView()
{
    killTween();
}

void PlaylistRevealView::killTween()
{
    if (_tween)
        _tween->kill();
    _tween = nullptr;
}

FuturePtr<rt::Value> PlaylistRevealView::start(const std::string& plsid)
{
    abort();
    _name = plsid;
    auto finish = TriggerFuture<rt::Value>::create();
    _finish = finish;
    if (_sprite) {
        _sprite->setVisible(true);
        // An aborted flip can leave the card partly or fully shut.
        _sprite->setScaleY(1);
    }
    LiveArt::untint(Screen::requirePart(_sprite, "_bg"));
    LiveArt::setText(_sprite, "textfield", WAITING_TEXT);
    _tween = FrameTween::delayedCall(0.75, callback(_tweens.lifetime(), [this] { stepOne(); }));
    return finish;
}

void PlaylistRevealView::stepOne()
{
    if (!_sprite)
        return;
    _tween = FrameTween::to(rt::Value(_sprite), 0.2,
        rt::Value::object({{"scaleY", 0}, {"onComplete", callback(_tweens.lifetime(), [this] { stepTwo(); })}}));
}

void PlaylistRevealView::stepTwo()
{
    // The card has no height at this moment, so the new colour and text appear without a visible
    // jump.
    LiveArt::tint(Screen::requirePart(_sprite, "_bg"), COLOR_REVEALED);
    LiveArt::setText(_sprite, "textfield", _name);
    _tween = FrameTween::to(rt::Value(_sprite), 0.2,
        rt::Value::object({{"scaleY", 1}, {"onComplete", callback(_tweens.lifetime(), [this] { finish(); })}}));
}

void PlaylistRevealView::finish()
{
    // The future is moved out before it is completed, so a listener that calls start or abort from
    // its callback does not meet it again.
    auto finished = std::move(_finish);
    _finish = nullptr;
    _tween = nullptr;
    if (finished)
        finished->complete(rt::Value());
}

void PlaylistRevealView::abort()
{
    killTween();
    if (_sprite)
        _sprite->setVisible(false);
    auto aborted = std::move(_finish);
    _finish = nullptr;
    if (aborted)
        aborted->fail(Failure());
}

} // namespace brimble
