#pragma once

#include "tween/easing/Ease.h"

namespace brimble {

// Both backs, each over half the time: overshoot in _p1, scaled by 1.525 in _p2.
class BackInOut final : public Ease {
public:
    explicit BackInOut(double overshoot = 1.70158);
    double getRatio(double p) override;
    std::shared_ptr<Ease> config(const std::vector<rt::Value>& params) override;
    std::shared_ptr<BackInOut> config(double overshoot = 1.70158) const
    {
        return std::make_shared<BackInOut>(overshoot);
    }
    const rt::ClassInfo& classInfo() const override;

    static const std::shared_ptr<BackInOut>& ease();
};

} // namespace brimble
