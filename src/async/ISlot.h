#pragma once

#include "runtime/values/Value.h"

#include <string>
#include <vector>

namespace brimble {

// One registration of a listener on a signal, seen without its value types.
class ISlot {
public:
    virtual ~ISlot() = default;

    virtual bool once() const = 0;
    virtual int priority() const = 0;
    virtual bool enabled() const = 0;
    // A disabled slot stays registered but is skipped by dispatch.
    virtual void setEnabled(bool enabled) = 0;
    // Extra values passed after the dispatched ones to a listener that takes them.
    virtual const std::vector<rt::Value>& params() const = 0;
    virtual void setParams(std::vector<rt::Value> params) = 0;
    // Removes the slot's listener from its signal.
    virtual void remove() = 0;
    virtual std::string toString() const = 0;
};

} // namespace brimble
