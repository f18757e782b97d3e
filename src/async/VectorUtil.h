#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <vector>

namespace brimble {

class VectorUtil {
public:
    VectorUtil() = delete;

    // A new plain list holding the vector's elements in their order.
    template<typename T> static std::shared_ptr<rt::Array> arrayFromVector(const std::vector<T>& vector)
    {
        auto a = rt::Array::create();
        a->items.reserve(vector.size());
        for (const auto& e : vector)
            a->items.emplace_back(e);
        return a;
    }
};

} // namespace brimble
