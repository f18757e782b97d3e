/*
 * Raises a progress value, announces it through signals and ties it to the completion of the
 * underlying future. Updates flow through _updateProgress, while completion goes through
 * _completeEither, which runs the future's completion and then drops the signals. The signal
 * pointers are null from then on, so they are tested, or completion is ruled out, before they are
 * used.
 */
#include "async/Progressor.h"

#include "runtime/values/Error.h"

namespace brimble {

Progressor::Progressor() = default;

Progressor::Progressor(TypeConstraint constraint)
    : Future<rt::Value>(std::move(constraint))
{
}

void Progressor::_pause()
{
    _paused = true;
    if (_onPause)
        _onPause->dispatch();
}

void Progressor::_resume()
{
    _paused = false;
    if (_onResume)
        _onResume->dispatch();
}

void Progressor::_updateProgress(double progress)
{
    // NaN compares false everywhere and would be taken; it is no progress.
    if (isComplete() || !(progress >= _progress))
        return;
    _progress = progress > 1 ? 1 : progress;
    // A listener may drop the last outside reference, and members are still read after the
    // dispatch.
    auto keepAlive = shared_from_this();
    if (_onProgress)
        _onProgress->dispatch(_progress);
    if (autoComplete && _progress == 1)
        _complete(rt::Value::null());
}

void Progressor::_completeEither(Result res)
{
    if (isComplete())
        return;
    _progress = 1;
    // Unlike shared_from_this(), lock() gives null instead of throwing when no shared_ptr owns the
    // object. It is declared before release, so the object outlives the guard's destructor.
    auto keepAlive = weak_from_this().lock();
    // The signals go even when a callback throws: nothing may announce progress after completion.
    struct Release {
        Progressor* p;
        ~Release() { p->releaseSignals(); }
    } release {this};
    Future<rt::Value>::_completeEither(std::move(res));
}

void Progressor::releaseSignals()
{
    // Emptying comes before the reset for the sake of whoever copied the pointer: that signal may
    // live on, but without listeners.
    if (_onProgress)
        _onProgress->removeAll();
    if (_onPause)
        _onPause->removeAll();
    if (_onResume)
        _onResume->removeAll();
    _onProgress.reset();
    _onPause.reset();
    _onResume.reset();
}

void Progressor::reportFullProgressOnCompletion()
{
    // A strong capture would let the callback keep its own future alive.
    std::weak_ptr<Progressor> weak = std::static_pointer_cast<Progressor>(shared_from_this());
    onResult([weak] {
        auto p = weak.lock();
        if (p && p->_onProgress)
            p->_onProgress->dispatch(1.0);
    });
}

std::shared_ptr<Progressor> Progressor::chainProgressWith(
    std::function<std::shared_ptr<Progressor>(const rt::Value&)> func)
{
    auto p2 = create();
    auto firstHalf = [p2](double p) { p2->_updateProgress(p * 0.5); };
    if (!isComplete())
        _onProgress->add(firstHalf);
    onResult([p2, firstHalf, func = std::move(func)](const Result& r) {
        if (r.isLeft()) {
            p2->_fail(r.left());
            return;
        }
        firstHalf(1);
        std::shared_ptr<Progressor> q = func(r.right());
        if (!q)
            throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
        auto secondHalf = [p2](double p) { p2->_updateProgress((p + 1) * 0.5); };
        // A complete q has no progress signal left, so p2 goes straight to (1 + 1) * 0.5 = 1.
        if (q->isComplete())
            secondHalf(1);
        else
            q->_onProgress->add(secondHalf);
        p2->_bind(q);
    });
    return p2;
}

} // namespace brimble
