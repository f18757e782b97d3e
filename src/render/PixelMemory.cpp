#include "render/PixelMemory.h"

#include <cairo.h>
#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace brimble {

namespace {

#ifdef MADV_POPULATE_WRITE
constexpr int MadvisePopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int MadvisePopulateWrite = 23;
#endif

const cairo_user_data_key_t MemoryKey {};

} // namespace

PixelMemory::PixelMemory(std::size_t bytes)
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
    void* region = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        throw std::bad_alloc();
    _data = region;
    _mapped = bytes;
    // The pages made now, writable, in one call: a picture's first read of a page (compositing
    // reads what lies under) would map the shared zero page, and the write after it fault again
    // and flush the page from every drawing thread's cache. A system too old for the call makes
    // them at the first touch.
    ::madvise(_data, bytes, MadvisePopulateWrite);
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
        ::munmap(_data, _mapped);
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
        memory = new PixelMemory(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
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

} // namespace brimble
