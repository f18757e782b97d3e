#pragma once

#include <cstddef>

using cairo_surface_t = struct _cairo_surface;

namespace brimble {

// Memory for pictures of a screen's size, its pages made at once: left to the first touch, each
// page of a fresh stage-sized picture costs a fault, two where compositing reads it before it
// writes it, 11-19 ms for the 11 MB of the largest phone's stage where one call costs about 7.
// (The system's large pages cost less to make but, with memory full of cached files, stalled
// a first frame by tens of milliseconds while the system gathered them.) Smaller pictures come
// from the general heap as before. The memory comes cleared either way. Large memory given back
// is kept a little while for the next picture of about its size, its pages made already.
class PixelMemory {
public:
    // At least this many bytes get a mapping of their own.
    static constexpr std::size_t LargeFrom = std::size_t(2) << 20;

    PixelMemory() = default;
    // Cleared memory of `bytes`; without `cleared`, a large one may hold what a picture given
    // back left in it, for a caller that clears it its own way.
    explicit PixelMemory(std::size_t bytes, bool cleared = true);
    ~PixelMemory();
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    void* data() const { return _data; }
    std::size_t bytes() const { return _bytes; }

    // An image surface of Cairo's (a cairo_format_t) on such memory, transparent (or black);
    // Cairo's own error surface where it cannot make one.
    static cairo_surface_t* imageSurface(int format, int width, int height);

    // Large memory given back stays a while for the next picture about its size; the frames
    // counted here (a window's, drawn or not) let it go once they have done without it for a
    // while, about two seconds.
    static void nextFrame();
    // The mappings given back and kept.
    static std::size_t spareMappings();

private:
    void release() noexcept;

    void* _data {nullptr};
    std::size_t _bytes {0};
    // The whole mapping, when the memory is one of its own.
    std::size_t _mapped {0};
};

} // namespace brimble
