#pragma once

#include "runtime/loop/Capabilities.h"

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
inline constexpr const char* CONTEXT_MISSING =
    "ERROR - Extension context is null. Please check if extension.xml is setup correctly.";
inline constexpr const char* SINGLETON_MESSAGE =
    "This is a singleton, use getInstance(), do not call the constructor directly.";

} // namespace brimble::native
