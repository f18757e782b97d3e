/*
 * Keeps the one shared Linear instance, built on the first call of easeNone and handed out by
 * reference from then on.
 */
#include "tween/easing/Linear.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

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

} // namespace brimble
