#pragma once

#include "core/controller/AbstractController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class DeepLink;

// Takes the paths and URLs that open a place of the game (launch URLs, tapped notifications,
// in-game messages, carousel slides): strips the URL's prefix, runs the first link kind that takes
// the rest once a player is signed in, and keeps a URL no kind takes for the game server.
class DeepLinkingController : public AbstractController {
public:
    using LinkFactory = std::function<std::shared_ptr<DeepLink>()>;
    // The link kinds in the order they are offered a path.
    static const std::vector<LinkFactory>& LOCAL_LINKS();
    // Longer paths, and paths holding control characters, are refused before any pattern runs.
    static constexpr std::size_t MAX_PATH_LENGTH = 2048;

    static std::shared_ptr<DeepLinkingController> create();
    explicit DeepLinkingController(const std::vector<LinkFactory>& linkTypes = LOCAL_LINKS());
    ~DeepLinkingController() override;

    // The path or URL handed over last; none before.
    const std::optional<std::string>& path() const { return _path; }
    void setPath(std::string value);
    // Runs the pending link when a player is signed in, and no hold is on.
    void tryConsumePendingLocalLink();
    // From the game's start, and again from a sign-out, links wait until the session has started
    // and the player has landed where the start or the sign-in leads (the main screen, or a new
    // account's first game), in either order: run earlier, that screen would replace what they
    // opened, and their requests would go out before there is a session to carry them.
    void holdUntilSessionStarts();
    void sessionStarted();
    void landed();
    bool holding() const { return _holding; }
    // The URL no link took, once: it is cleared as it is read.
    std::optional<std::string> consumePendingRemoteLink();
    // The path with its launch prefix removed: the game's schemes with an optional "/open", the
    // web host's "/open", or the canvas page on one of the allowed hosts; scheme and host ignore case.
    static std::string stripPrefix(std::string_view path);

    const std::vector<std::shared_ptr<DeepLink>>& localLinks() const { return _localLinks; }
    const std::shared_ptr<DeepLink>& pendingLocalLink() const { return _pendingLocalLink; }
    const std::optional<std::string>& pendingRemoteLink() const { return _pendingRemoteLink; }

private:
    std::vector<std::shared_ptr<DeepLink>> _localLinks;
    std::shared_ptr<DeepLink> _pendingLocalLink;
    std::optional<std::string> _pendingRemoteLink;
    std::optional<std::string> _path;
    bool _holding {false};
    bool _sessionStarted {false};
    bool _landed {false};
};

} // namespace brimble
