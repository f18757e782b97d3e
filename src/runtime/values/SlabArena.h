#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace rt {

// The containers a JSON reply builds, each with its shared count, are carved from blocks that
// the containers of one reader share: a reply of a megabyte makes some fifteen thousand, which
// the general heap would each find a place for and later take back one by one. A block is freed
// once its reader has moved on to the next and the last container in it is gone, whatever
// thread lets that go; so a container kept from a reply keeps its block of 16 KiB.
class Slab {
public:
    // Aligned to its size, so that a piece finds its block from its own address.
    static constexpr std::size_t size = 16 * 1024;

    static Slab* create() { return new (::operator new (size, std::align_val_t {size})) Slab; }
    static Slab& of(void* piece)
    {
        return *reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(piece) & ~std::uintptr_t {size - 1});
    }

    // Null when n bytes no longer fit.
    void* take(std::size_t n)
    {
        n = roundUp(n);
        if (_used + n > size)
            return nullptr;
        void* piece = reinterpret_cast<unsigned char*>(this) + _used;
        _used += n;
        ++_taken;
        return piece;
    }
    // Its reader takes no more from it: from here on, the last release frees it.
    void retire()
    {
        auto taken = static_cast<std::int64_t>(_taken);
        if (_balance.fetch_add(taken, std::memory_order_acq_rel) + taken == 0)
            destroy();
    }
    void release()
    {
        if (_balance.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy();
    }

private:
    // The pieces taken, added once the block is retired, less those released: it reaches 0
    // only once both have happened. Only releases cross threads; the rest is the reader's.
    std::atomic<std::int64_t> _balance {0};
    std::size_t _taken {0};
    std::size_t _used {roundUp(sizeof(Slab))};

    static constexpr std::size_t roundUp(std::size_t n)
    {
        return (n + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    }
    void destroy()
    {
        this->~Slab();
        ::operator delete (this, std::align_val_t {size});
    }
};

// The block a reader takes its containers from.
class SlabArena {
public:
    SlabArena() = default;
    SlabArena(const SlabArena&) = delete;
    SlabArena& operator=(const SlabArena&) = delete;
    ~SlabArena()
    {
        if (_slab)
            _slab->retire();
    }

    void* take(std::size_t n)
    {
        void* piece = _slab ? _slab->take(n) : nullptr;
        if (!piece) {
            // Held no longer, should the next block fail to come.
            if (_slab) {
                _slab->retire();
                _slab = nullptr;
            }
            _slab = Slab::create();
            piece = _slab->take(n);
        }
        return piece;
    }

private:
    Slab* _slab {nullptr};
};

// For std::allocate_shared, which asks for one control block with its object at a time.
template<typename T> class SlabAllocator {
public:
    using value_type = T;

    explicit SlabAllocator(SlabArena& arena)
        : _arena(&arena)
    {
    }
    template<typename U>
    SlabAllocator(const SlabAllocator<U>& other)
        : _arena(other._arena)
    {
    }

    T* allocate(std::size_t n)
    {
        static_assert(sizeof(T) <= Slab::size / 16);
        if (n != 1)
            throw std::bad_array_new_length();
        return static_cast<T*>(_arena->take(sizeof(T)));
    }
    void deallocate(T* p, std::size_t) { Slab::of(p).release(); }

    template<typename U> bool operator==(const SlabAllocator<U>& other) const { return _arena == other._arena; }

private:
    template<typename U> friend class SlabAllocator;
    SlabArena* _arena;
};

} // namespace rt
