/*
 * Checks the eases against known values, and also which accessors return the same instance and
 * what a function ease receives. Curve cases run in tables, with a trace naming the failing row.
 */
#include "tween/easing/Back.h"
#include "tween/easing/Cubic.h"
#include "tween/easing/Linear.h"
#include "tween/easing/Quad.h"

#include "runtime/reflect/Function.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

struct CurveCase {
    const char* name;
    std::shared_ptr<Ease> ease;
    double at25, at50, at75;
};

// The expected values are exact binary fractions: Cubic.easeOut at 0.25 is 1 - 0.75 cubed =
// 0.578125, and easeInOut is 0.5 cubed / 2 = 0.0625.
TEST(Ease, PowerCurvesAtQuarterPoints)
{
    const std::vector<CurveCase> cases {
        {"Quad.easeOut", Quad::easeOut(), 0.4375, 0.75, 0.9375},
        {"Quad.easeIn", Quad::easeIn(), 0.0625, 0.25, 0.5625},
        {"Quad.easeInOut", Quad::easeInOut(), 0.125, 0.5, 0.875},
        {"Cubic.easeOut", Cubic::easeOut(), 0.578125, 0.875, 0.984375},
        {"Cubic.easeIn", Cubic::easeIn(), 0.015625, 0.125, 0.421875},
        {"Cubic.easeInOut", Cubic::easeInOut(), 0.0625, 0.5, 0.9375},
        {"Linear.easeNone", Linear::easeNone(), 0.25, 0.5, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.ease->getRatio(0.25), c.at25);
        EXPECT_DOUBLE_EQ(c.ease->getRatio(0.5), c.at50);
        EXPECT_DOUBLE_EQ(c.ease->getRatio(0.75), c.at75);
    }
}

TEST(Ease, LinearIsOneMinusOneMinusP)
{
    // Compared exactly, because the rounding of 1 - (1 - p) is part of what is tested; returning p
    // itself would fail.
    EXPECT_EQ(Linear::easeNone()->getRatio(0.3), 0.30000000000000004);
    EXPECT_EQ(Linear::ease(), Linear::easeNone());
    EXPECT_EQ(Linear::easeInOut(), Linear::easeNone());
}

TEST(Ease, BackCurves)
{
    struct Case {
        const char* name;
        std::shared_ptr<Ease> ease;
        double p, expected;
    };
    const std::vector<Case> cases {
        {"out 0.25", Back::easeOut(), 0.25, 0.8174097},
        {"out 0.5", Back::easeOut(), 0.5, 1.0876975},
        {"out 0.75", Back::easeOut(), 0.75, 1.0641366},
        {"in 0.5", Back::easeIn(), 0.5, -0.0876975},
        {"inOut 0.25", Back::easeInOut(), 0.25, -0.0996818},
        {"inOut 0.5", Back::easeInOut(), 0.5, 0.5},
        {"inOut 0.75", Back::easeInOut(), 0.75, 1.0996818},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds seven decimals, hence the tolerance.
        EXPECT_NEAR(c.ease->getRatio(c.p), c.expected, 1e-7);
    }
    // At p = 1 the formula leaves 2.70158 - 1.70158, which rounds to just under 1.
    EXPECT_EQ(Back::easeIn()->getRatio(1), 0.9999999999999998);
    EXPECT_NE(BackOut::ease(), Back::easeOut());
}

TEST(Ease, ConfigMakesANewInstance)
{
    auto stronger = Back::easeOut()->config(3);
    EXPECT_NE(stronger, Back::easeOut());
    EXPECT_EQ(stronger->_p1, 3);
    EXPECT_EQ(Back::easeOut()->_p1, 1.70158);
    // At 0.5 an overshoot of 3 gives 0.25 * (-2 + 3) + 1 = 1.25, against about 1.0877 for the
    // default.
    EXPECT_GT(stronger->getRatio(0.5), Back::easeOut()->getRatio(0.5));
}

TEST(Ease, FunctionEaseGetsProgressThenItsParameters)
{
    std::vector<rt::Value> seen;
    auto f = rt::Function::create([&](const std::vector<rt::Value>& args) {
        seen = args;
        return rt::Value(0.5);
    });
    auto plain = Ease::create(rt::Value(f));
    EXPECT_EQ(plain->getRatio(0.2), 0.5);
    // The plain ease passes the base list, with its first 0 replaced by the progress.
    EXPECT_TRUE(rt::Value::array({0.2, 0, 1, 1}).deepEquals(rt::Value(rt::Array::create(seen))));
    auto extra = Ease::create(rt::Value(f), rt::Array::create({"a", 7}));
    extra->getRatio(0.9);
    // Extra parameters follow the four base values, so a function finds its own from index 4 on.
    EXPECT_TRUE(rt::Value::array({0.9, 0, 1, 1, "a", 7}).deepEquals(rt::Value(rt::Array::create(seen))));
}

} // namespace
} // namespace brimble
