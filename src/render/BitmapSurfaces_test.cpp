/*
 * Checks that a bitmap's identity and surface last while the bitmap lives and its pixels stay, and
 * that entries of freed bitmaps do not pile up. Each test starts with an empty BitmapSurfaces, and
 * colours are compared as premultiplied ARGB words read from the surface's memory.
 */
#include "render/BitmapSurfaces.h"

#include "runtime/display/BitmapData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using brimble::BitmapSurfaces;

// The surface must be an image surface with at least one pixel; it stays its owner's.
std::uint32_t firstPixel(cairo_surface_t* s)
{
    cairo_surface_flush(s);
    return *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
}

TEST(BitmapSurfaces, ABitmapKeepsItsIdentityAndSurfaceWhileItLivesAndItsPixelsStay)
{
    BitmapSurfaces surfaces;
    std::shared_ptr<const rt::BitmapData> red = rt::BitmapData::create(2, 2, true, 0xFFFF0000);
    auto green = rt::BitmapData::create(2, 2, true, 0xFF00FF00);
    const auto id = surfaces.idOf(red);
    EXPECT_NE(id, 0u);
    EXPECT_NE(surfaces.idOf(green), id);
    cairo_surface_t* s = surfaces.surfaceOf(red);
    EXPECT_EQ(surfaces.surfaceOf(red), s);
    EXPECT_EQ(surfaces.idOf(red), id);
    EXPECT_EQ(firstPixel(surfaces.surfaceOf(green)), 0xFF00FF00u);
    // The changed pixel makes the kept surface stale. Alpha 0x80 scales blue to 255 * 128 / 255 =
    // 128, hence 0x80000080.
    green->setPixel32(0, 0, 0x800000FF);
    EXPECT_EQ(firstPixel(surfaces.surfaceOf(green)), 0x80000080u) << "made again, premultiplied";
}

// A bitmap made where a freed one stood: the aliasing pointers give both the same address,
// each with an owner of its own, as an allocator handing the freed memory on would.
TEST(BitmapSurfaces, ABitmapAtAFreedOnesAddressGetsAnIdentityAndPixelsOfItsOwn)
{
    BitmapSurfaces surfaces;
    auto pixels = rt::BitmapData::create(2, 2, true, 0xFFFF0000);
    auto firstOwner = std::make_shared<int>(0);
    std::shared_ptr<const rt::BitmapData> first(firstOwner, pixels.get());
    const auto firstId = surfaces.idOf(first);
    cairo_surface_t* firstSurface = surfaces.surfaceOf(first);
    ASSERT_NE(firstSurface, nullptr);
    // Both owners must go before the entry's weak pointer expires; `pixels` keeps the address
    // itself in use.
    first.reset();
    firstOwner.reset();

    pixels->fillRect(rt::Rectangle(0, 0, 2, 2), 0xFF0000FF);
    auto secondOwner = std::make_shared<int>(0);
    std::shared_ptr<const rt::BitmapData> second(secondOwner, pixels.get());
    EXPECT_NE(surfaces.idOf(second), firstId);
    EXPECT_EQ(firstPixel(surfaces.surfaceOf(second)), 0xFF0000FFu);

    // Two alive at one address are two bitmaps all the same.
    auto thirdOwner = std::make_shared<int>(0);
    // Neither owner has expired here, so only comparing owners tells the two apart.
    std::shared_ptr<const rt::BitmapData> third(thirdOwner, pixels.get());
    const auto secondId = surfaces.idOf(second);
    EXPECT_NE(surfaces.idOf(third), secondId);
}

TEST(BitmapSurfaces, EntriesOfFreedBitmapsGoOnceTheyOutnumberTheLiveOnes)
{
    BitmapSurfaces surfaces;
    auto kept = rt::BitmapData::create(1, 1);
    surfaces.surfaceOf(kept);
    for (int i = 0; i < 1000; ++i)
        surfaces.surfaceOf(rt::BitmapData::create(1, 1));
    // The 64th entry triggers a sweep before the next is added: only `kept` survives, and the
    // threshold stays max(64, 2 * 1) = 64.
    EXPECT_LE(surfaces.entries(), 64u);
    EXPECT_NE(surfaces.idOf(kept), 0u);
}

} // namespace
