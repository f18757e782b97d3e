/*
 * Checks the plugin base class directly and, through the visible plugin, inside running tweens.
 * The first tests cover registration by API number, the entries _addTween makes, rounding and the
 * priority sort. The others move the test loop's clock forward and read a sprite's flag at chosen
 * moments.
 */
#include "tween/TweenTesting.h"
#include "tween/core/PropTween.h"
#include "tween/plugins/VisiblePlugin.h"

#include "runtime/display/Sprite.h"

namespace brimble {
namespace {

using TweenPluginTest = testing::TweenTest;

TEST_F(TweenPluginTest, ActivateRegistersPluginsOfApiTwoOnly)
{
    // Needs a registry without "visible" at this point, so that the later check proves activate
    // put it there.
    EXPECT_FALSE(FrameTween::hasPlugin("visible"));
    TweenPlugin::Class old {1, [] { return std::make_shared<TweenPlugin>("old"); }};
    EXPECT_TRUE(TweenPlugin::activate({VisiblePlugin::pluginClass(), old}));
    EXPECT_TRUE(FrameTween::hasPlugin("visible"));
    EXPECT_FALSE(FrameTween::hasPlugin("old"));
}

TEST_F(TweenPluginTest, AddTweenAndRounding)
{
    TweenPlugin plugin("p");
    auto target = rt::Value::object({{"x", 0}});
    // From 10 to 10 is no change, so no entry is made.
    EXPECT_EQ(plugin._addTween(target, "x", 10, 10), nullptr);
    EXPECT_EQ(plugin._addTween(target, "x", 10, rt::Value::null()), nullptr);
    EXPECT_EQ(plugin._addTween(target, "x", 10, "+=5")->c, 5);
    EXPECT_EQ(plugin._addTween(target, "x", 10, "15")->c, 5); // a numeric text is an end value here

    struct Case {
        double value;
        double expected;
    };
    // Half values on both sides of zero show that rounding goes away from zero, and 2.4999 shows
    // that it does not always go up.
    for (const Case& c : {Case {2.5, 3}, Case {-2.5, -3}, Case {2.4999, 2}}) {
        TweenPlugin rounding("r");
        rounding._addTween(target, "x", 0, c.value, "", true);
        rounding.setRatio(1);
        EXPECT_EQ(target.get("x").toNumber(), c.expected) << c.value;
    }
}

TEST_F(TweenPluginTest, PrioritySortPutsHigherFirstAndReversesEqualOnes)
{
    TweenPlugin::activate({});
    auto tween = FrameTween::to(rt::Value::newObject(), 1, rt::Value::newObject());
    std::shared_ptr<PropTween> head;
    int priorities[] = {0, 5, 0, 2};
    // Builds the list from the back, since each new entry takes the current head as its next one;
    // the walk order is then that of the array, with the index stored as the start value.
    for (int i = 3; i >= 0; --i) {
        head = std::make_shared<PropTween>(rt::Value::newObject(), "p", i, 0, "n", false, head, priorities[i]);
    }
    tween->_firstPT = head;
    TweenPlugin::_onTweenEvent("_onInitAllProps", *tween);
    std::vector<std::pair<int, double>> order;
    for (auto* pt = tween->_firstPT.get(); pt; pt = pt->_next.get())
        order.emplace_back(pt->pr, pt->s);
    // The second number is the index in the array: of the two entries with priority 0, index 2 now
    // stands before index 0.
    EXPECT_EQ(order, (std::vector<std::pair<int, double>> {{5, 1}, {2, 3}, {0, 2}, {0, 0}}));
}

TEST_F(TweenPluginTest, VisibleSwitchesAtTheEnd)
{
    TweenPlugin::activate({VisiblePlugin::pluginClass()});
    auto clip = rt::Sprite::create();
    auto t = FrameTween::to(rt::Value(clip), 1, rt::Value::object({{"visible", false}, {"x", 10}}));
    loop.advance(500);
    EXPECT_TRUE(clip->visible());
    loop.advance(500);
    EXPECT_FALSE(clip->visible());
    // Moving back to the middle must bring the first value back, not leave the sprite hidden.
    t->totalTime(0.5);
    EXPECT_TRUE(clip->visible());

    auto now = rt::Sprite::create();
    // With no duration the flag changes at once, without the loop advancing.
    FrameTween::to(rt::Value(now), 0, rt::Value::object({{"visible", false}}));
    EXPECT_FALSE(now->visible());

    auto from = rt::Sprite::create();
    // A backward tween hides the sprite at its start and shows it again as soon as it has moved
    // on.
    FrameTween::from(rt::Value(from), 1, rt::Value::object({{"visible", false}}));
    EXPECT_FALSE(from->visible());
    loop.advance(100);
    EXPECT_TRUE(from->visible());
}

TEST_F(TweenPluginTest, ALaterTweenTakesVisibleAway)
{
    TweenPlugin::activate({VisiblePlugin::pluginClass()});
    auto clip = rt::Sprite::create();
    auto first = FrameTween::to(rt::Value(clip), 1, rt::Value::object({{"visible", false}, {"x", 10}}));
    loop.advance(100);
    // Overlaps the first tween from 100 ms on. The first one runs past its end at 1000 ms and
    // still brings x to 10, but must no longer hide the sprite.
    FrameTween::to(rt::Value(clip), 0.2, rt::Value::object({{"visible", true}, {"overwrite", "auto"}}));
    loop.advance(1200);
    EXPECT_TRUE(clip->visible());
    EXPECT_EQ(clip->x(), 10);
}

} // namespace
} // namespace brimble
