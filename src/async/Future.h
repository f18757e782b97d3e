#pragma once

#include "async/Either.h"
#include "async/Failure.h"
#include "async/Invoke.h"
#include "async/OnceSignal.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Error.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace brimble {

template<typename T> class Future;

template<typename T = rt::Value> using FuturePtr = std::shared_ptr<Future<T>>;

// The type a success value must have, for futures of dynamic values: the qualified name used in
// the failure message and the instance test (never called with null: null never passes).
struct TypeConstraint {
    std::string name;
    std::function<bool(const rt::Value&)> accepts;
};

// The qualified name of a dynamic value's type, as the type-constraint message shows it.
std::string qualifiedTypeName(const rt::Value& value);

namespace detail {

template<typename U>
using NormalizedValue = std::conditional_t<
    std::is_same_v<std::decay_t<U>,
        const char*> || std::is_same_v<std::decay_t<U>, char*> || std::is_same_v<std::decay_t<U>, std::string_view>,
    std::string, std::conditional_t<std::is_void_v<U>, rt::Value, std::decay_t<U>>>;

template<typename P> struct FutureOf;
template<typename X> struct FutureOf<std::shared_ptr<X>> {
    using type = typename X::value_type;
};

template<typename V> rt::Value toValue(const V& v)
{
    static_assert(std::is_constructible_v<rt::Value, const V&>, "this value cannot become an error value");
    return rt::Value(v);
}

[[noreturn]] void throwNullFuture();

// Whether the dispatcher can still be reached: empty when it does not say (see nextEvent).
template<typename D> std::weak_ptr<const void> dispatcherLifetime(D& dispatcher)
{
    if constexpr (requires { dispatcher.weak_from_this(); })
        return std::weak_ptr<const void>(dispatcher.weak_from_this());
    else
        return {};
}

std::shared_ptr<Future<std::shared_ptr<rt::Event>>> nextEvent(rt::EventDispatcher& dispatcher,
    std::weak_ptr<const void> lifetime, std::string_view type, bool useCapture, int priority);

} // namespace detail

// The outcome of asynchronous work, delivered once. A future completes exactly once, with a success
// value or a Failure, and runs the callbacks registered on it at that moment; a callback registered
// on a complete future runs inside the registering call. Nothing is ever deferred: an exception of a
// callback reaches the code that completed the future (or that registered the callback).
//
// Futures are shared objects: create them with create() (or a subclass's factory). A future that
// only signals that something has finished is a Future<rt::Value> succeeding with null.
//
// Callbacks, mappers and step functions take the offered value or nothing.
template<typename T = rt::Value> class Future : public std::enable_shared_from_this<Future<T>> {
public:
    using value_type = T;
    using Result = Either<Failure, T>;
    using Ptr = std::shared_ptr<Future<T>>;

    Future() = default;
    explicit Future(TypeConstraint constraint) requires std::is_same_v<T, rt::Value>
        : _typeConstraint(std::move(constraint))
    {
    }
    Future(const Future&) = delete;
    Future& operator=(const Future&) = delete;
    virtual ~Future() = default;

    static Ptr create() { return std::make_shared<Future>(); }
    static Ptr create(TypeConstraint constraint) requires std::is_same_v<T, rt::Value>
    {
        return std::make_shared<Future>(std::move(constraint));
    }

    bool isComplete() const { return _isComplete; }

    template<typename F>
    requires TakesArgumentsOrNone<F, const T&> Ptr onSuccess(F&& f)
    {
        // A callback run at once may drop the caller's last reference to this future.
        auto me = self();
        auto cb = [fn = std::decay_t<F>(std::forward<F>(f))](const T& v) mutable { invokeOptionally(fn, v); };
        if (_isComplete) {
            if (_result->isRight())
                cb(_result->right());
        } else {
            _callbacks.push_back(std::move(cb));
        }
        return me;
    }

    template<typename F>
    requires TakesArgumentsOrNone<F, const Failure&> Ptr onError(F&& f)
    {
        // A callback run at once may drop the caller's last reference to this future.
        auto me = self();
        auto cb = [fn = std::decay_t<F>(std::forward<F>(f))](const Failure& e) mutable { invokeOptionally(fn, e); };
        if (_isComplete) {
            if (_result->isLeft())
                cb(_result->left());
        } else {
            _errorCallbacks.push_back(std::move(cb));
        }
        return me;
    }

    template<typename F>
    requires TakesArgumentsOrNone<F, const Result&> Ptr onResult(F&& f)
    {
        auto me = self();
        auto cb = [fn = std::decay_t<F>(std::forward<F>(f))](const Result& r) mutable { invokeOptionally(fn, r); };
        if (_isComplete)
            cb(*_result);
        else
            _resultCallbacks.push_back(std::move(cb));
        return me;
    }

    // A new future with mapper(value) on success; a failure passes unchanged.
    template<typename F> auto map(F&& mapper)
    {
        using R = OptionalInvokeResult<F, const T&>;
        using U = detail::NormalizedValue<R>;
        auto n = Future<U>::create();
        onResult([n, fn = std::decay_t<F>(std::forward<F>(mapper))](const Result& r) mutable {
            if (r.isLeft()) {
                n->_completeEither(Either<Failure, U>::Left(r.left()));
            } else if constexpr (std::is_void_v<R>) {
                invokeOptionally(fn, r.right());
                n->_completeEither(Either<Failure, U>::Right(rt::Value()));
            } else {
                n->_completeEither(Either<Failure, U>::Right(U(invokeOptionally(fn, r.right()))));
            }
        });
        return n;
    }

    // A new future with the Either that mapper returns for this future's outcome, failures included.
    template<typename F> auto mapResult(F&& mapper)
    {
        using E = std::decay_t<OptionalInvokeResult<F, const Result&>>;
        static_assert(IsEither<E>::value, "a result mapper returns an Either");
        using U = typename E::RightType;
        auto n = Future<U>::create();
        onResult([n, fn = std::decay_t<F>(std::forward<F>(mapper))](
                     const Result& r) mutable { n->_completeEither(invokeOptionally(fn, r)); });
        return n;
    }

    // A mapper that takes the value sees successes only (a failure passes unchanged); one that takes
    // nothing is called after a failure as well.
    template<typename F> auto refine(F&& mapper)
    {
        using E = std::decay_t<OptionalInvokeResult<F, const T&>>;
        static_assert(IsEither<E>::value, "a refining mapper returns an Either");
        using U = typename E::RightType;
        auto n = Future<U>::create();
        onResult([n, fn = std::decay_t<F>(std::forward<F>(mapper))](const Result& r) mutable {
            if constexpr (TakesArguments<std::decay_t<F>, const T&>) {
                if (r.isLeft())
                    n->_completeEither(E::Left(r.left()));
                else
                    n->_completeEither(std::invoke(fn, r.right()));
            } else {
                n->_completeEither(std::invoke(fn));
            }
        });
        return n;
    }

    // A new future with the outcome of the future that func returns for this future's outcome.
    template<typename F> auto chainResult(F&& func)
    {
        using P = std::decay_t<OptionalInvokeResult<F, const Result&>>;
        using U = typename detail::FutureOf<P>::type;
        auto n = Future<U>::create();
        onResult([n, fn = std::decay_t<F>(std::forward<F>(func))](const Result& r) mutable {
            std::shared_ptr<Future<U>> next = invokeOptionally(fn, r);
            if (!next)
                detail::throwNullFuture();
            next->onResult([n](const Either<Failure, U>& res) { n->_completeEither(res); });
        });
        return n;
    }

    // Like chainResult, with func called on success only; a failure passes to the new future.
    template<typename F> auto chain(F&& func)
    {
        using P = std::decay_t<OptionalInvokeResult<F, const T&>>;
        using U = typename detail::FutureOf<P>::type;
        auto n = Future<U>::create();
        onResult([n, fn = std::decay_t<F>(std::forward<F>(func))](const Result& r) mutable {
            if (r.isLeft()) {
                n->_completeEither(Either<Failure, U>::Left(r.left()));
                return;
            }
            std::shared_ptr<Future<U>> next = invokeOptionally(fn, r.right());
            if (!next)
                detail::throwNullFuture();
            next->onResult([n](const Either<Failure, U>& res) { n->_completeEither(res); });
        });
        return n;
    }

    // Succeeds with null once both succeeded; fails with the first error of either.
    template<typename X> FuturePtr<rt::Value> join(const std::shared_ptr<X>& f2)
    {
        using U = typename X::value_type;
        std::shared_ptr<Future<U>> other = f2;
        auto n = Future<rt::Value>::create();
        // Each check looks at the other future without keeping it: two pending futures that
        // refer to each other would never be freed. A future that is gone can no longer complete;
        // the flags tell whether it had succeeded.
        struct State {
            bool thisSucceeded {false};
            bool otherSucceeded {false};
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<Future<U>> weakOther = other;
        // Kept for this call: a callback run at once may drop the caller's reference.
        auto me = self();
        std::weak_ptr<Future<T>> weakThis = me;
        // The other must have succeeded, not merely completed: when both are complete already, one
        // of them failed, and the error registered below decides.
        onSuccess([n, weakOther, state] {
            state->thisSucceeded = true;
            auto o = weakOther.lock();
            if (o ? o->_succeeded() : state->otherSucceeded)
                n->_complete(rt::Value::null());
        });
        other->onSuccess([n, weakThis, state] {
            state->otherSucceeded = true;
            auto thisFuture = weakThis.lock();
            if (thisFuture ? thisFuture->_succeeded() : state->thisSucceeded)
                n->_complete(rt::Value::null());
        });
        onError([n](const Failure& e) { n->_fail(e); });
        other->onError([n](const Failure& e) { n->_fail(e); });
        return n;
    }

    // Succeeds with the first success of either; fails once both failed, with the list
    // [this future's error, f2's error].
    template<typename X> Ptr or_(const std::shared_ptr<X>& f2)
    {
        std::shared_ptr<Future<T>> other = f2;
        auto n = create();
        // As in join: the checks hold the other future weakly and remember the errors seen.
        struct State {
            std::optional<Failure> thisError;
            std::optional<Failure> otherError;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<Future<T>> weakOther = other;
        auto me = self();
        std::weak_ptr<Future<T>> weakThis = me;
        onSuccess([n](const T& v) { n->_complete(v); });
        other->onSuccess([n](const T& v) { n->_complete(v); });
        onError([n, weakOther, state](const Failure& e) {
            state->thisError = e;
            auto o = weakOther.lock();
            std::optional<Failure> otherError = o ? failureOf(*o) : state->otherError;
            if (otherError)
                n->_fail(rt::Value::array({e.value(), otherError->value()}));
        });
        other->onError([n, weakThis, state](const Failure& e) {
            state->otherError = e;
            auto thisFuture = weakThis.lock();
            std::optional<Failure> thisError = thisFuture ? failureOf(*thisFuture) : state->thisError;
            if (thisError)
                n->_fail(rt::Value::array({thisError->value(), e.value()}));
        });
        return n;
    }

    // When f2 succeeds with v, this future fails with the error value v.
    template<typename X> Ptr unless(const std::shared_ptr<X>& f2)
    {
        using U = typename X::value_type;
        auto me = self();
        f2->onSuccess([me](const U& v) { me->_fail(Failure(detail::toValue(v))); });
        return me;
    }

    // The first of the two to succeed makes the other fail with the winner's value. Each future
    // holds the other until one of them completes.
    template<typename X> Ptr mutex(const std::shared_ptr<X>& f2)
    {
        auto me = self();
        unless(f2);
        f2->unless(me);
        return me;
    }

    // Whichever completes first completes the other with the same outcome. Each future holds the
    // other until one of them completes.
    template<typename X> Ptr sync(const std::shared_ptr<X>& f2)
    {
        std::shared_ptr<Future<T>> other = f2;
        auto me = self();
        other->onResult([me](const Result& r) { me->_completeEither(r); });
        onResult([other](const Result& r) { other->_completeEither(r); });
        return me;
    }

    // A new future with this future's outcome.
    Ptr copy()
    {
        auto n = create();
        n->_bind(self());
        return n;
    }

    static Ptr completedEither(Result res)
    {
        auto f = create();
        f->_completeEither(std::move(res));
        return f;
    }
    static Ptr completed(T data = detail::absentValue<T>()) { return completedEither(Result::Right(std::move(data))); }
    static Ptr failed(Failure error = {}) { return completedEither(Result::Left(std::move(error))); }

    // A future that succeeds with the next value the signal dispatches. The signal keeps the future
    // until then; once the future completes, by the signal or otherwise, its listener is gone.
    template<typename U> static FuturePtr<U> nextSignal(OnceSignal<U>& signal)
    {
        auto n = Future<U>::create();
        auto listener = Listener<U>::create([n](const U& v) { n->_complete(v); });
        signal.addOnce(listener);
        std::weak_ptr<detail::SignalCore<U>> core = signal.weakCore();
        std::weak_ptr<const Listener<U>> weakListener = listener;
        n->onResult([core, weakListener] {
            auto c = core.lock();
            auto l = weakListener.lock();
            if (c && l)
                c->remove(l);
        });
        return n;
    }

    // A future that succeeds with the next event of `type` that the dispatcher delivers. The
    // dispatcher holds the future until then; once the future completes, by the event or
    // otherwise, the listener is gone. A dispatcher that is neither shared nor a shared object's
    // is never touched after the call: its listener is disarmed and dropped at its next dispatch.
    template<typename D>
    requires std::is_base_of_v<rt::EventDispatcher, D>
    static FuturePtr<std::shared_ptr<rt::Event>> nextEvent(
        D& dispatcher, std::string_view type, bool useCapture = false, int priority = 0)
    {
        return detail::nextEvent(dispatcher, detail::dispatcherLifetime(dispatcher), type, useCapture, priority);
    }
    template<typename D>
    requires std::is_base_of_v<rt::EventDispatcher, D>
    static FuturePtr<std::shared_ptr<rt::Event>> nextEvent(
        const std::shared_ptr<D>& dispatcher, std::string_view type, bool useCapture = false, int priority = 0)
    {
        return detail::nextEvent(*dispatcher, std::weak_ptr<const void>(dispatcher), type, useCapture, priority);
    }

protected:
    // The three completion hooks a subclass may override: every completion path (the combinators,
    // the statics, the triggers) reaches them by dynamic dispatch, so an override sees them all.
    virtual void _complete(T value) { _completeEither(Result::Right(std::move(value))); }
    virtual void _fail(Failure error) { _completeEither(Result::Left(std::move(error))); }

    // Every completion of this future ends here. A second completion is ignored.
    virtual void _completeEither(Result res)
    {
        if (_isComplete)
            return;
        // A callback may drop the last reference to this future.
        auto keepAlive = this->weak_from_this().lock();
        _result = std::move(res);
        if constexpr (std::is_same_v<T, rt::Value>) {
            if (_typeConstraint && _result->isRight()) {
                const rt::Value& v = _result->right();
                if (v.isNullish() || !_typeConstraint->accepts(v)) {
                    _result = Result::Left(Failure("Type constraint failed, result given as " + _typeConstraint->name
                        + " but is of type " + qualifiedTypeName(v)));
                }
            }
        }
        _isComplete = true;
        // The lists are released whether or not every callback returns normally.
        auto callbacks = std::move(_callbacks);
        auto errorCallbacks = std::move(_errorCallbacks);
        auto resultCallbacks = std::move(_resultCallbacks);
        _callbacks.clear();
        _errorCallbacks.clear();
        _resultCallbacks.clear();
        const Result& result = *_result;
        if (result.isRight()) {
            for (auto& cb : callbacks)
                cb(result.right());
        } else {
            for (auto& cb : errorCallbacks)
                cb(result.left());
        }
        for (auto& cb : resultCallbacks)
            cb(result);
    }

    // This future completes with f2's outcome.
    template<typename X> Ptr _bind(const std::shared_ptr<X>& f2)
    {
        std::shared_ptr<Future<T>> other = f2;
        auto me = self();
        other->onResult([me](const Result& r) { me->_completeEither(r); });
        return me;
    }

    // The outcome; empty until completion.
    const std::optional<Result>& result() const { return _result; }

    Ptr self() { return this->shared_from_this(); }

    bool _succeeded() const { return _isComplete && _result->isRight(); }

    // The error of a future that has completed with a failure.
    static std::optional<Failure> failureOf(const Future& f)
    {
        if (f._isComplete && f._result->isLeft())
            return f._result->left();
        return std::nullopt;
    }

private:
    template<typename> friend class Future;
    friend FuturePtr<std::shared_ptr<rt::Event>> detail::nextEvent(
        rt::EventDispatcher&, std::weak_ptr<const void>, std::string_view, bool, int);

    bool _isComplete {false};
    std::optional<Result> _result;
    std::vector<std::function<void(const T&)>> _callbacks;
    std::vector<std::function<void(const Failure&)>> _errorCallbacks;
    std::vector<std::function<void(const Result&)>> _resultCallbacks;
    std::optional<TypeConstraint> _typeConstraint;
};

} // namespace brimble
