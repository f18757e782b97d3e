#include "tween/easing/Back.h"

namespace brimble {

// Instances of their own, distinct from BackIn::ease() and the others.
const std::shared_ptr<BackOut>& Back::easeOut()
{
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
