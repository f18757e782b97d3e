#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "runtime/values/Value.h"

namespace brimble {

// What the home screen asks of the live tournament mode, which stands on a floor above the
// screens: whether the player may use it, the opt-in, and the way into its list of events.
class ILiveManager {
public:
    virtual ~ILiveManager() = default;

    // Re-reads the player's flags and recomputes whether the mode is enabled.
    virtual FuturePtr<rt::Value> checkEnabled() = 0;
    virtual bool isEnabled() const = 0;
    virtual bool didUserOptIn() const = 0;
    virtual FuturePtr<rt::Value> showOptInPopup() = 0;
    virtual void showLiveEventsList() = 0;

    // Dispatched each time `isEnabled` changes.
    Signal<> onEnabledChanged;
};

} // namespace brimble
