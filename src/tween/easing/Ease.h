#pragma once

#include "runtime/values/ScriptObject.h"
#include "runtime/values/Value.h"

#include <memory>
#include <vector>

namespace brimble {

// Maps a tween's linear progress to the ratio by which its properties move: a function of the
// progress with extra parameters, or a power curve given by type (1 out, 2 in, 3 in-out) and power.
class Ease : public rt::ScriptObject {
public:
    static std::shared_ptr<Ease> create(rt::Value func = rt::Value::null(),
        std::shared_ptr<rt::Array> extraParams = nullptr, double type = 0, double power = 0)
    {
        return std::make_shared<Ease>(std::move(func), std::move(extraParams), type, power);
    }
    explicit Ease(rt::Value func = rt::Value::null(), std::shared_ptr<rt::Array> extraParams = nullptr, double type = 0,
        double power = 0);

    virtual double getRatio(double p);
    // A copy with other parameters; null for eases that offer none.
    virtual std::shared_ptr<Ease> config(const std::vector<rt::Value>& params);

    const rt::ClassInfo& classInfo() const override;

    // The list every ease without extra parameters shares: [0, 0, 1, 1].
    static const std::shared_ptr<rt::Array>& _baseParams();

    rt::Value _func;
    std::shared_ptr<rt::Array> _params;
    double _p1;
    double _p2;
    double _p3;
    int _type {0};
    int _power {0};
    bool _calcEnd {false};
};

// The power curve of a type and power, shared by Ease::getRatio and the tween's inline path.
inline double powerCurve(int type, int power, double p)
{
    double r = type == 1 ? 1 - p : type == 2 ? p : (p < 0.5 ? p * 2 : (1 - p) * 2);
    switch (power) {
    case 1:
        r *= r;
        break;
    case 2:
        r *= r * r;
        break;
    case 3:
        r *= r * r * r;
        break;
    case 4:
        r *= r * r * r * r;
        break;
    default:
        break;
    }
    if (type == 1)
        return 1 - r;
    if (type == 2)
        return r;
    return p < 0.5 ? r / 2 : 1 - r / 2;
}

} // namespace brimble
