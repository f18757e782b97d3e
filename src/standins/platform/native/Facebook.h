// Stand-in for the social-network extension, kept to the operations the start-up calls.
#pragma once

#include <optional>
#include <string>

namespace brimble {

// The social-network SDK's session: its current access token, null while nobody is signed in
// to the social network (always, until a sign-in flow or a test sets one).
class Facebook {
public:
    static Facebook& getInstance();

    const std::optional<std::string>& accessToken() const { return _accessToken; }
    void setAccessToken(std::optional<std::string> token) { _accessToken = std::move(token); }

    static void resetForTesting();

private:
    Facebook() = default;

    std::optional<std::string> _accessToken;
};

} // namespace brimble
