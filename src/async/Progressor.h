#pragma once

#include "async/Future.h"
#include "async/Signal.h"

#include <functional>
#include <memory>

namespace brimble {

// A future that also reports progress from 0 to 1, never going back, and announces pauses and
// resumes. The three signals exist until the future completes and are null afterwards, so
// listeners must be added before completion.
class Progressor : public Future<rt::Value> {
public:
    Progressor();
    explicit Progressor(TypeConstraint constraint);

    static std::shared_ptr<Progressor> create() { return std::make_shared<Progressor>(); }
    // A progressor that completes with f's outcome, its progress jumping to 1 then.
    template<typename X> static std::shared_ptr<Progressor> fromFuture(const std::shared_ptr<X>& f)
    {
        auto p = create();
        p->reportFullProgressOnCompletion();
        p->_bind(f);
        return p;
    }

    double progress() const { return _progress; }
    bool isPaused() const { return !isComplete() && _paused; }

    const std::shared_ptr<ISignal<>>& onPause() const { return _onPause; }
    const std::shared_ptr<ISignal<>>& onResume() const { return _onResume; }
    const std::shared_ptr<ISignal<double>>& onProgress() const { return _onProgress; }

    // A progressor that runs this one, then the progressor that func returns for this one's
    // success value (or nothing); its progress is this one's over the first half and the second
    // one's over the second half.
    template<typename Fn> std::shared_ptr<Progressor> chainProgress(Fn func)
    {
        return chainProgressWith([fn = std::move(func)](const rt::Value& v) mutable -> std::shared_ptr<Progressor> {
            return invokeOptionally(fn, v);
        });
    }

protected:
    // Announce a pause or a resume; the paused flag follows them.
    void _pause();
    void _resume();
    // Accepts a progress value that is not lower than the current one (capped at 1) and
    // announces it; with autoComplete, reaching 1 completes the future with null.
    void _updateProgress(double progress);
    void _completeEither(Result res) override;

    bool autoComplete {false};

private:
    std::shared_ptr<Progressor> chainProgressWith(std::function<std::shared_ptr<Progressor>(const rt::Value&)> func);
    void reportFullProgressOnCompletion();
    void releaseSignals();

    double _progress {0};
    bool _paused {false};
    std::shared_ptr<ISignal<>> _onPause {std::make_shared<Signal<>>()};
    std::shared_ptr<ISignal<>> _onResume {std::make_shared<Signal<>>()};
    std::shared_ptr<ISignal<double>> _onProgress {std::make_shared<Signal<double>>()};
};

} // namespace brimble
