/*
 * Hands an address to the installed handler, or logs it to standard error when none is set.
 * openWithSystem() has the handler's signature, so a program can install it to start the desktop's
 * opener for addresses that isOpenableAddress() accepts.
 */
#include "runtime/net/Navigation.h"

#include <cctype>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace rt {

namespace {

NavigationHandler& handlerSlot()
{
    // Built on first use, so a handler can be installed even during static initialisation
    // elsewhere.
    static NavigationHandler handler;
    return handler;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

bool navigateToURL(const URLRequest& request, const std::string& window)
{
    if (handlerSlot())
        return handlerSlot()(request, window);
    std::fprintf(stderr, "navigateToURL: %s\n", request.url().c_str());
    return true;
}

void setNavigationHandler(NavigationHandler handler)
{
    handlerSlot() = std::move(handler);
}

bool isOpenableAddress(std::string_view url)
{
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F)
            return false;
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://") || startsWithNoCase(url, "mailto:");
}

bool openWithSystem(const URLRequest& request, const std::string&)
{
    const std::string& url = request.url();
    if (!isOpenableAddress(url)) {
        std::fprintf(stderr, "navigateToURL: refused to open %s\n", url.c_str());
        return false;
    }
    std::string program = "xdg-open";
    // argv takes writable char pointers, hence the copies.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "navigateToURL: no opener for %s\n", url.c_str());
        return false;
    }
    // The opener hands the address on and exits; reap it without blocking the loop.
    waitpid(pid, nullptr, WNOHANG);
    // True means the opener was started, not that it showed the page.
    return true;
}

} // namespace rt
