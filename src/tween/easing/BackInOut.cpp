/*
 * Joins a scaled back-in and back-out curve at half time, both driven by the overshoot that the
 * constructor stores in `_p2`.
 */
#include "tween/easing/BackInOut.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

BackInOut::BackInOut(double overshoot)
    : Ease(rt::Value::null(), nullptr, 0, 0)
{
    _p1 = overshoot;
    _p2 = overshoot * 1.525;
}

double BackInOut::getRatio(double p)
{
    double P = p * 2;
    // For p = 0.25, P is 0.5 and the result about -0.0997; p = 0.75 gives Q = -0.5 and about
    // 1.0997.
    if (P < 1)
        return 0.5 * P * P * ((_p2 + 1) * P - _p2);
    double Q = P - 2;
    return 0.5 * (Q * Q * ((_p2 + 1) * Q + _p2) + 2);
}

std::shared_ptr<Ease> BackInOut::config(const std::vector<rt::Value>& params)
{
    return config(params.empty() ? 1.70158 : params[0].toNumber());
}

const rt::ClassInfo& BackInOut::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.easing::BackInOut", false);
    return info;
}

const std::shared_ptr<BackInOut>& BackInOut::ease()
{
    static const std::shared_ptr<BackInOut> e = std::make_shared<BackInOut>(1.70158);
    return e;
}

} // namespace brimble
