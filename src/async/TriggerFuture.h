#pragma once

#include "async/Future.h"

#include <memory>
#include <utility>

namespace brimble {

// A future its producer completes by hand. Only the first completion counts.
template<typename T = rt::Value> class TriggerFuture : public Future<T> {
public:
    using typename Future<T>::Result;

    TriggerFuture() = default;

    static std::shared_ptr<TriggerFuture> create() { return std::make_shared<TriggerFuture>(); }
    // A trigger future that has already succeeded with data.
    static std::shared_ptr<TriggerFuture> completed(T data = detail::absentValue<T>())
    {
        auto f = create();
        f->complete(std::move(data));
        return f;
    }
    // A trigger future that completes with f's outcome.
    template<typename X> static std::shared_ptr<TriggerFuture> fromFuture(const std::shared_ptr<X>& f)
    {
        auto t = create();
        t->bind(f);
        return t;
    }

    void complete(T res = detail::absentValue<T>()) { this->_completeEither(Result::Right(std::move(res))); }
    void fail(Failure error = {}) { this->_completeEither(Result::Left(std::move(error))); }
    void completeEither(Result res) { this->_completeEither(std::move(res)); }
    template<typename X> std::shared_ptr<TriggerFuture> bind(const std::shared_ptr<X>& f2)
    {
        this->_bind(f2);
        return std::static_pointer_cast<TriggerFuture>(this->shared_from_this());
    }
};

} // namespace brimble
