#pragma once

#include "tween/easing/Ease.h"

namespace brimble {

// The identity curve, computed as the power curve of type 1 and power 0: 1 - (1 - p).
class Linear final : public Ease {
public:
    Linear()
        : Ease(rt::Value::null(), nullptr, 1, 0)
    {
    }
    const rt::ClassInfo& classInfo() const override;

    static const std::shared_ptr<Linear>& easeNone();
    // The same object as easeNone.
    static const std::shared_ptr<Linear>& ease() { return easeNone(); }
    static const std::shared_ptr<Linear>& easeIn() { return easeNone(); }
    static const std::shared_ptr<Linear>& easeOut() { return easeNone(); }
    static const std::shared_ptr<Linear>& easeInOut() { return easeNone(); }
};

} // namespace brimble
