/*
 * Drives the pixel cache with a fake group source and a small target surface, and tells from call
 * counts and painted colours whether something was looked at, drawn anew or painted from kept
 * pixels. The fake counts its looks and drawings, and the tests change its words, size or colour
 * between visits. The fixture's `visit` stands for one frame's painting of a group, so the order
 * and number of visits are what each group test is about. Filtered layers and gradients are tested
 * by calling the cache directly.
 */
#include "render/KeptPixels.h"

#include "runtime/display/Graphics.h"
#include "runtime/display/Sprite.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace {

using brimble::KeptPixels;

// A group as the cache sees it: the words its drawing reads, how many objects it holds, the box
// it reaches, and a drawing of one colour over that box.
struct FakeGroup final : KeptPixels::GroupSource {
    std::vector<std::uint64_t> words {1, 2, 3};
    bool keepable {true};
    int objects {10};
    brimble::draw::Reach area {0, 0, 8, 8};
    std::uint32_t color {0xFF0000};
    // Rests cannot be seen from outside, so the tests infer them: a visit that leaves this count
    // as it was fell within a rest.
    int looks {0};
    int drawings {0};

    bool reads(const rt::DisplayObject&, std::vector<std::uint64_t>& out, int& budget) override
    {
        ++looks;
        // Counts down as the cache expects: 49 objects from a budget of 48 leave -1, which is a
        // refusal, while 48 would still pass.
        budget -= objects;
        out = words;
        return keepable && budget >= 0;
    }
    // The same box whatever the matrix, so the tests make pixels at the starting placement and
    // move the group afterwards.
    brimble::draw::Reach reach(const rt::DisplayObject&, const rt::Matrix&) override { return area; }
    void draw(const rt::DisplayObject&, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform&) override
    {
        ++drawings;
        cairo_set_source_rgb(
            cr, double(color >> 16) / 255, double((color >> 8) & 0xFF) / 255, double(color & 0xFF) / 255);
        // Only the translation is applied, which is enough for the shift the cache adds to put the
        // box at its surface's origin.
        cairo_rectangle(cr, area.x0 + m.tx, area.y0 + m.ty, area.x1 - area.x0, area.y1 - area.y0);
        cairo_fill(cr);
    }
};

// Where the groups are painted; white until they are.
struct Target {
    cairo_surface_t* surface {cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16)};
    // Declared after the surface because its initializer uses it: members are set up in the order
    // they are declared.
    cairo_t* cr {cairo_create(surface)};

    Target() { clear(); }
    ~Target()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void clear()
    {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    std::uint32_t at(int x, int y)
    {
        // Cairo may still hold drawing back; a flush is needed before the pixels are read
        // directly.
        cairo_surface_flush(surface);
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
        // The top byte of an RGB24 pixel is unused and may hold anything, so it is masked off
        // before comparing.
        return row[x] & 0xFFFFFF;
    }
};

// A sprite built where the test says, so that a second one can be built where the first stood.
struct PlacedSprite : rt::Sprite {
    PlacedSprite() = default;
};

// Each test gets a fresh cache. The loop is declared first, so it is set up before the cache and
// the target and outlives them.
struct KeptPixelsTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    KeptPixels kept;
    Target target;
    KeptPixels::Placement at {};

    bool visit(const rt::DisplayObject& group, FakeGroup& source, bool asked = true)
    {
        return kept.paintGroup(group, asked, target.cr, at, source);
    }
};

TEST_F(KeptPixelsTest, AGroupIsKeptOnceItReadsTheSameTwiceAndPaintedFromItsPixelsAfter)
{
    auto group = rt::Sprite::create();
    FakeGroup source;
    EXPECT_FALSE(visit(*group, source)) << "seen once: drawn as it is";
    // The second visit finds the same words and makes the pixels, the one drawing counted below.
    // The third, on a cleared target, has to paint from them.
    EXPECT_TRUE(visit(*group, source));
    EXPECT_EQ(target.at(4, 4), 0xFF0000u);
    target.clear();
    EXPECT_TRUE(visit(*group, source));
    EXPECT_EQ(target.at(4, 4), 0xFF0000u);
    EXPECT_EQ(source.drawings, 1);
    // Moved by whole pixels: painted there from the same pixels.
    target.clear();
    // The box from 0 to 8 now covers 3 to 11: x = 10 is painted, and x = 1 stays white.
    at.matrix.tx = 3;
    EXPECT_TRUE(visit(*group, source));
    EXPECT_EQ(target.at(10, 4), 0xFF0000u);
    EXPECT_EQ(target.at(1, 4), 0xFFFFFFu);
    EXPECT_EQ(source.drawings, 1);
    // Moved by a fraction, or read otherwise: drawn anew.
    at.matrix.tx = 3.5;
    // 3.5 pixels from where the pixels were made is not a whole shift, so they are released rather
    // than painted.
    EXPECT_FALSE(visit(*group, source));
    EXPECT_FALSE(kept.holdsPixelsOf(*group));
}

TEST_F(KeptPixelsTest, AGroupThatKeepsChangingRestsLongerEachTimeUpToItsLongestRest)
{
    struct Case {
        const char* name;
        bool changing;
        bool keepable;
        int objects;
        bool asked;
        std::vector<int> looked; // the visits (from 1) at which its reads were looked at
    };
    // After a rest of n visits the next look comes n + 1 visits later: looks at 1, 2, 3 and a rest
    // of 4 give 8. Groups that cannot be kept rest 8 each time, hence the steps of 9.
    const std::vector<Case> cases = {
        // Three looks to see it change twice running, then rests of 4, 8, 16, 32, 64 and 64.
        {"changing every frame", true, true, 10, true,
            {1, 2, 3, 8, 9, 10, 19, 20, 21, 38, 39, 40, 73, 74, 75, 140, 141, 142, 207, 208, 209}},
        {"not keepable", false, false, 10, true,
            {1, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91, 100, 109, 118, 127, 136, 145, 154, 163, 172, 181, 190, 199,
                208}},
        {"unasked and too small to be worth it", false, true, 3, false,
            {1, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91, 100, 109, 118, 127, 136, 145, 154, 163, 172, 181, 190, 199,
                208}},
        {"unasked and larger than a small group", false, true, 49, false,
            {1, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91, 100, 109, 118, 127, 136, 145, 154, 163, 172, 181, 190, 199,
                208}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = rt::Sprite::create();
        FakeGroup source;
        source.keepable = c.keepable;
        source.objects = c.objects;
        std::vector<int> looked;
        for (int v = 1; v <= 210; ++v) {
            const int before = source.looks;
            // The words change during rests too, as an animation's would, so each look meets new
            // ones.
            if (c.changing)
                source.words = {std::uint64_t(v)};
            EXPECT_FALSE(visit(*group, source, c.asked));
            if (source.looks > before)
                looked.push_back(v);
        }
        EXPECT_EQ(looked, c.looked);
        // No look found the same words as the one before in a group worth keeping, so no pixels
        // were ever made.
        EXPECT_EQ(source.drawings, 0);
    }
}

TEST_F(KeptPixelsTest, AnAnimationThatStopsIsKeptAtItsNextLookAndRestsShortAgainAfter)
{
    auto group = rt::Sprite::create();
    FakeGroup source;
    int v = 0;
    // The 40 visits end on the look that starts a rest of 32, with 64 lined up as the next.
    for (; v < 40; ++v) {
        source.words = {std::uint64_t(v)};
        visit(*group, source);
    }
    // Still now: kept at most a rest and two looks later.
    int visits = 0;
    // The 32 visits of rest and one look to record the words fail; the look after that matches.
    // The cap of 70 ends the loop should the group never be kept.
    while (!visit(*group, source) && visits < 70)
        ++visits;
    EXPECT_LE(visits, 66);
    EXPECT_TRUE(kept.holdsPixelsOf(*group));
    // Changing again, it rests 4 visits once it changed twice running, not the 64 it had come to.
    std::vector<int> looked;
    for (int w = 1; w <= 8; ++w) {
        const int before = source.looks;
        source.words = {std::uint64_t(100 + w)};
        visit(*group, source);
        if (source.looks > before)
            looked.push_back(w);
    }
    // The match above set the rest back to 4: looks at 1 and 2 see changes, visits 3 to 6 rest,
    // and 7 looks again.
    EXPECT_EQ(looked, (std::vector<int> {1, 2, 7, 8}));
}

TEST_F(KeptPixelsTest, PastTheMostEntriesTheOlderHalfGoesAndPastTheMostPixelsTheLeastRecentlyUsed)
{
    std::vector<std::shared_ptr<rt::Sprite>> groups;
    FakeGroup source;
    // One visit each makes an entry without pixels, so it is the limit on entries that is tested
    // here.
    for (std::size_t i = 0; i < KeptPixels::MostGroups; ++i) {
        groups.push_back(rt::Sprite::create());
        visit(*groups.back(), source);
    }
    EXPECT_EQ(kept.groupEntries(), KeptPixels::MostGroups);
    // The first one used again is among the newer half.
    visit(*groups.front(), source);
    groups.push_back(rt::Sprite::create());
    visit(*groups.back(), source);
    // The stamps before the new group are 2 to 513, the first group having moved from 1 to 513.
    // The 256 below the median of 258 go, and the new entry makes 257.
    EXPECT_EQ(kept.groupEntries(), KeptPixels::MostGroups / 2 + 1);
    EXPECT_TRUE(visit(*groups.front(), source)) << "kept, with its pixels";

    // A thousand by a thousand each: eight fit.
    KeptPixels large;
    source.area = {0, 0, 1000, 1000};
    std::vector<std::shared_ptr<rt::Sprite>> big;
    for (int i = 0; i < 9; ++i) {
        big.push_back(rt::Sprite::create());
        large.paintGroup(*big.back(), true, target.cr, at, source);
        EXPECT_TRUE(large.paintGroup(*big.back(), true, target.cr, at, source));
        // Gives the first group a newer stamp than the second, so that the ninth pushes out the
        // second instead.
        if (i == 7)
            large.paintGroup(*big.front(), true, target.cr, at, source);
    }
    EXPECT_LE(large.groupPixels(), KeptPixels::MostGroupPixels);
    EXPECT_EQ(large.groupPixels(), 8u * 1000u * 1000u);
    EXPECT_TRUE(large.holdsPixelsOf(*big.front())) << "used again lately";
    EXPECT_FALSE(large.holdsPixelsOf(*big[1])) << "unused longest";
    for (int i = 2; i < 9; ++i)
        EXPECT_TRUE(large.holdsPixelsOf(*big[std::size_t(i)]));
}

TEST_F(KeptPixelsTest, FilteredLayersPastTheMostGoLeastRecentlyUsedFirst)
{
    std::vector<std::shared_ptr<rt::Sprite>> objects;
    const std::vector<std::uint64_t> reads {7};
    const std::array<double, 4> area {0, 0, 4, 4};
    // Layers of 16 pixels stay far below the pixel limit, so it is the count of 64 that forces one
    // out. The lookup just before the 65th refreshes the first layer, which leaves the second as
    // the oldest.
    for (int i = 0; i < 65; ++i) {
        objects.push_back(rt::Sprite::create());
        if (i == 64) {
            EXPECT_NE(kept.filteredLayer(*objects.front(), true, reads, {}, at, area), nullptr);
        }
        kept.keepFilteredLayer(
            *objects.back(), reads, {}, at, area, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
    }
    EXPECT_EQ(kept.filteredLayers(), 64u);
    EXPECT_NE(kept.filteredLayer(*objects.front(), true, reads, {}, at, area), nullptr);
    EXPECT_EQ(kept.filteredLayer(*objects[1], true, reads, {}, at, area), nullptr);
    // Drawn otherwise: what was kept of it goes.
    EXPECT_EQ(kept.filteredLayer(*objects[2], true, {8}, {}, at, area), nullptr);
    EXPECT_EQ(kept.filteredLayers(), 63u);
}

TEST_F(KeptPixelsTest, AnObjectMadeWhereAFreedOneStoodGetsNoneOfItsPixels)
{
    // Storage of the test's own makes the reuse of the address certain, where the heap would leave
    // it to chance. It also means the destructors have to be called by hand.
    alignas(PlacedSprite) std::byte storage[sizeof(PlacedSprite)];
    FakeGroup source;
    const std::vector<std::uint64_t> reads {7};
    const std::array<double, 4> area {0, 0, 8, 8};
    auto* first = new (storage) PlacedSprite();
    visit(*first, source);
    ASSERT_TRUE(visit(*first, source));
    kept.keepFilteredLayer(*first, reads, {}, at, area, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
    first->~PlacedSprite();

    // The same address, the same reads, the same place: another object all the same.
    auto* second = new (storage) PlacedSprite();
    // Without the same address the rest would pass for the wrong reason, so the test stops here if
    // it differs.
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    // Another colour tells whose pixels are painted: red would be the first object's.
    source.color = 0x0000FF;
    target.clear();
    EXPECT_FALSE(visit(*second, source)) << "seen once: drawn as it is";
    EXPECT_EQ(target.at(4, 4), 0xFFFFFFu);
    EXPECT_TRUE(visit(*second, source));
    EXPECT_EQ(target.at(4, 4), 0x0000FFu);
    EXPECT_EQ(source.drawings, 2);
    EXPECT_EQ(kept.filteredLayer(*second, true, reads, {}, at, area), nullptr);
    second->~PlacedSprite();
}

TEST_F(KeptPixelsTest, AGradientDrawnAlikeByAnotherGraphicsInTheSamePlaceIsDrawnOnce)
{
    // Builds separate graphics with equal commands each time, so a match can come from what they
    // draw and not from which they are.
    auto backdrop = [] {
        auto g = std::make_unique<rt::Graphics>();
        g->beginGradientFill("radial", {0x47E3F5, 0x188FCD}, {1, 1}, {0, 255}, rt::Matrix(0.01, 0, 0, 0.01, 6, 6));
        g->drawRect(0, 0, 12, 12);
        return g;
    };
    int drawings = 0;
    auto draw = [&](cairo_t* into, const rt::Matrix&) {
        ++drawings;
        cairo_set_source_rgb(into, 0, 0.5, 1);
        cairo_paint(into);
    };
    auto first = backdrop();
    EXPECT_TRUE(kept.paintGradient(*first, target.cr, at, draw));
    // The next screen's backdrop: other graphics, the same drawing in the same place.
    auto second = backdrop();
    // Equal revisions would let the match below succeed without comparing the drawings.
    ASSERT_NE(second->revision(), first->revision());
    EXPECT_TRUE(kept.holdsGradient(*second, at));
    EXPECT_TRUE(kept.paintGradient(*second, target.cr, at, draw));
    EXPECT_EQ(drawings, 1);
    // Drawn otherwise, or elsewhere: drawn anew, and what these graphics drew before goes.
    second->beginFill(0xFF0000);
    second->drawRect(0, 0, 2, 2);
    EXPECT_FALSE(kept.holdsGradient(*second, at));
    EXPECT_TRUE(kept.paintGradient(*second, target.cr, at, draw));
    EXPECT_EQ(drawings, 2);
    KeptPixels::Placement moved = at;
    // For gradients even a whole pixel is another place, as the translation is part of the key;
    // groups would be painted from the same pixels.
    moved.matrix.tx = 1;
    EXPECT_FALSE(kept.holdsGradient(*second, moved));
    EXPECT_TRUE(kept.paintGradient(*second, target.cr, moved, draw));
    EXPECT_EQ(drawings, 3);
    // The second graphics also painted from this entry, but a hit does not change its owner, so
    // their later drawings did not take it along.
    EXPECT_TRUE(kept.holdsGradient(*first, at)) << "drawn last by the first graphics, which still stand";
    EXPECT_FALSE(kept.holdsGradient(*second, at)) << "what the second drew before it moved went";
}

} // namespace
