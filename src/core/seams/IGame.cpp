/*
 * Holds the product's links and the URL opener behind IGame's static methods, so they work without
 * a running game. The setters replace values in one shared record that the getters read, and
 * openUrl logs the address before handing it to the opener or the navigation handler. Nothing here
 * takes a lock.
 */
#include "core/seams/IGame.h"

#include "core/log/Logger.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "runtime/testing/ResetList.h"

#include <utility>

namespace brimble {

namespace {

// The member initializers are the defaults, so a freshly built Links is also what the reset
// restores.
struct Links {
    std::string helpUrl {"https://www.brimble.example/help/"};
    std::string privacyPolicyUrl {"https://www.brimble.example/privacy-policy/"};
    std::string tosUrl {"https://www.brimble.example/terms-of-use/"};
    std::string googlePlayAccount {"100000000005"};
    std::string defaultAppUrl {"https://www.brimble.example/"};
    std::string imageCdnRootPath {"https://images.brimble.example/covers/"};
};

// Built on first use, which lets code that runs during static initialization call the getters or
// setters in any order. The reset is registered at the same moment.
Links& links()
{
    static Links l;
    static const rt::testing::ResetOnce resetRegistration {"brimble::IGame links", &IGame::resetLinksForTesting};
    return l;
}

// Empty until setUrlOpener is called. It registers the same reset as links(), since either of the
// two may be the first one used.
IGame::UrlOpener& urlOpener()
{
    static IGame::UrlOpener opener;
    static const rt::testing::ResetOnce resetRegistration {"brimble::IGame links", &IGame::resetLinksForTesting};
    return opener;
}

} // namespace

// This getter and those below return a reference into the shared record: a later setter or reset
// changes the text seen through it, so copy the string to keep it.
const std::string& IGame::HELP_URL()
{
    return links().helpUrl;
}
const std::string& IGame::PRIVACY_POLICY_URL()
{
    return links().privacyPolicyUrl;
}
const std::string& IGame::TOS_URL()
{
    return links().tosUrl;
}
const std::string& IGame::GOOGLE_PLAY_ACCOUNT()
{
    return links().googlePlayAccount;
}
const std::string& IGame::DEFAULT_APP_URL()
{
    return links().defaultAppUrl;
}
const std::string& IGame::IMAGE_CDN_ROOT_PATH()
{
    return links().imageCdnRootPath;
}
void IGame::setHELP_URL(std::string value)
{
    links().helpUrl = std::move(value);
}
void IGame::setPRIVACY_POLICY_URL(std::string value)
{
    links().privacyPolicyUrl = std::move(value);
}
void IGame::setTOS_URL(std::string value)
{
    links().tosUrl = std::move(value);
}
void IGame::setGOOGLE_PLAY_ACCOUNT(std::string value)
{
    links().googlePlayAccount = std::move(value);
}
void IGame::setDEFAULT_APP_URL(std::string value)
{
    links().defaultAppUrl = std::move(value);
}
void IGame::setIMAGE_CDN_ROOT_PATH(std::string value)
{
    links().imageCdnRootPath = std::move(value);
}

void IGame::setUrlOpener(UrlOpener opener)
{
    // An empty function is accepted and brings back the navigation handler.
    urlOpener() = std::move(opener);
}

void IGame::openUrl(const std::string& url)
{
    Logger::info("Game.openUrl", url);
    // Without an opener of the game's own, the page goes where the program sends every page it
    // opens (its navigation handler), rather than nowhere.
    if (urlOpener())
        urlOpener()(url);
    else
        rt::navigateToURL(rt::URLRequest(url));
}

void IGame::resetLinksForTesting()
{
    // Assigns into the existing record instead of replacing it, so references from the getters
    // stay valid and show the defaults.
    links() = Links();
    urlOpener() = nullptr;
}

} // namespace brimble
