/*
 * Evaluates a cubic that dips below 0 first; the virtual `config` turns script values into a new
 * ease.
 */
#include "tween/easing/BackIn.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

BackIn::BackIn(double overshoot)
    : Ease(rt::Value::null(), nullptr, 0, 0)
{
    _p1 = overshoot;
}

double BackIn::getRatio(double p)
{
    // Negative while p is below _p1 / (_p1 + 1), about 0.63 by default: p = 0.5 gives -0.0877.
    return p * p * ((_p1 + 1) * p - _p1);
}

std::shared_ptr<Ease> BackIn::config(const std::vector<rt::Value>& params)
{
    return config(params.empty() ? 1.70158 : params[0].toNumber());
}

const rt::ClassInfo& BackIn::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.easing::BackIn", false);
    return info;
}

const std::shared_ptr<BackIn>& BackIn::ease()
{
    static const std::shared_ptr<BackIn> e = std::make_shared<BackIn>(1.70158);
    return e;
}

} // namespace brimble
