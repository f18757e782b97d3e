/*
 * Evaluates a cubic shifted to end at 1, which it passes on the way; `config` builds a new ease
 * and leaves this one as it was.
 */
#include "tween/easing/BackOut.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

BackOut::BackOut(double overshoot)
    : Ease(rt::Value::null(), nullptr, 0, 0)
{
    _p1 = overshoot;
}

double BackOut::getRatio(double p)
{
    // q runs from -1 to 0; p = 0.5 gives q = -0.5 and about 1.0877.
    double q = p - 1;
    return q * q * ((_p1 + 1) * q + _p1) + 1;
}

std::shared_ptr<Ease> BackOut::config(const std::vector<rt::Value>& params)
{
    return config(params.empty() ? 1.70158 : params[0].toNumber());
}

const rt::ClassInfo& BackOut::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.easing::BackOut", false);
    return info;
}

const std::shared_ptr<BackOut>& BackOut::ease()
{
    static const std::shared_ptr<BackOut> e = std::make_shared<BackOut>(1.70158);
    return e;
}

} // namespace brimble
