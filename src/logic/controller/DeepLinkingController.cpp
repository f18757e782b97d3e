/*
 * Takes a link address, strips the game's scheme or web address from it and finds the first link
 * type that matches the rest. A match is loaded and kept as the one pending local link, which runs
 * once nothing holds it back; an address that no type matches is kept for the game server and
 * handed out once by consumePendingRemoteLink(). A matched setPath(), sessionStarted() and
 * landed() all end in the same attempt to run the pending link. After holdUntilSessionStarts() the
 * last two must both come, in either order, before it runs.
 */
#include "logic/controller/DeepLinkingController.h"

#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/controller/deeplinks/DeepLinkChallenge.h"
#include "logic/controller/deeplinks/DeepLinkMyProfile.h"
#include "logic/controller/deeplinks/DeepLinkPlaylist.h"
#include "logic/controller/deeplinks/DeepLinkShopCoins.h"
#include "logic/controller/deeplinks/DeepLinkShopPlaylists.h"
#include "logic/controller/deeplinks/DeepLinkShopPowerups.h"
#include "logic/controller/deeplinks/DeepLinkUserProfile.h"
#include "runtime/values/Text.h"
#include "util/net/URI.h"

#include <exception>

namespace brimble {

namespace {

constexpr std::string_view TAG = "[DeepLinkingController]";

// Wraps a type in a factory, so each controller makes its own link objects, which it keeps and
// loads again for later addresses.
template<typename T> DeepLinkingController::LinkFactory kind()
{
    return [] { return std::make_shared<T>(); };
}

// Takes `prefix` off the front of `rest`; with `ignoreCase` letters compare in either case.
bool consume(std::string_view& rest, std::string_view prefix, bool ignoreCase)
{
    // On a mismatch `rest` is left as it was, so callers can try one prefix after another.
    if (rest.size() < prefix.size())
        return false;
    std::string_view head = rest.substr(0, prefix.size());
    if (ignoreCase ? rt::toLowerCase(head) != rt::toLowerCase(prefix) : head != prefix)
        return false;
    rest.remove_prefix(prefix.size());
    return true;
}

bool hostAllowed(std::string_view host, const std::vector<std::string>& hosts)
{
    const std::string lower = rt::toLowerCase(host);
    // Hosts must be equal as a whole: a subdomain or a port makes a different host. An empty entry
    // matches nothing.
    for (const auto& allowed : hosts)
        if (!allowed.empty() && rt::toLowerCase(allowed) == lower)
            return true;
    return false;
}

// Takes "http://" or "https://" and the host up to the next "/"; the host is returned.
std::optional<std::string_view> consumeWebAddress(std::string_view& rest)
{
    std::string_view at = rest;
    if (!consume(at, "https://", true) && !consume(at, "http://", true))
        return std::nullopt;
    auto slash = at.find('/');
    if (slash == 0 || slash == std::string_view::npos)
        return std::nullopt;
    std::string_view host = at.substr(0, slash);
    rest = at.substr(slash);
    return host;
}

bool hasControlCharacter(std::string_view text)
{
    // Unsigned, so that the bytes of UTF-8 letters, 0x80 and up, do not compare as negative and
    // count as control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

const std::vector<DeepLinkingController::LinkFactory>& DeepLinkingController::LOCAL_LINKS()
{
    // The order counts: setPath() takes the first type that matches.
    static const std::vector<LinkFactory> links {kind<DeepLinkMyProfile>(), kind<DeepLinkUserProfile>(),
        kind<DeepLinkShopPowerups>(), kind<DeepLinkShopCoins>(), kind<DeepLinkShopPlaylists>(),
        kind<DeepLinkPlaylist>(), kind<DeepLinkChallenge>()};
    return links;
}

std::shared_ptr<DeepLinkingController> DeepLinkingController::create()
{
    return std::make_shared<DeepLinkingController>(LOCAL_LINKS());
}

DeepLinkingController::DeepLinkingController(const std::vector<LinkFactory>& linkTypes)
{
    for (const auto& make : linkTypes)
        _localLinks.push_back(make());
}

DeepLinkingController::~DeepLinkingController() = default;

std::string DeepLinkingController::stripPrefix(std::string_view path)
{
    std::string_view rest = path;
    // The game's own schemes, the longer first so that "-premium" is not left behind.
    if (consume(rest, "brimble-premium:/", true) || consume(rest, "brimble:/", true)) {
        consume(rest, "/open", false);
        return std::string(rest);
    }
    rest = path;
    if (auto host = consumeWebAddress(rest)) {
        std::string_view afterHost = rest;
        if (hostAllowed(*host, {GameConfig::webHost()}) && consume(afterHost, "/open", false))
            return std::string(afterHost);
        afterHost = rest;
        if (hostAllowed(*host, GameConfig::deepLinkCanvasHosts()) && consume(afterHost, "/facebook/canvas", false)) {
            consume(afterHost, "/open", false);
            return std::string(afterHost);
        }
    }
    // An address that fits none of the forms is returned whole, host included.
    return std::string(path);
}

void DeepLinkingController::setPath(std::string value)
{
    _path = value;
    // The view points into _path, so _path must not change while `path` is in use.
    const std::string_view path = *_path;
    if (rt::utf16Length(path) > MAX_PATH_LENGTH || hasControlCharacter(path)) {
        Logger::warn(TAG,
            "refused a link: "
                + URI::fastEscapeChars(rt::utf16Substring(path, 0, 100), URI::URIbaselineExcludedBitmap()));
        return;
    }
    const std::string relativePath = stripPrefix(path);
    for (const auto& link : _localLinks) {
        if (!link->match(relativePath))
            continue;
        try {
            link->load(relativePath, path);
        } catch (const std::exception& e) {
            // The link keeps its earlier data and the pending link stays as it was.
            Logger::warn(TAG,
                "dropped a link that could not be read (" + std::string(e.what())
                    + "): " + rt::utf16Substring(path, 0, 100));
            return;
        }
        // Replaces a link that is still waiting: the latest one wins.
        _pendingLocalLink = link;
        tryConsumePendingLocalLink();
        return;
    }
    // Nothing here opens it; the game server may know it. The query and fragment stay out of the
    // log, as for every launch address.
    Logger::info(TAG,
        "no place in the game for the link " + URI::withoutQueryOrFragment(path)
            + ": it goes to the game server with the next call");
    _pendingRemoteLink = std::string(path);
}

void DeepLinkingController::holdUntilSessionStarts()
{
    _holding = true;
    _sessionStarted = false;
    _landed = false;
}

void DeepLinkingController::sessionStarted()
{
    _sessionStarted = true;
    // Whichever of the two events comes second ends the hold. If the session starts first, _landed
    // is still false and the hold stays; landed() then finds _sessionStarted true and lifts it.
    _holding = _holding && !_landed;
    tryConsumePendingLocalLink();
}

void DeepLinkingController::landed()
{
    _landed = true;
    _holding = _holding && !_sessionStarted;
    tryConsumePendingLocalLink();
}

void DeepLinkingController::tryConsumePendingLocalLink()
{
    // A link that cannot run yet stays pending for the next attempt.
    if (_holding || !_pendingLocalLink || !_pendingLocalLink->canExecuteNow())
        return;
    // Taken out before it runs, so a link that fails is not tried again and a link set during
    // execute() is not wiped afterwards.
    auto link = std::move(_pendingLocalLink);
    _pendingLocalLink = nullptr;
    try {
        link->execute();
    } catch (const std::exception& e) {
        Logger::error(TAG, std::string("a link failed: ") + e.what());
    }
}

std::optional<std::string> DeepLinkingController::consumePendingRemoteLink()
{
    // A moved-from optional still counts as holding a value, so the reset is what makes a second
    // call return nullopt.
    auto link = std::move(_pendingRemoteLink);
    _pendingRemoteLink.reset();
    return link;
}

} // namespace brimble
