#pragma once

#include "async/IDestroyable.h"
#include "async/IOnceSignal.h"

#include <memory>

namespace brimble {

// What the manager and the controllers see of every live screen.
class ILiveEventScreen : public virtual IDestroyable {
public:
    virtual ISignal<>& onAdded() = 0;
    virtual bool isActive() const = 0;
    virtual ISignal<>& onRemoved() = 0;
    // Dispatched once, with the screen, when it is destroyed.
    virtual IOnceSignal<std::shared_ptr<ILiveEventScreen>>& onDestroy() = 0;
};

} // namespace brimble
