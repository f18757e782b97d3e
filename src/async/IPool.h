#pragma once

namespace brimble {

// A keeper of reusable objects.
template<typename T> class IPool {
public:
    virtual ~IPool() = default;
    // Creates size free elements ahead of use.
    virtual void alloc(int size) = 0;
    virtual T pop() = 0;
    virtual void push(T element) = 0;
    // Disposes of every free element.
    virtual void dealloc() = 0;
    // dealloc(), then an error when elements handed out never came back.
    virtual void close() = 0;
};

} // namespace brimble
