#include "render/PixelMemory.h"

#include "render/Bands.h"

#include <cairo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace brimble {

namespace {

#ifdef MADV_POPULATE_WRITE
constexpr int MadvisePopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int MadvisePopulateWrite = 23;
#endif

const cairo_user_data_key_t MemoryKey {};

// Mappings given back, kept a while for the next picture of about their size: a new screen's
// shadowed layer and groups stand where the last screen's stood, and their pages are made
// already, where fresh ones cost a fault each (5-9 ms for the largest phone's stage). A few at
// most, and none left standing once the frames have gone without them for a while.
class Spare {
public:
    static Spare& instance()
    {
        static Spare* spare = new Spare();
        return *spare;
    }

    // A child the game's programs fork (the benchmarks' areas, the census's) holds copies of the
    // parent's mappings, each page of which would be copied again at its first write: it lets
    // them go and keeps its own.
    void ownedHere()
    {
        const pid_t now = ::getpid();
        if (now == _owner)
            return;
        for (const Mapping& m : _kept)
            ::munmap(m.data, m.bytes);
        _kept.clear();
        _owner = now;
    }

    // A kept mapping of at least `bytes` and not much more, with whatever it held; null if none.
    void* take(std::size_t bytes, std::size_t& mapped)
    {
        std::lock_guard lock(_mutex);
        ownedHere();
        auto best = _kept.end();
        for (auto it = _kept.begin(); it != _kept.end(); ++it)
            if (it->bytes >= bytes && it->bytes / 2 <= bytes && (best == _kept.end() || it->bytes < best->bytes))
                best = it;
        if (best == _kept.end())
            return nullptr;
        void* data = best->data;
        mapped = best->bytes;
        _kept.erase(best);
        return data;
    }

    void give(void* data, std::size_t bytes)
    {
        std::lock_guard lock(_mutex);
        ownedHere();
        _kept.push_back({data, bytes, _frames});
        while (_kept.size() > MostKept) {
            ::munmap(_kept.front().data, _kept.front().bytes);
            _kept.erase(_kept.begin());
        }
    }

    void frame()
    {
        std::lock_guard lock(_mutex);
        ownedHere();
        ++_frames;
        while (!_kept.empty() && _frames - _kept.front().since > KeptFrames) {
            ::munmap(_kept.front().data, _kept.front().bytes);
            _kept.erase(_kept.begin());
        }
    }

    std::size_t kept()
    {
        std::lock_guard lock(_mutex);
        ownedHere();
        return _kept.size();
    }

private:
    static constexpr std::size_t MostKept = 3;
    static constexpr std::uint64_t KeptFrames = 120;

    struct Mapping {
        void* data;
        std::size_t bytes;
        std::uint64_t since;
    };
    std::mutex _mutex;
    // Oldest first.
    std::vector<Mapping> _kept;
    std::uint64_t _frames {0};
    pid_t _owner {::getpid()};
};

// [0, bytes) in bands of whole units side by side, `least` units a band at least.
template<typename Work> void inBands(std::size_t bytes, std::size_t unit, int least, const Work& work)
{
    const std::size_t units = (bytes + unit - 1) / unit;
    Bands::run(static_cast<int>(std::min<std::size_t>(units, INT_MAX)), least, [&](int first, int end) {
        const std::size_t from = std::size_t(first) * unit;
        work(from, std::min(std::size_t(end) * unit, bytes));
    });
}

// Pages a drawing thread makes at least: fewer are not worth waking one for.
constexpr int PopulateLeastPages = 128;
// Pages cleared on a drawing thread at least.
constexpr int ClearLeastPages = 256;

} // namespace

PixelMemory::PixelMemory(std::size_t bytes, bool cleared)
    : _bytes(bytes)
{
    if (bytes == 0)
        return;
    if (bytes < LargeFrom) {
        _data = std::calloc(bytes, 1);
        if (!_data)
            throw std::bad_alloc();
        return;
    }
    static const std::size_t page = std::max<long>(::sysconf(_SC_PAGESIZE), 1);
    if (void* kept = Spare::instance().take(bytes, _mapped)) {
        _data = kept;
        if (cleared)
            inBands(bytes, page, ClearLeastPages, [&](std::size_t from, std::size_t to) {
                std::memset(static_cast<unsigned char*>(_data) + from, 0, to - from);
            });
        return;
    }
    void* region = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        throw std::bad_alloc();
    _data = region;
    _mapped = bytes;
    // The pages made now, writable: a picture's first read of a page (compositing reads what
    // lies under) would map the shared zero page, and the write after it fault again and flush
    // the page from every drawing thread's cache. The drawing threads make them side by side,
    // in about half the time one takes. A system too old for the call makes them at the first
    // touch.
    inBands(bytes, page, PopulateLeastPages, [&](std::size_t from, std::size_t to) {
        ::madvise(static_cast<unsigned char*>(_data) + from, to - from, MadvisePopulateWrite);
    });
}

PixelMemory::~PixelMemory()
{
    release();
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : _data(std::exchange(other._data, nullptr))
    , _bytes(std::exchange(other._bytes, 0))
    , _mapped(std::exchange(other._mapped, 0))
{
}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept
{
    if (this != &other) {
        release();
        _data = std::exchange(other._data, nullptr);
        _bytes = std::exchange(other._bytes, 0);
        _mapped = std::exchange(other._mapped, 0);
    }
    return *this;
}

void PixelMemory::release() noexcept
{
    if (_mapped)
        Spare::instance().give(_data, _mapped);
    else
        std::free(_data);
    _data = nullptr;
    _bytes = 0;
    _mapped = 0;
}

cairo_surface_t* PixelMemory::imageSurface(int format, int width, int height)
{
    const auto f = static_cast<cairo_format_t>(format);
    const int stride = cairo_format_stride_for_width(f, width);
    if (width <= 0 || height <= 0 || stride <= 0
        || static_cast<std::size_t>(stride) * static_cast<std::size_t>(height) < LargeFrom)
        return cairo_image_surface_create(f, width, height);
    PixelMemory* memory = nullptr;
    try {
        // The clearing paint below clears kept pages too.
        memory = new PixelMemory(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), false);
    } catch (const std::bad_alloc&) {
        return cairo_image_surface_create(f, width, height);
    }
    cairo_surface_t* s
        = cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory->data()), f, width, height, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS
        || cairo_surface_set_user_data(s, &MemoryKey, memory, [](void* m) { delete static_cast<PixelMemory*>(m); })
            != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        delete memory;
        return cairo_image_surface_create(f, width, height);
    }
    // Cairo draws on a surface it made itself as on a clear one, the first drawing of a shape's
    // edge otherwise than over pixels it cannot know are clear: a clearing paint tells it, so
    // that the pixels come out as on its own surface.
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

void PixelMemory::nextFrame()
{
    Spare::instance().frame();
}

std::size_t PixelMemory::spareMappings()
{
    return Spare::instance().kept();
}

} // namespace brimble
