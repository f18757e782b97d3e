#pragma once

// Opening an address outside the program (a web page, the mail composer). The program installs
// the handler that does it; without one the request is only written to standard error. A handler
// tells whether the address was handed on, so that a caller can tell the player when it was not.

#include "runtime/net/URLRequest.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rt {

using NavigationHandler = std::function<bool(const URLRequest& request, const std::string& window)>;

// Whether the address was handed on (the logging default always hands it on).
bool navigateToURL(const URLRequest& request, const std::string& window = "");
// Replaces the handler; an empty one restores the logging default.
void setNavigationHandler(NavigationHandler handler);
// A handler that answers nothing hands every address on.
template<typename F>
requires std::is_void_v<std::invoke_result_t<F&, const URLRequest&, const std::string&>>
void setNavigationHandler(F handler)
{
    setNavigationHandler(
        NavigationHandler([handler = std::move(handler)](const URLRequest& request, const std::string& window) mutable {
            handler(request, window);
            return true;
        }));
}

// Whether the address is one the desktop hands to the system's opener: http, https or mailto,
// with no control characters; nothing else (files, scripts, other schemes) leaves the program.
bool isOpenableAddress(std::string_view url);
// The desktop handler: an openable address goes to xdg-open, started directly (no shell) and not
// awaited; any other is refused on standard error. False when refused or when there is no opener.
bool openWithSystem(const URLRequest& request, const std::string& window);

} // namespace rt
