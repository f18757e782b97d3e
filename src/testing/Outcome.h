#pragma once

#include "async/Future.h"

#include <optional>

namespace brimble::testing {

// What a future holds once settled, read through its callbacks; none while it is pending.
template<typename T> std::optional<Either<Failure, T>> outcome(const FuturePtr<T>& future)
{
    std::optional<Either<Failure, T>> seen;
    future->onResult([&](const Either<Failure, T>& r) { seen = r; });
    return seen;
}

} // namespace brimble::testing
