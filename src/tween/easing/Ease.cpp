/*
 * Turns progress into a ratio, either by calling a script function with a parameter list or
 * through `powerCurve` when `_func` holds none. Subclasses override `getRatio` and use `_p1` to
 * `_p3`, which start as NaN.
 */
#include "tween/easing/Ease.h"

#include "runtime/reflect/Function.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Number.h"

#include <limits>

namespace brimble {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

Ease::Ease(rt::Value func, std::shared_ptr<rt::Array> extraParams, double type, double power)
    : _func(std::move(func))
    , _p1(NaN)
    , _p2(NaN)
    , _p3(NaN)
    , _type(rt::toInt32(type))
    , _power(rt::toInt32(power))
{
    if (extraParams) {
        // Copied so that the extra values are not appended to the list other eases share.
        _params = rt::Array::create(_baseParams()->items);
        for (const auto& v : extraParams->items)
            _params->push(v);
    } else {
        _params = _baseParams();
    }
}

const std::shared_ptr<rt::Array>& Ease::_baseParams()
{
    static const std::shared_ptr<rt::Array> params = rt::Array::create({0, 0, 1, 1});
    return params;
}

double Ease::getRatio(double p)
{
    if (auto f = _func.as<rt::Function>()) {
        // The list is shared; its first element carries the progress of this call.
        auto params = _params;
        params->items[0] = p;
        return f->call(params->toVector()).toNumber();
    }
    // The default type 0 and power 0 take the in-out branch without raising r, which gives p back.
    return powerCurve(_type, _power, p);
}

std::shared_ptr<Ease> Ease::config(const std::vector<rt::Value>&)
{
    return nullptr;
}

const rt::ClassInfo& Ease::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.easing::Ease", false);
    return info;
}

} // namespace brimble
