// The fixed curves and the overshooting eases.
#include "tween/easing/Back.h"
#include "tween/easing/Cubic.h"
#include "tween/easing/Linear.h"
#include "tween/easing/Quad.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

namespace {
// An empty list must be caught before `params[0]` is read. Values after the first are ignored.
double overshootOf(const std::vector<rt::Value>& params) { return params.empty() ? 1.70158 : params[0].toNumber(); }
} // namespace

const rt::ClassInfo& Linear::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.easing::Linear", false);
    return info;
}

const std::shared_ptr<Linear>& Linear::easeNone()
{
    static const std::shared_ptr<Linear> e = std::make_shared<Linear>();
    return e;
}

// Defines one accessor. The local static is built on the first call and returned by reference from
// then on, so comparing the pointers of two calls finds them equal.
#define BRIMBLE_POWER_EASE(Class, name, type, power)                                                                   \
    const std::shared_ptr<Ease>& Class::name()                                                                         \
    {                                                                                                                  \
        static const std::shared_ptr<Ease> e = Ease::create(rt::Value::null(), nullptr, type, power);                  \
        return e;                                                                                                      \
    }

// The third argument is the type, the fourth the power, which is one less than the exponent: power
// 1 squares, so Quad.easeOut at 0.25 is 1 - 0.75 * 0.75 = 0.4375. Power 2 cubes, so
// Cubic.easeInOut at 0.75 is 1 - 0.125 / 2 = 0.9375.
BRIMBLE_POWER_EASE(Quad, easeOut, 1, 1)
BRIMBLE_POWER_EASE(Quad, easeIn, 2, 1)
BRIMBLE_POWER_EASE(Quad, easeInOut, 3, 1)
BRIMBLE_POWER_EASE(Cubic, easeOut, 1, 2)
BRIMBLE_POWER_EASE(Cubic, easeIn, 2, 2)
BRIMBLE_POWER_EASE(Cubic, easeInOut, 3, 2)
#undef BRIMBLE_POWER_EASE

BackIn::BackIn(double overshoot) : Ease(rt::Value::null(), nullptr, 0, 0) { _p1 = overshoot; }
// Starts at 0 and ends at 1 apart from rounding, whatever the overshoot; an overshoot of 0 leaves
// plain p cubed.
double BackIn::getRatio(double p) { return p * p * ((_p1 + 1) * p - _p1); }

BackOut::BackOut(double overshoot) : Ease(rt::Value::null(), nullptr, 0, 0) { _p1 = overshoot; }
// The mirror image of BackIn: the result equals 1 - BackIn(1 - p) for the same overshoot, so a
// change to one formula breaks the symmetry unless the other follows. At p = 0.75, q is -0.25 and
// the result about 1.0641.
double BackOut::getRatio(double p)
{
    double q = p - 1;
    return q * q * ((_p1 + 1) * q + _p1) + 1;
}

BackInOut::BackInOut(double overshoot) : Ease(rt::Value::null(), nullptr, 0, 0)
{
    _p1 = overshoot;
    // `getRatio` reads only this scaled value, 2.5949095 by default, so assigning `_p1` later does
    // not alter the curve.
    _p2 = overshoot * 1.525;
}
double BackInOut::getRatio(double p)
{
    double P = p * 2;
    if (P < 1)
        return 0.5 * P * P * ((_p2 + 1) * P - _p2);
    // At p = 0.5, P is 1 and this half applies: Q = -1 makes the product -1, and 0.5 * (-1 + 2) =
    // 0.5, where the first half also arrives.
    double Q = P - 2;
    return 0.5 * (Q * Q * ((_p2 + 1) * Q + _p2) + 2);
}

// Supplies the members that the back eases have in common. `overshootOf` returns a double, so the
// inner call picks the `config` overload from the class header and does not recurse into this one.
#define BRIMBLE_BACK_CLASS(Class, qualified)                                                                           \
    std::shared_ptr<Ease> Class::config(const std::vector<rt::Value>& params)                                          \
    {                                                                                                                  \
        return config(overshootOf(params));                                                                            \
    }                                                                                                                  \
    const rt::ClassInfo& Class::classInfo() const                                                                      \
    {                                                                                                                  \
        static const rt::ClassInfo& info = rt::ClassInfo::declare(qualified, false);                                   \
        return info;                                                                                                   \
    }                                                                                                                  \
    const std::shared_ptr<Class>& Class::ease()                                                                        \
    {                                                                                                                  \
        static const std::shared_ptr<Class> e = std::make_shared<Class>(1.70158);                                      \
        return e;                                                                                                      \
    }

BRIMBLE_BACK_CLASS(BackIn, "tween.easing::BackIn")
BRIMBLE_BACK_CLASS(BackOut, "tween.easing::BackOut")
BRIMBLE_BACK_CLASS(BackInOut, "tween.easing::BackInOut")
#undef BRIMBLE_BACK_CLASS

const std::shared_ptr<BackOut>& Back::easeOut()
{
    // The pointer is const but the ease is not: writing `_p1` through it would change the curve
    // for every user of this accessor, so variants come from `config`.
    static const std::shared_ptr<BackOut> e = std::make_shared<BackOut>(1.70158);
    return e;
}
const std::shared_ptr<BackIn>& Back::easeIn()
{
    static const std::shared_ptr<BackIn> e = std::make_shared<BackIn>(1.70158);
    return e;
}
const std::shared_ptr<BackInOut>& Back::easeInOut()
{
    static const std::shared_ptr<BackInOut> e = std::make_shared<BackInOut>(1.70158);
    return e;
}

} // namespace brimble
