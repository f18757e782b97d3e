#pragma once

#include "runtime/values/Random.h"
#include "runtime/values/Value.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace brimble {

class FuncUtils {
public:
    FuncUtils() = delete;

    // True when the value has no enumerable member (null and undefined included).
    static bool isEmptyObject(const rt::Value& myObject);

    // Shuffles in place and returns the same list. Each index from the last down swaps with one
    // strictly below it, so with two or more elements none stays where it was.
    template<typename T, typename A> static std::vector<T, A>& shuffleArray(std::vector<T, A>& a)
    {
        for (std::size_t n = a.size(); n-- > 0;) {
            std::size_t j = pick(n);
            std::swap(a[j], a[n]);
        }
        return a;
    }
    static const std::shared_ptr<rt::Array>& shuffleArray(const std::shared_ptr<rt::Array>& a);

private:
    // floor(r * n), r uniform in [0, 1): always below n (0 for n = 0).
    static std::size_t pick(std::size_t n)
    {
        double j = std::floor(rt::random() * static_cast<double>(n));
        return n == 0 || j <= 0 ? 0 : std::min(static_cast<std::size_t>(j), n - 1);
    }
};

} // namespace brimble
