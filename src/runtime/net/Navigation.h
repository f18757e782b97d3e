#pragma once

// Opening an address outside the program (a web page, the mail composer). The program installs
// the handler that does it; without one the request is only written to standard error.

#include "runtime/net/URLRequest.h"

#include <functional>
#include <string>
#include <string_view>

namespace rt {

using NavigationHandler = std::function<void(const URLRequest& request, const std::string& window)>;

void navigateToURL(const URLRequest& request, const std::string& window = "");
// Replaces the handler; an empty one restores the logging default.
void setNavigationHandler(NavigationHandler handler);

// Whether the address is one the desktop hands to the system's opener: http, https or mailto,
// with no control characters; nothing else (files, scripts, other schemes) leaves the program.
bool isOpenableAddress(std::string_view url);
// The desktop handler: an openable address goes to xdg-open, started directly (no shell) and not
// awaited; any other is refused on standard error.
void openWithSystem(const URLRequest& request, const std::string& window);

} // namespace rt
