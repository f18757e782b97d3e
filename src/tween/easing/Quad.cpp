/*
 * Builds three shared curves on first use through Ease::create; they differ only in the type
 * number, 1 for out, 2 for in and 3 for in-out, all at power 1.
 */
#include "tween/easing/Quad.h"

namespace brimble {

const std::shared_ptr<Ease>& Quad::easeOut()
{
    static const std::shared_ptr<Ease> e = Ease::create(rt::Value::null(), nullptr, 1, 1);
    return e;
}

const std::shared_ptr<Ease>& Quad::easeIn()
{
    static const std::shared_ptr<Ease> e = Ease::create(rt::Value::null(), nullptr, 2, 1);
    return e;
}

const std::shared_ptr<Ease>& Quad::easeInOut()
{
    static const std::shared_ptr<Ease> e = Ease::create(rt::Value::null(), nullptr, 3, 1);
    return e;
}

} // namespace brimble
