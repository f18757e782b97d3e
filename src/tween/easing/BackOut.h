#pragma once

#include "tween/easing/Ease.h"

namespace brimble {

// Runs past 1 and settles back, by the overshoot in _p1.
class BackOut final : public Ease {
public:
    explicit BackOut(double overshoot = 1.70158);
    double getRatio(double p) override;
    std::shared_ptr<Ease> config(const std::vector<rt::Value>& params) override;
    std::shared_ptr<BackOut> config(double overshoot = 1.70158) const { return std::make_shared<BackOut>(overshoot); }
    const rt::ClassInfo& classInfo() const override;

    static const std::shared_ptr<BackOut>& ease();
};

} // namespace brimble
