#include "render/PixelMemory.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using brimble::PixelMemory;

// Pictures on either side of the size that gets a mapping of its own are Cairo images like its own: the same
// stride, cleared, drawn on and read back alike, and freed with the surface.
TEST(PixelMemory, SurfacesOnEitherSideOfTheirOwnMappingsAreCairosOwnAlike)
{
    struct Case {
        cairo_format_t format;
        int width, height;
    };
    for (const Case c : {Case {CAIRO_FORMAT_ARGB32, 40, 30}, Case {CAIRO_FORMAT_ARGB32, 1242, 2208},
             Case {CAIRO_FORMAT_RGB24, 1241, 977}, Case {CAIRO_FORMAT_A8, 2049, 1100}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        cairo_surface_t* ours = PixelMemory::imageSurface(c.format, c.width, c.height);
        cairo_surface_t* theirs = cairo_image_surface_create(c.format, c.width, c.height);
        ASSERT_EQ(cairo_surface_status(ours), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_stride(ours), cairo_image_surface_get_stride(theirs));
        EXPECT_EQ(cairo_image_surface_get_format(ours), c.format);
        const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(ours)) * std::size_t(c.height);
        for (cairo_surface_t* s : {ours, theirs}) {
            cairo_t* cr = cairo_create(s);
            cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.5);
            cairo_arc(cr, c.width / 2.0, c.height / 2.0, c.height / 3.0, 0, 6.3);
            cairo_fill(cr);
            cairo_destroy(cr);
            cairo_surface_flush(s);
        }
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(ours), cairo_image_surface_get_data(theirs), bytes), 0);
        const unsigned char* corner = cairo_image_surface_get_data(ours);
        EXPECT_EQ(corner[0] | corner[1] | corner[2], 0) << "the corner stays clear";
        cairo_surface_destroy(theirs);
        cairo_surface_destroy(ours);
    }
}

// Sizes Cairo refuses get Cairo's own error surface, not a crash.
TEST(PixelMemory, SizesCairoRefusesGetItsErrorSurface)
{
    for (const auto& [w, h] : {std::pair {1242, -1}, std::pair {-5, 3000}, std::pair {40000, 40000}}) {
        cairo_surface_t* s = PixelMemory::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
        EXPECT_NE(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << w << " x " << h;
        cairo_surface_destroy(s);
    }
}

// Memory handed on keeps its pixels; memory replaced comes cleared.
TEST(PixelMemory, MovedMemoryKeepsItsPixelsAndNewMemoryComesClear)
{
    for (const std::size_t bytes : {std::size_t(4096), PixelMemory::LargeFrom + 12345}) {
        PixelMemory a(bytes);
        ASSERT_NE(a.data(), nullptr);
        auto* first = static_cast<std::uint8_t*>(a.data());
        first[0] = 7;
        first[bytes - 1] = 9;
        PixelMemory b(std::move(a));
        EXPECT_EQ(a.data(), nullptr);
        EXPECT_EQ(static_cast<std::uint8_t*>(b.data())[bytes - 1], 9);
        b = PixelMemory(bytes * 2);
        auto* fresh = static_cast<std::uint8_t*>(b.data());
        EXPECT_EQ(fresh[0] | fresh[bytes - 1] | fresh[bytes * 2 - 1], 0);
    }
}

} // namespace

// Large memory given back goes to the next picture of about its size, cleared whether it is taken
// as memory or as a surface; one much smaller makes its own; the frames let it go after a while.
TEST(PixelMemory, LargeMemoryGivenBackIsTakenAgainClearedAndLetGoOnceUnused)
{
    const std::size_t bytes = 1242 * 2208 * 4;
    // Whatever the tests before this one gave back goes first: a full store keeps no more.
    for (int frame = 0; frame < 200; ++frame)
        PixelMemory::nextFrame();
    const std::size_t before = PixelMemory::spareMappings();
    ASSERT_EQ(before, 0u);
    auto given = [&](std::size_t size) {
        PixelMemory m(size);
        std::memset(m.data(), 0xAB, size);
        return m.data();
    };
    void* first = given(bytes);
    EXPECT_EQ(PixelMemory::spareMappings(), before + 1);
    {
        PixelMemory small(bytes / 3);
        EXPECT_NE(small.data(), first) << "a third of it makes its own";
    }
    PixelMemory again(bytes - 4096);
    EXPECT_EQ(again.data(), first);
    const auto* p = static_cast<const std::uint8_t*>(again.data());
    EXPECT_EQ(std::count(p, p + bytes - 4096, 0), std::ptrdiff_t(bytes - 4096));
    again = PixelMemory();

    cairo_surface_t* s = PixelMemory::imageSurface(CAIRO_FORMAT_ARGB32, 1242, 2208);
    EXPECT_EQ(static_cast<void*>(cairo_image_surface_get_data(s)), first);
    const auto* q = cairo_image_surface_get_data(s);
    EXPECT_EQ(std::count(q, q + bytes, 0), std::ptrdiff_t(bytes));
    cairo_surface_destroy(s);

    EXPECT_GE(PixelMemory::spareMappings(), std::size_t(1));
    for (int frame = 0; frame < 200; ++frame)
        PixelMemory::nextFrame();
    EXPECT_EQ(PixelMemory::spareMappings(), std::size_t(0));
}
