/*
 * Stacks three equal pieces under one parent and compares their positions and the returned next
 * position with worked values, for both ways of measuring, a negative gap and a hidden piece.
 */
#include "ui/ScreenLayout.h"

#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace brimble {
namespace {

// A piece 40 tall whose drawing starts 10 above its origin, as art laid out from a registration
// point often does.
std::shared_ptr<rt::Shape> piece(const std::shared_ptr<rt::Sprite>& parent)
{
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0x336699, 1);
    shape->graphics().drawRect(0, -10, 100, 40);
    shape->graphics().endFill();
    parent->addChild(shape);
    return shape;
}

TEST(ScreenLayout, StacksShownPiecesByTheirDrawingOrByTheirOrigin)
{
    struct Case {
        const char* name;
        ScreenLayout::StackBy by;
        double gap;
        bool middleShown;
        std::vector<double> ys; // of the first and the last piece
        double next;
    };
    // Each case starts at 100 with pieces 40 tall. By drawing with gap 5, the first piece goes to
    // y 110 so that its drawing starts at 100 and ends at 140; the next drawings start at 145 and
    // 190, which puts the last piece at 200 and the end at 230. By origin with gap -12, the
    // origins are 100, 128 and 156, and the end is 196.
    const Case cases[] = {
        {"by drawing: each drawing starts where the one above ends", ScreenLayout::StackBy::Bounds, 5, true, {110, 200},
            230},
        {"by origin: y = previous y + height + gap", ScreenLayout::StackBy::Origin, 5, true, {100, 190}, 230},
        {"a negative gap overlaps", ScreenLayout::StackBy::Origin, -12, true, {100, 156}, 196},
        {"a hidden piece takes no space", ScreenLayout::StackBy::Origin, 5, false, {100, 145}, 185},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = rt::Sprite::create();
        auto first = piece(parent);
        auto middle = piece(parent);
        auto last = piece(parent);
        middle->setVisible(c.middleShown);
        const double next = ScreenLayout::stackDown({first.get(), middle.get(), last.get()}, 100, c.gap, c.by);
        EXPECT_DOUBLE_EQ(first->y(), c.ys[0]);
        EXPECT_DOUBLE_EQ(last->y(), c.ys[1]);
        EXPECT_DOUBLE_EQ(next, c.next);
    }
}

} // namespace
} // namespace brimble
