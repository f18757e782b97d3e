/*
 * Checks that requests reach the installed handler, that its answer returns to the caller, and
 * which addresses count as openable. The handler is global to the process, so the tests that
 * install one reset it at their end.
 */
#include "runtime/net/Navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt {
namespace {

TEST(Navigation, TheInstalledHandlerGetsTheRequest)
{
    std::vector<std::string> opened;
    // This lambda returns nothing, so it goes through the template overload, which reports true
    // for it.
    setNavigationHandler(
        [&](const URLRequest& request, const std::string& window) { opened.push_back(request.url() + "|" + window); });
    navigateToURL(URLRequest("mailto:a@b.example"));
    navigateToURL(URLRequest("https://maps.example/?q=x"), "_blank");
    setNavigationHandler(nullptr);
    // Sent after the reset, so it must be missing from `opened`.
    navigateToURL(URLRequest("https://logged.example/"));
    EXPECT_EQ(opened, (std::vector<std::string> {"mailto:a@b.example|", "https://maps.example/?q=x|_blank"}));
}

TEST(Navigation, TheCallerLearnsWhetherTheAddressWasHandedOn)
{
    setNavigationHandler(
        [](const URLRequest& request, const std::string&) { return request.url() != "https://no.example/"; });
    EXPECT_TRUE(navigateToURL(URLRequest("https://yes.example/")));
    EXPECT_FALSE(navigateToURL(URLRequest("https://no.example/")));
    // The desktop's opener refuses what it must not start, without starting anything.
    EXPECT_FALSE(openWithSystem(URLRequest("file:///etc/passwd"), ""));
    setNavigationHandler(nullptr);
    EXPECT_TRUE(navigateToURL(URLRequest("https://logged.example/")));
}

TEST(Navigation, OnlyWebAndMailAddressesAreOpenable)
{
    struct Case {
        const char* url;
        bool openable;
    };
    // The upper-case scheme shows that case is ignored; the line break is refused despite a valid
    // prefix, and "--help" has no accepted scheme.
    for (const Case& c : {Case {"https://maps.example/?q=a+b", true}, Case {"HTTP://x.example", true},
             Case {"mailto:help@brimble.example", true}, Case {"file:///etc/passwd", false},
             Case {"javascript:alert(1)", false}, Case {"--help", false}, Case {"youtube://abc", false},
             Case {"https://x.example/\nrm", false}, Case {"", false}}) {
        EXPECT_EQ(isOpenableAddress(c.url), c.openable) << c.url;
    }
}

} // namespace
} // namespace rt
