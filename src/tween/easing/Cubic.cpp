/*
 * Creates three eases on first use and hands out the same instances afterwards; power 2 makes
 * `powerCurve` cube its input, so easeOut at 0.5 gives 0.875.
 */
#include "tween/easing/Cubic.h"

namespace brimble {

const std::shared_ptr<Ease>& Cubic::easeOut()
{
    static const std::shared_ptr<Ease> e = Ease::create(rt::Value::null(), nullptr, 1, 2);
    return e;
}

const std::shared_ptr<Ease>& Cubic::easeIn()
{
    static const std::shared_ptr<Ease> e = Ease::create(rt::Value::null(), nullptr, 2, 2);
    return e;
}

const std::shared_ptr<Ease>& Cubic::easeInOut()
{
    static const std::shared_ptr<Ease> e = Ease::create(rt::Value::null(), nullptr, 3, 2);
    return e;
}

} // namespace brimble
