#pragma once

#include "tween/easing/Ease.h"

namespace brimble {

// Backs up below 0 before moving to 1, by the overshoot in _p1.
class BackIn final : public Ease {
public:
    explicit BackIn(double overshoot = 1.70158);
    double getRatio(double p) override;
    std::shared_ptr<Ease> config(const std::vector<rt::Value>& params) override;
    std::shared_ptr<BackIn> config(double overshoot = 1.70158) const { return std::make_shared<BackIn>(overshoot); }
    const rt::ClassInfo& classInfo() const override;

    static const std::shared_ptr<BackIn>& ease();
};

} // namespace brimble
