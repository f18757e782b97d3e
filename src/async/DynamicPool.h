/*
 * Keeps free elements in a stack and counts the elements created but not yet disposed of. Moving
 * an existing element out with pop() or back with push() leaves that count alone. The count minus
 * the free elements is therefore what callers still hold, provided they push only what they
 * popped, and close() relies on this.
 */
#pragma once

#include "async/IPool.h"
#include "runtime/values/Error.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace brimble {

// A pool that grows on demand: pop() creates an element when none is free, push() takes any
// element back (reset first, when a reset function is given).
template<typename T> class DynamicPool : public IPool<T> {
public:
    static constexpr const char* CLOSE_ERROR
        = "Close pool exception, some allocated elements are still swiming somewhere";

    explicit DynamicPool(
        std::function<T()> create, std::function<void(T&)> reset = nullptr, std::function<void(T&)> dispose = nullptr)
        : _create(std::move(create))
        , _reset(std::move(reset))
        , _dispose(std::move(dispose))
    {
    }

    void alloc(int size) override
    {
        for (int i = 0; i < size; ++i) {
            _elements.push_back(_create());
            ++_allocated;
        }
    }

    T pop() override
    {
        if (_elements.empty()) {
            ++_allocated;
            return _create();
        }
        // The element pushed last is reused first.
        T e = std::move(_elements.back());
        _elements.pop_back();
        return e;
    }

    void push(T element) override
    {
        if (_reset)
            _reset(element);
        _elements.push_back(std::move(element));
    }

    void dealloc() override
    {
        // The list is taken out first, so a dispose function that calls back into the pool cannot
        // disturb the loop below.
        auto elements = std::move(_elements);
        _elements.clear();
        if (_dispose) {
            for (auto& e : elements)
                _dispose(e);
        }
        // Elements in use stay counted: after alloc(3) and one pop(), two are disposed of and the
        // count drops from 3 to 1.
        _allocated -= static_cast<std::int32_t>(elements.size());
    }

    void close() override
    {
        dealloc();
        // The free elements are already gone when this throws; the pool itself stays usable.
        if (_allocated >= 1)
            throw rt::Error(CLOSE_ERROR);
    }

    std::int32_t allocated() const { return _allocated; }
    int freeCount() const { return static_cast<int>(_elements.size()); }

private:
    std::int32_t _allocated {0};
    std::vector<T> _elements;
    std::function<T()> _create;
    std::function<void(T&)> _reset;
    std::function<void(T&)> _dispose;
};

} // namespace brimble
