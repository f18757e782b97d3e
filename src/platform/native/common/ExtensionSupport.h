#pragma once

#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/StatusEvent.h"

#include <memory>
#include <string>

namespace brimble::native {

// The support checks of the extension classes, on the runtime's manufacturer text.
inline bool manufacturerIsIOS()
{
    return rt::Capabilities::manufacturer().find("iOS") != std::string::npos;
}
inline bool manufacturerIsAndroid()
{
    return rt::Capabilities::manufacturer().find("Android") != std::string::npos;
}
inline bool manufacturerIsDevice()
{
    return manufacturerIsIOS() || manufacturerIsAndroid();
}

// What an extension class prints when its native half does not answer to its id.
inline constexpr const char* CONTEXT_MISSING
    = "ERROR - Extension context is null. Please check if extension.xml is setup correctly.";
inline constexpr const char* SINGLETON_MESSAGE
    = "This is a singleton, use getInstance(), do not call the constructor directly.";

// Hands the context's status events to the owner for as long as its `alive` token lives: the
// extension classes are singletons that a reset replaces, and a late event must not reach the old one.
template<class Owner>
void listenToStatusWhileAlive(rt::ExtensionContext& context, const std::shared_ptr<bool>& alive, Owner* owner,
    void (Owner::*onStatus)(rt::StatusEvent&))
{
    std::weak_ptr<bool> token = alive;
    context.addEventListener(rt::StatusEvent::STATUS, [owner, onStatus, token](rt::StatusEvent& event) {
        if (token.lock())
            (owner->*onStatus)(event);
    });
}

} // namespace brimble::native
