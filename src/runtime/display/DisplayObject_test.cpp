/*
 * Tests of the display tree against a 640 by 960 stage and a hand-driven loop. The geometry half
 * builds small trees of drawn rectangles, changes them, and checks bounds, coordinate conversion
 * and hit targets with numbers that can be worked out by hand. Since bounds are kept between
 * queries, several tests ask twice, or compare a changed tree with one built afresh. The tree half
 * covers child lists and their errors, stage events, properties by name, and loading. Loader
 * decoders are set on the class and not on one loader, so each test that sets one sets it back to
 * null afterwards.
 */
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/DisplayProperty.h"
#include "runtime/display/Loader.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <thread>

using namespace rt;

namespace {

// The rectangle's x and y go into the drawing, not into the position of the shape, so a test can
// still move or scale the shape separately.
std::shared_ptr<Shape> box(double x, double y, double w, double h, double alpha = 1)
{
    auto s = Shape::create();
    s->graphics().beginFill(0x336699, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Compares with a small tolerance because bounds pass through matrix products, and a rotation by
// 90 degrees leaves rounding errors.
void expectRect(const Rectangle& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

// A fresh loop and stage are built for each test. The loop is declared first, so it exists before
// the stage is created and is destroyed after it. The two aliases below only give one fixture two
// suite names.
struct Fixture : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<Stage> stage = Stage::create(640, 960);
};

using Geometry = Fixture;
using Tree = Fixture;

} // namespace

// The scales apply from the inside out. On y, 20 * 0.5 + 5 = 15 and the height is 40 * 0.5 = 20;
// on x, 10 * 2 + 100 = 120 and the width is 30 * 2 = 60.
TEST_F(Geometry, BoundsThroughNestedScaleAndTranslation)
{
    auto outer = Sprite::create();
    auto inner = Sprite::create();
    auto shape = box(10, 20, 30, 40);
    inner->addChild(shape);
    outer->addChild(inner);
    stage->addChild(outer);
    outer->setX(100);
    outer->setScaleX(2);
    inner->setY(5);
    inner->setScaleY(0.5);

    expectRect(shape->getBounds(shape.get()), 10, 20, 30, 40);
    // An object's bounds in its own space leave out its own position and scale; these first show
    // in the parent's space on the next line.
    expectRect(inner->getBounds(inner.get()), 10, 20, 30, 40);
    expectRect(inner->getBounds(outer.get()), 10, 15, 30, 20);
    expectRect(outer->getBounds(stage.get()), 120, 15, 60, 20);
    expectRect(shape->getBounds(stage.get()), 120, 15, 60, 20);
    // Width and height are measured in the parent's space, so the object's own scale counts: 30 *
    // 2 = 60.
    EXPECT_DOUBLE_EQ(outer->width(), 60);
    EXPECT_DOUBLE_EQ(outer->height(), 20);
    // From the stage back into the shape's space.
    expectRect(stage->getBounds(shape.get()), 10, 20, 30, 40);
}

TEST_F(Geometry, StrokesWidenBoundsAndTransparentFillsCount)
{
    auto s = Shape::create();
    s->graphics().lineStyle(4, 0xFF0000);
    s->graphics().moveTo(0, 0);
    s->graphics().lineTo(100, 0);
    // A stroke of 4 reaches 2 to each side of the line and 2 past both ends, hence 104 by 4.
    // getRect leaves strokes out and keeps the bare line with a height of 0.
    expectRect(s->getBounds(s.get()), -2, -2, 104, 4);
    expectRect(s->getRect(s.get()), 0, 0, 100, 0);

    // A fill with alpha 0 draws nothing visible but still takes up room in the bounds.
    auto pad = box(0, 300, 1, 1, 0);
    expectRect(pad->getBounds(pad.get()), 0, 300, 1, 1);
    auto c = Sprite::create();
    // The fill is never ended here, and the circle must be measured all the same: 50 - 10 = 40 to
    // 50 + 10 = 60.
    c->graphics().beginFill(0, 0);
    c->graphics().drawCircle(50, 50, 10);
    expectRect(c->getBounds(c.get()), 40, 40, 20, 20);
    c->graphics().clear();
    expectRect(c->getBounds(c.get()), 0, 0, 0, 0);
}

TEST_F(Geometry, CurvesAndRoundRectsMeasureTheirExtent)
{
    auto s = Shape::create();
    s->graphics().beginFill(0);
    s->graphics().moveTo(0, 0);
    // The control point at y 100 is not on the curve. The curve peaks halfway, at 0.5 * 100 = 50,
    // so bounds taken from the control point would be twice too high.
    s->graphics().curveTo(50, 100, 100, 0);
    s->graphics().endFill();
    expectRect(s->getBounds(s.get()), 0, 0, 100, 50);
    auto r = Shape::create();
    r->graphics().beginFill(0);
    // Rounded corners only cut into the rectangle, so the extent stays the full 80 by 40.
    r->graphics().drawRoundRect(0, 0, 80, 40, 20);
    expectRect(r->getBounds(r.get()), 0, 0, 80, 40);
    Matrix m;
    m.createGradientBox(200, 100, 0, 10, 20);
    // The scale is the box's width over 1638.4, and the translation is the offset plus half the
    // box: 10 + 200 / 2 = 110 and 20 + 100 / 2 = 70.
    EXPECT_DOUBLE_EQ(m.a, 200 / 1638.4);
    EXPECT_DOUBLE_EQ(m.tx, 110);
    EXPECT_DOUBLE_EQ(m.ty, 70);
}

TEST_F(Geometry, WidthAndHeightSettersRescaleFromUnscaledBounds)
{
    auto s = Sprite::create();
    s->addChild(box(0, 0, 50, 20));
    // The setters work out a scale from the unscaled content: 200 / 50 = 4 and 10 / 20 = 0.5.
    s->setWidth(200);
    s->setHeight(10);
    EXPECT_DOUBLE_EQ(s->scaleX(), 4);
    EXPECT_DOUBLE_EQ(s->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(s->width(), 200);
    auto empty = Sprite::create();
    // With no content there is no width to divide by, so the scale keeps its value of 1 and the
    // width stays 0.
    empty->setWidth(100);
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
    EXPECT_DOUBLE_EQ(empty->width(), 0);
}

TEST_F(Geometry, ScrollRectClipsAndOffsets)
{
    auto content = Sprite::create();
    content->addChild(box(0, 0, 100, 1000));
    stage->addChild(content);
    content->setY(50);
    // The window shows content y from 200 to 500 and is placed at the object's own y of 50.
    content->setScrollRect(Rectangle(0, 200, 100, 300));
    // Bounds are the window, at the object's position.
    expectRect(content->getBounds(stage.get()), 0, 50, 100, 300);
    EXPECT_DOUBLE_EQ(content->height(), 300);
    // Content at y 200 shows at the top of the window.
    Point g = content->localToGlobal({10, 200});
    // The window's top is taken off before the position is added: 200 - 200 + 50 = 50.
    // globalToLocal on the next line runs the same sum backwards.
    EXPECT_DOUBLE_EQ(g.y, 50);
    EXPECT_DOUBLE_EQ(content->globalToLocal({10, 50}).y, 200);
    // Stage y 60 is content y 60 - 50 + 200 = 210, inside the window. Stage y 360 becomes 510,
    // past the window's end at 500 although the box reaches 1000.
    EXPECT_TRUE(content->hitTestPoint(10, 60, true));
    EXPECT_FALSE(content->hitTestPoint(10, 360, true)); // content there, but clipped
    // The hit lands on the box, but a Shape is not an interactive object, so the sprite that holds
    // it is the target.
    EXPECT_EQ(stage->hitTarget(10, 60), content);
    EXPECT_EQ(stage->hitTarget(10, 400), stage);
}

TEST_F(Geometry, MasksClipBoundsAndHits)
{
    auto content = Sprite::create();
    content->addChild(box(0, 0, 200, 200));
    auto m = box(50, 50, 20, 20);
    stage->addChild(content);
    stage->addChild(m);
    // From here on content counts only where the box m covers it, 50 to 70 on both axes, both in
    // bounds and in hits.
    content->setMask(m);
    expectRect(content->getBounds(stage.get()), 50, 50, 20, 20);
    // m lies above content in the stage's list and covers this point, yet the hit goes through to
    // content.
    EXPECT_EQ(stage->hitTarget(60, 60), content);
    EXPECT_EQ(stage->hitTarget(10, 10), stage);
    // Moving the mask moves the window.
    m->setX(100);
    // The mask's drawing now spans x 150 to 170, so 160 is inside and the old point at 60 falls
    // through to the stage.
    EXPECT_EQ(stage->hitTarget(160, 60), content);
    EXPECT_EQ(stage->hitTarget(60, 60), stage);
    // The mask itself is never a target.
    content->setMask(nullptr);
    auto holder = Sprite::create();
    holder->addChild(box(0, 0, 10, 10));
    stage->addChild(holder);
    auto masked = Sprite::create();
    // masked is never added to the stage: serving as a mask for an object outside the tree is
    // enough to keep holder from being hit.
    masked->setMask(holder);
    EXPECT_NE(stage->hitTarget(5, 5), holder);
}

// Hit tests skip subtrees by bounds kept between tests; every change that moves what can be hit
// (a child moved, redrawn, added, removed, a parent transformed, a hit area given) is seen at once.
TEST_F(Geometry, HitTestsFollowEveryChangeOfTheCachedBounds)
{
    auto row = Sprite::create();
    auto a = Sprite::create();
    a->addChild(box(0, 0, 50, 50));
    auto b = Sprite::create();
    b->addChild(box(0, 0, 50, 50));
    b->setX(100);
    row->addChild(a);
    row->addChild(b);
    stage->addChild(row);
    struct Probe {
        double x, y;
        std::shared_ptr<InteractiveObject> expected;
    };
    // Prints the coordinates on failure, since one call may check several points.
    auto expectHits = [&](const std::vector<Probe>& probes) {
        for (const auto& p : probes) {
            EXPECT_EQ(stage->hitTarget(p.x, p.y), p.expected) << p.x << ", " << p.y;
            // Twice: the second test runs on the bounds the first one kept.
            EXPECT_EQ(stage->hitTarget(p.x, p.y), p.expected) << p.x << ", " << p.y;
        }
    };
    // a covers x 0 to 50 and b covers 100 to 150. The point at 210 is over neither, so it falls to
    // the stage.
    expectHits({{10, 10, a}, {110, 10, b}, {210, 10, stage}});

    b->setX(200); // a child moves
    expectHits({{110, 10, stage}, {210, 10, b}});
    // Half of 50 leaves b covering 200 to 225, so 240 now misses. The change is made to a
    // grandchild of row, so it has to reach the kept bounds of both b and row.
    b->getChildAt(0)->setScaleX(0.5); // its content shrinks
    expectHits({{240, 10, stage}, {210, 10, b}});
    // The new rectangle is added to the old one, as nothing is cleared. It lies far outside the 50
    // by 50 that a covered before, so a test on stale bounds would skip a.
    auto& drawing = std::static_pointer_cast<Shape>(a->getChildAt(0))->graphics();
    drawing.beginFill(0); // redrawn
    drawing.drawRect(300, 300, 10, 10);
    expectHits({{305, 305, a}});
    // Neither a nor its shape is touched. Stage y 110 is now y 10 inside row.
    row->setY(100); // an ancestor moves
    expectHits({{10, 10, stage}, {10, 110, a}});
    auto c = Sprite::create();
    // c starts at 400 inside row, which is at y 100, so the stage point 405, 105 is 5, 5 inside c.
    c->addChild(box(0, 0, 10, 10));
    c->setX(400);
    row->addChild(c); // added
    expectHits({{405, 105, c}});
    row->removeChild(a); // removed
    expectHits({{10, 110, stage}});

    // A hit area outside the sprite's drawing, and a scroll rectangle that cuts the drawing.
    auto area = Sprite::create();
    area->graphics().beginFill(0);
    area->graphics().drawRect(0, 0, 10, 10);
    area->setX(600);
    // With its own mouse input off, area cannot take the hit for itself, so the hit at 605, 5 can
    // go to c.
    area->setMouseEnabled(false);
    stage->addChild(area);
    // area is no child of c or row, so the bounds used to skip subtrees must also take in a hit
    // area lying elsewhere on the stage.
    c->setHitArea(area);
    expectHits({{605, 5, c}});
    c->setHitArea(nullptr);
    // c is at 400, 100 on the stage. The point 403, 103 is 3, 3 inside the window, while 408, 108
    // is 8, 8: on the 10 by 10 drawing but outside the 5 by 5 window.
    c->setScrollRect(Rectangle(0, 0, 5, 5));
    expectHits({{403, 103, c}, {408, 108, stage}});
}

TEST_F(Geometry, BoundsFollowEveryChangeInsideTheSubtree)
{
    // Bounds are kept between changes: after each change below, asked twice (the second time
    // from what the first kept), a list's bounds and its row's are those of the changed tree.
    auto list = Sprite::create();
    auto row = Sprite::create();
    auto shape = box(0, 0, 50, 20);
    row->addChild(shape);
    // The label starts smaller than the shape, 30 by 10 against 50 by 20, so it adds nothing until
    // the shape shrinks or its own box grows.
    auto label = TextField::create();
    label->setWidth(30);
    label->setHeight(10);
    row->addChild(label);
    list->addChild(row);
    // This box ends at y 110 and sets the bottom edge of the list until the row is redrawn taller.
    auto other = Sprite::create();
    other->addChild(box(0, 0, 10, 10));
    other->setY(100);
    list->addChild(other);
    list->setX(5);
    stage->addChild(list);
    auto bitmap = Bitmap::create(BitmapData::create(4, 4));
    auto mask = box(0, 0, 20, 200);
    stage->addChild(mask);

    // The expectation is a function because one step depends on the text's measured size, which is
    // known only after the step was applied.
    struct Step {
        const char* change;
        std::function<void()> apply;
        // The list's bounds on the stage, then the row's in the list (none: the row is elsewhere).
        std::function<std::pair<Rectangle, std::optional<Rectangle>>()> expected;
    };
    // Copies both rectangles into the function it returns, so nothing refers to the arguments
    // after the call.
    auto fixed = [](Rectangle l, std::optional<Rectangle> r) { return [l, r] { return std::pair {l, r}; }; };
    // The steps build on each other, so moving or dropping one changes the numbers of those after
    // it. For instance, the shape shrinks to 25 wide, but the bounds stop at 30 because the label
    // is still that wide.
    const std::vector<Step> steps {
        {"nothing yet", [] {}, fixed({5, 0, 50, 110}, Rectangle {0, 0, 50, 20})},
        {"the row moves", [&] { row->setY(-10); }, fixed({5, -10, 50, 120}, Rectangle {0, -10, 50, 20})},
        {"its shape shrinks", [&] { shape->setScaleX(0.5); }, fixed({5, -10, 30, 120}, Rectangle {0, -10, 30, 20})},
        {"its text box widens", [&] { label->setWidth(80); }, fixed({5, -10, 80, 120}, Rectangle {0, -10, 80, 20})},
        {"its text grows its box",
            [&] {
                label->setAutoSize("left");
                label->setText("a first line\na second line\na third line");
            },
            [&] {
                // The text's own measure, which these bounds must follow.
                double w = std::max(25.0, label->width()), h = std::max(20.0, label->height());
                // 25 is the shape's 50 at half scale and 20 is its height. 120 runs from the row's
                // top at -10 to the bottom of the other box at 110.
                return std::pair {Rectangle {5, -10, w, std::max(120.0, h)}, std::optional {Rectangle {0, -10, w, h}}};
            }},
        {"its text box is set back",
            [&] {
                // At 10 by 10 the label is inside the shape again, so the row returns to 25 by 20.
                label->setAutoSize("none");
                label->setWidth(10);
                label->setHeight(10);
            },
            fixed({5, -10, 25, 120}, Rectangle {0, -10, 25, 20})},
        {"its shape is redrawn",
            [&] {
                // At half scale the drawing spans x -20 to -15, and the label still reaches 10, so
                // the row is 30 wide. The list sits at x 5, which puts its left edge at -15.
                shape->graphics().clear();
                shape->graphics().beginFill(0);
                shape->graphics().drawRect(-40, 0, 10, 300);
            },
            fixed({-15, -10, 30, 300}, Rectangle {-20, -10, 30, 300})},
        {"a bitmap is added", [&] { row->addChild(bitmap); },
            fixed({-15, -10, 30, 300}, Rectangle {-20, -10, 30, 300})},
        {"its pixels are replaced", [&] { bitmap->setBitmapData(BitmapData::create(400, 4)); },
            fixed({-15, -10, 420, 300}, Rectangle {-20, -10, 420, 300})},
        {"the row moves to another parent", [&] { stage->addChild(row); }, fixed({5, 100, 10, 10}, std::nullopt)},
        {"it comes back turned",
            [&] {
                // The row's content spans x -20 to 400 and y 0 to 300. A quarter turn maps x, y to
                // -y, x, giving x -300 to 0 and y -20 to 400; the row's y of -10 then gives -30 to
                // 390. The other box extends the list to x 10, hence 310 wide.
                row->setRotation(90);
                list->addChild(row);
            },
            fixed({-295, -30, 310, 420}, Rectangle {-300, -30, 300, 420})},
        {"the list is masked",
            [&] {
                // The list now reaches past the mask on every side, so its bounds are exactly the
                // mask's. The row's bounds inside the list are not clipped, because the mask
                // belongs to the list.
                row->setRotation(0);
                list->setMask(mask);
            },
            fixed({0, 0, 20, 200}, Rectangle {-20, -10, 420, 300})},
        {"the mask moves", [&] { mask->setY(50); }, fixed({0, 50, 20, 200}, Rectangle {-20, -10, 420, 300})},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        // Must follow apply, since the text step reads the label's new size here.
        auto [l, r] = step.expected();
        for (int twice = 0; twice < 2; ++twice) {
            expectRect(list->getBounds(stage.get()), l.x, l.y, l.width, l.height);
            if (r)
                expectRect(row->getBounds(list.get()), r->x, r->y, r->width, r->height);
        }
    }
}

// Bounds clipped by a mask are kept only where every change that moves the mask or its bounds
// reaches them: a mask inside the object or beside it. After each change, asked twice (the second
// time from what the first kept), every answer is that of the same tree built afresh with the same
// changes, to the last bit; a mask anywhere else is worked out each time and answers the same.
TEST_F(Geometry, MaskedBoundsFollowEveryChangeOfTheMaskAndItsOwner)
{
    // The owner wears the mask and contains holder, mid and inner, one inside the other. The owner
    // and other are children of parent; parent, elsewhere and away hang from root. The tree is
    // never put on a stage.
    struct Scene {
        std::shared_ptr<Sprite> root, parent, owner, holder, mid, inner, elsewhere, away, other, mask;
        std::shared_ptr<Shape> content, maskShape;
        std::shared_ptr<TextField> maskText;
    };
    struct Place {
        const char* where;
        // A pointer to a member, so that the same table entry picks the matching sprite in every
        // scene that is built.
        std::shared_ptr<Sprite> Scene::*parent;
        // The steps between the scrolled holder and a mask below it are never asked for their bounds.
        bool scrolled;
    };
    // Gives the same tree with the same numbers on each call, which the exact comparison below
    // relies on.
    auto build = [](const Place& place) {
        auto sprite = [](double x, double y) {
            auto o = Sprite::create();
            o->setX(x);
            o->setY(y);
            return o;
        };
        // The values fill the members in the order of their declaration, so adding or moving a
        // member of Scene means changing this list too.
        Scene s {sprite(10, 20), sprite(30, 40), sprite(5, 7), sprite(20, 10), sprite(3, 4), sprite(2, 1),
            sprite(30, 40), sprite(-50, 60), sprite(150, 0), sprite(15, 12), Shape::create(), box(30, 20, 50, 50),
            TextField::create()};
        // Scaled, so that a matrix inverted on the way gives other last bits than one that is not.
        s.parent->setScaleX(1.5);
        // elsewhere has the same position and scale as parent, so a mask below either one lands on
        // the same spot in root. Only its place in the tree differs.
        s.elsewhere->setScaleX(1.5);
        // The strokes make getBounds and getRect differ, so both kinds of answer are really
        // tested.
        s.content->graphics().lineStyle(6, 0);
        s.content->graphics().beginFill(0);
        s.content->graphics().drawRect(0, 0, 100, 80);
        s.mask->graphics().lineStyle(2, 0);
        s.mask->graphics().beginFill(0);
        s.mask->graphics().drawRect(10, 10, 40, 30);
        s.maskText->setWidth(20);
        s.maskText->setHeight(10);
        s.maskText->setX(60);
        s.mask->addChild(s.maskShape);
        s.mask->addChild(s.maskText);
        s.other->addChild(box(0, 0, 40, 40));
        s.mid->addChild(s.inner);
        s.holder->addChild(s.mid);
        s.owner->addChild(s.content);
        s.owner->addChild(s.holder);
        s.parent->addChild(s.owner);
        s.parent->addChild(s.other);
        s.root->addChild(s.parent);
        s.root->addChild(s.elsewhere);
        s.root->addChild(s.away);
        // Clips what holder shows to 150 by 150, so the mask below it is seen through a further
        // window.
        if (place.scrolled)
            s.holder->setScrollRect(Rectangle(0, 0, 150, 150));
        (s.*place.parent)->addChild(s.mask);
        s.owner->setMask(s.mask);
        return s;
    };
    // Gives 20 rectangles: five objects, each in its own space and in root's, by getBounds and by
    // getRect. The order is fixed, so an index means the same question in both scenes.
    auto answers = [](const Scene& s) {
        std::vector<Rectangle> out;
        for (const DisplayObject* o : {s.owner.get(), s.parent.get(), s.root.get(), s.other.get(), s.mask.get()}) {
            // The cast gives both entries of the list one type, without which the loop would not
            // compile.
            for (const DisplayObject* space : {o, static_cast<const DisplayObject*>(s.root.get())}) {
                out.push_back(o->getBounds(space));
                out.push_back(o->getRect(space));
            }
        }
        return out;
    };
    using Step = std::function<void(Scene&)>;
    // Moves by an offset and not to a fixed place, so it is a real change wherever the object
    // stands.
    auto nudge = [](DisplayObject& o) { o.setX(o.x() + 7); };
    auto redraw = [](Graphics& g) {
        g.clear();
        g.lineStyle(3, 0);
        g.beginFill(0);
        g.drawRect(-20, -10, 30, 30);
    };
    // The answers are checked after each step, not just after the last one.
    struct Case {
        const char* change;
        std::vector<Step> steps;
    };
    // Each step receives its scene as an argument, so the same step can be run on the kept tree
    // and on the fresh one.
    const std::vector<Case> cases {
        {"the mask moves", {[&](Scene& s) { nudge(*s.mask); }}},
        {"the mask is scaled", {[](Scene& s) { s.mask->setScaleY(0.5); }}},
        {"the mask turns", {[](Scene& s) { s.mask->setRotation(30); }}},
        {"the mask's matrix is set", {[](Scene& s) { s.mask->setMatrix(Matrix(1.25, 0, 0, 0.75, -3, 4)); }}},
        {"the mask is scrolled", {[](Scene& s) { s.mask->setScrollRect(Rectangle(12, 8, 30, 25)); }}},
        {"the mask is redrawn", {[&](Scene& s) { redraw(s.mask->graphics()); }}},
        {"the mask's shape moves", {[](Scene& s) { s.maskShape->setY(-15); }}},
        {"the mask's text box widens", {[](Scene& s) { s.maskText->setWidth(90); }}},
        {"the mask gains a child", {[](Scene& s) { s.mask->addChild(box(-30, -30, 10, 10)); }}},
        {"the mask loses a child", {[](Scene& s) { s.mask->removeChild(s.maskShape); }}},
        // A button's bounds are never kept, nor then the mask's, whose changes inside then stop at it.
        {"the mask gains a button, then its shape moves",
            {[](Scene& s) { s.mask->addChild(SimpleButton::create(box(0, 0, 5, 5))); },
                [](Scene& s) { s.maskShape->setY(-15); }}},
        {"the mask's parent moves", {[&](Scene& s) { nudge(*s.mask->parent()); }}},
        {"the mask moves to another parent", {[](Scene& s) { s.away->addChild(s.mask); }}},
        {"the mask moves beside its owner", {[](Scene& s) { s.parent->addChild(s.mask); }}},
        {"the mask moves into its owner", {[](Scene& s) { s.owner->addChild(s.mask); }}},
        {"the owner moves", {[&](Scene& s) { nudge(*s.owner); }}},
        {"the owner is scaled", {[](Scene& s) { s.owner->setScaleX(0.8); }}},
        {"the owner is scrolled", {[](Scene& s) { s.owner->setScrollRect(Rectangle(-5, -5, 60, 50)); }}},
        {"the owner is redrawn", {[&](Scene& s) { redraw(s.content->graphics()); }}},
        {"the owner moves to another parent", {[](Scene& s) { s.away->addChild(s.owner); }}},
        {"the owner joins the mask's parent", {[](Scene& s) {
             // When the mask is inside the owner, its parent is the owner or a descendant of it,
             // and addChild would throw. The step then does nothing.
             if (!s.owner->contains(s.mask))
                 s.mask->parent()->addChild(s.owner);
         }}},
        {"the ancestors move", {[&](Scene& s) { nudge(*s.parent); }, [](Scene& s) { s.root->setScaleY(2); }}},
        {"the mask is cleared, then set again",
            {[](Scene& s) { s.owner->setMask(nullptr); }, [](Scene& s) { s.owner->setMask(s.mask); }}},
        {"the mask is swapped for another, which then moves",
            {[](Scene& s) { s.owner->setMask(s.other); }, [&](Scene& s) { nudge(*s.other); }}},
        {"another object takes the mask, which then moves",
            {[](Scene& s) { s.other->setMask(s.mask); }, [&](Scene& s) { nudge(*s.mask); }}},
        {"another object takes the mask, the owner lets go of it, and it moves",
            {[](Scene& s) { s.other->setMask(s.mask); }, [](Scene& s) { s.owner->setMask(nullptr); },
                [&](Scene& s) { nudge(*s.mask); }}},
    };
    const Place places[] {{"inside", &Scene::owner, false}, {"deep inside", &Scene::holder, false},
        {"below a scroll rectangle", &Scene::inner, true}, {"beside", &Scene::parent, false},
        {"elsewhere", &Scene::elsewhere, false}};
    for (const Place& place : places) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("a mask ") + place.where + ", " + c.change);
            Scene kept = build(place);
            // The answers are thrown away; asking fills the kept bounds, so that the following
            // change has something to make stale.
            answers(kept);
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                c.steps[i](kept);
                // The fresh tree gets steps 0 to i with no question asked between them, so it
                // holds no bounds from before a change. At i = 1 it replays both the first and the
                // second step.
                Scene fresh = build(place);
                for (std::size_t j = 0; j <= i; ++j)
                    c.steps[j](fresh);
                const std::vector<Rectangle> expected = answers(fresh);
                for (int twice = 0; twice < 2; ++twice) {
                    const std::vector<Rectangle> got = answers(kept);
                    for (std::size_t k = 0; k < got.size(); ++k)
                        EXPECT_TRUE(got[k] == expected[k]) << "step " << i << ", answer " << k << ": "
                                                           << got[k].toString() << ", not " << expected[k].toString();
                }
            }
        }
    }
}

// The point 5, 0 in b is 15, 0 in a. The quarter turn makes it 0, 15, and a's position makes it
// 100, 115.
TEST_F(Geometry, LocalToGlobalAndBackWithRotation)
{
    auto a = Sprite::create();
    auto b = Sprite::create();
    a->addChild(b);
    stage->addChild(a);
    a->setX(100);
    a->setY(100);
    a->setRotation(90);
    b->setX(10);
    Point g = b->localToGlobal({5, 0});
    EXPECT_NEAR(g.x, 100, 1e-9);
    EXPECT_NEAR(g.y, 115, 1e-9);
    Point back = b->globalToLocal(g);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // Rotation is read back in the range around zero, so 270 becomes -90.
    a->setRotation(270);
    EXPECT_DOUBLE_EQ(a->rotation(), -90);
    // A matrix that mirrors y is read back as a negative scaleY.
    Matrix m(1, 0, 0, -1, 3, 4);
    a->setMatrix(m);
    EXPECT_DOUBLE_EQ(a->scaleY(), -1);
    EXPECT_DOUBLE_EQ(a->x(), 3);
    EXPECT_EQ(a->matrix(), m);
}

TEST_F(Geometry, ColorTransformColorSetter)
{
    auto s = Sprite::create();
    ColorTransform ct;
    ct.setColor(0x4C626D);
    s->transform().setColorTransform(ct);
    EXPECT_EQ(s->transform().colorTransform().color(), 0x4C626Du);
    // Setting a colour zeroes the colour multipliers, so the object's own colours no longer show
    // through and only the offsets remain.
    EXPECT_EQ(s->colorTransform().redMultiplier, 0);
    // The object's alpha is kept apart from the colour transform, whose alpha multiplier stays 1.
    s->setAlpha(0.5);
    EXPECT_EQ(s->transform().colorTransform().alphaMultiplier, 1);
}

TEST_F(Tree, ChildOperationsAndTheirErrors)
{
    auto p = Sprite::create();
    auto a = Sprite::create(), b = Sprite::create(), c = Sprite::create();
    a->setName("a");
    b->setName("b");
    p->addChild(a);
    p->addChild(b);
    // The list is now c, a, b. The swap makes it a, c, b, and moving a to index 2 makes it c, b,
    // a.
    p->addChildAt(c, 0);
    EXPECT_EQ(p->numChildren(), 3);
    EXPECT_EQ(p->getChildAt(0), c);
    EXPECT_EQ(p->getChildIndex(b), 2);
    EXPECT_EQ(p->getChildByName("a"), a);
    EXPECT_EQ(p->getChildByName("zz"), nullptr);
    p->swapChildren(a, c);
    EXPECT_EQ(p->getChildAt(0), a);
    p->setChildIndex(a, 2);
    EXPECT_EQ(p->getChildAt(2), a);
    EXPECT_TRUE(p->contains(p.get()));
    EXPECT_TRUE(p->contains(a.get()));

    // addChild moves a child from its old parent.
    auto q = Sprite::create();
    q->addChild(a);
    EXPECT_EQ(a->parent(), q);
    EXPECT_EQ(p->numChildren(), 2);

    // Checks both the error's name and its full text, and fails if nothing is thrown.
    auto expectThrow = [](auto fn, const char* type, const char* message) {
        try {
            fn();
            ADD_FAILURE() << "no error for " << message;
        } catch (const Error& e) {
            EXPECT_EQ(e.name(), type);
            EXPECT_EQ(e.message(), message);
        }
    };
    const char* range = "Error #2006: The supplied index is out of bounds.";
    const char* notChild = "Error #2025: The supplied DisplayObject must be a child of the caller.";
    expectThrow([&] { p->getChildAt(5); }, "RangeError", range);
    expectThrow([&] { p->getChildAt(-1); }, "RangeError", range);
    // With two children left, an insertion may go to 0, 1 or 2, while removal accepts only 0 and
    // 1. That is why 3 is refused here and 2 on the next line.
    expectThrow([&] { p->addChildAt(Sprite::create(), 3); }, "RangeError", range);
    expectThrow([&] { p->removeChildAt(2); }, "RangeError", range);
    expectThrow([&] { p->removeChild(a); }, "ArgumentError", notChild);
    expectThrow([&] { p->getChildIndex(a); }, "ArgumentError", notChild);
    expectThrow([&] { p->setChildIndex(b, 7); }, "RangeError", range);
    expectThrow(
        [&] { p->addChild(p); }, "ArgumentError", "Error #2024: An object cannot be added as a child of itself.");
    // Makes q the parent of p, so adding q to p would close a loop.
    q->addChild(p);
    expectThrow([&] { p->addChild(q); }, "ArgumentError",
        "Error #2150: An object cannot be added as a child to one of it's children (or children's children, etc.).");
    // An explicit end beyond the last child is an error, whereas the default end in the next call
    // means up to the last child.
    expectThrow([&] { p->removeChildren(1, 5); }, "RangeError", range);
    p->removeChildren();
    EXPECT_EQ(p->numChildren(), 0);
    p->removeChildren(); // empty, defaults: fine
}

TEST_F(Tree, StageEventsReachTheWholeSubtreeParentFirst)
{
    std::vector<std::string> log;
    auto p = Sprite::create();
    auto c = Sprite::create();
    auto g = Shape::create();
    p->setName("p");
    c->setName("c");
    g->setName("g");
    c->addChild(g);
    p->addChild(c);
    for (auto o : std::vector<std::shared_ptr<DisplayObject>> {p, c, g}) {
        for (auto type : {"added", "addedToStage", "removed", "removedFromStage"}) {
            std::string name = o->name();
            o->addEventListener(type, [&log, name](Event& e) {
                // Logs only at the target, so an event passing through p on its way to or from a
                // child would not count as p's own.
                if (e.eventPhase() == Event::Phase::AtTarget)
                    log.push_back(e.type() + ":" + name);
            });
        }
    }
    stage->addChild(p);
    // Only the object that was added hears "added", while each of its descendants hears
    // "addedToStage", parents before children.
    EXPECT_EQ(log, (std::vector<std::string> {"added:p", "addedToStage:p", "addedToStage:c", "addedToStage:g"}));
    log.clear();
    stage->removeChild(p);
    EXPECT_EQ(log,
        (std::vector<std::string> {"removed:p", "removedFromStage:p", "removedFromStage:c", "removedFromStage:g"}));
    EXPECT_EQ(g->stage(), nullptr);
    log.clear();
    // Off stage only "added".
    auto q = Sprite::create();
    q->addChild(p);
    EXPECT_EQ(log, (std::vector<std::string> {"added:p"}));
}

TEST_F(Tree, EnterFrameReachesEveryListenerOnStageOrNot)
{
    // off never gets a parent, yet it must count the same three frames as on.
    auto on = Sprite::create(), off = Sprite::create();
    stage->addChild(on);
    int a = 0, b = 0;
    on->addEventListener(Event::ENTER_FRAME, [&] { ++a; });
    off->addEventListener(Event::ENTER_FRAME, [&] { ++b; });
    loop.stepFrames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    stage->setFrameRate(60);
    EXPECT_EQ(loop->frameRate(), 60);
}

TEST_F(Tree, DynamicMembersByName)
{
    auto s = Sprite::create();
    s->setMember("position", 3);
    EXPECT_EQ(s->getMember("position").toNumber(), 3);
    EXPECT_TRUE(s->getMember("missing").isUndefined());
}

TEST_F(Tree, DisplayPropertiesByName)
{
    auto s = Sprite::create();
    DisplayProperty::set(*s, "x", 12);
    // The string is converted to a number, and the 0 for visible on the next line to false.
    DisplayProperty::set(*s, "alpha", "0.5");
    DisplayProperty::set(*s, "visible", 0);
    EXPECT_EQ(s->x(), 12);
    EXPECT_EQ(s->alpha(), 0.5);
    EXPECT_FALSE(s->visible());
    EXPECT_EQ(DisplayProperty::get(*s, "x").toNumber(), 12);
    // One lookup, then numeric access.
    const DisplayProperty* y = DisplayProperty::find(*s, "y");
    // Stops the test here on null, because the pointer is used right below.
    ASSERT_NE(y, nullptr);
    y->writeNumber(*s, 4);
    EXPECT_EQ(y->readNumber(*s), 4);
    // A property of another kind of object, and names that are none, reach the members.
    EXPECT_EQ(DisplayProperty::find(*s, "text"), nullptr);
    // A sprite has no text property, so the value is stored as a dynamic member. On the text field
    // further down, the same call reaches the real property.
    DisplayProperty::set(*s, "text", "member");
    EXPECT_EQ(s->getMember("text").toString(), "member");
    auto field = TextField::create();
    DisplayProperty::set(*field, "text", "shown");
    EXPECT_EQ(field->text(), "shown");
    // The name can be found and read by this route, but it has no writer.
    EXPECT_EQ(DisplayProperty::find(*s, "name")->write, nullptr);
}

TEST_F(Tree, LoaderReportsOnALaterTurn)
{
    auto loader = Loader::create();
    std::vector<std::string> events;
    loader->contentLoaderInfo()->addEventListener("ioError", [&] { events.push_back("ioError"); });
    loader->contentLoaderInfo()->addEventListener("complete", [&] { events.push_back("complete"); });
    loader->loadBytes({1, 2, 3});
    // loadBytes must not report before it returns, so listeners added right after the call would
    // still hear the result.
    EXPECT_TRUE(events.empty());
    loop.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string> {"ioError"}));
    Loader::setDecoder([](const std::vector<std::uint8_t>&) { return box(0, 0, 8, 4); });
    // Closed before the loop runs, this load must report nothing. Only the second one adds a
    // "complete".
    loader->loadBytes({1});
    loader->close();
    loader->loadBytes({1});
    loop.runUntilIdle();
    Loader::setDecoder(nullptr);
    EXPECT_EQ(events, (std::vector<std::string> {"ioError", "complete"}));
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->numChildren(), 1);
    EXPECT_DOUBLE_EQ(loader->contentLoaderInfo()->width(), 8);
    loader->unload();
    EXPECT_EQ(loader->numChildren(), 0);
}

TEST_F(Tree, APixelDecoderRunsOffTheScriptThreadAndAStaleResultIsDropped)
{
    auto script = std::this_thread::get_id();
    // Atomic because the decoder writes it from another thread. It starts true and is only ever
    // cleared, so one call on the script thread is enough to fail.
    std::atomic<bool> offThread {true};
    // The first decode is held until the load is closed, so that its result always comes stale
    // (a free decoder could finish and show within the loop's turn, before the close).
    std::promise<void> closed;
    std::shared_future<void> whenClosed = closed.get_future().share();
    std::atomic<int> decodes {0};
    // Two bytes decode to a 5 by 3 picture and any other count to null, which the loader reports
    // as an ioError. The future is captured by copy, so the decoder holds its own.
    Loader::setPixelDecoder([&, whenClosed](const std::vector<std::uint8_t>& bytes) -> std::shared_ptr<BitmapData> {
        if (std::this_thread::get_id() == script)
            offThread = false;
        whenClosed.wait();
        auto pixels = bytes.size() == 2 ? BitmapData::create(5, 3) : nullptr;
        ++decodes;
        return pixels;
    });
    auto loader = Loader::create();
    std::vector<std::string> events;
    loader->contentLoaderInfo()->addEventListener("ioError", [&] { events.push_back("ioError"); });
    loader->contentLoaderInfo()->addEventListener("complete", [&] { events.push_back("complete"); });
    loader->loadBytes({1, 2});
    // Comes back while the decode is still waiting, so a running decode does not keep the loop
    // busy.
    loop.runUntilIdle();
    loader->close(); // the decode still runs: its pixels must not show
    // Lets the held decode go on. Later decodes find the future ready and do not wait, so this
    // must come before the first wait for a decode.
    closed.set_value();
    loop->runUntil([&] { return decodes == 1; });
    // The condition is never true, so the loop runs to its limit and gives a stale result time to
    // arrive and be noticed.
    loop->runUntil([] { return false; }, 200);
    EXPECT_TRUE(events.empty());
    loader->loadBytes({1, 2, 3});
    loop->runUntil([&] { return !events.empty(); });
    loader->loadBytes({9, 9});
    loop->runUntil([&] { return events.size() == 2; });
    // The decoder refers to locals of this test, so it is taken away before they go out of scope.
    Loader::setPixelDecoder(nullptr);
    EXPECT_TRUE(offThread);
    EXPECT_EQ(events, (std::vector<std::string> {"ioError", "complete"}));
    auto bitmap = std::dynamic_pointer_cast<Bitmap>(loader->content());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 5);
}

TEST_F(Tree, LoaderKeepsTheBytesAndRefusesAFileOverTheLimit)
{
    int decoded = 0;
    Loader::setDecoder([&](const std::vector<std::uint8_t>&) {
        ++decoded;
        return box(0, 0, 8, 4);
    });
    auto loader = Loader::create();
    std::vector<std::string> errors;
    loader->contentLoaderInfo()->addEventListener("ioError", [&](Event& e) { errors.push_back(e.toString()); });
    loader->loadBytes({7, 8, 9});
    loop.runUntilIdle();
    EXPECT_EQ(loader->contentLoaderInfo()->bytes(), (std::vector<std::uint8_t> {7, 8, 9}));
    EXPECT_TRUE(loader->contentLoaderInfo()->childAllowsParent());
    // One byte over the limit is the smallest size that is refused. The decoder is not called, so
    // decoded stays at 1, and the three bytes of the earlier load are still kept.
    loader->loadBytes(std::vector<std::uint8_t>(Loader::MAX_BYTES + 1, 0));
    loop.runUntilIdle();
    Loader::setDecoder(nullptr);
    EXPECT_EQ(decoded, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("too large"), std::string::npos);
    EXPECT_EQ(loader->contentLoaderInfo()->bytes().size(), 3u);
}
