// Stand-in for the social-network extension, kept to the operations the start-up calls.
#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

// The social-network SDK's session: its current access token, null while nobody is signed in
// to the social network (always, until a sign-in flow or a test sets one).
class Facebook {
public:
    static Facebook& getInstance();

    const std::optional<std::string>& accessToken() const { return _accessToken; }
    void setAccessToken(std::optional<std::string> token) { _accessToken = std::move(token); }

    // A graph request of the social network. No graph service stands behind this desktop build:
    // the callback gets, on a later loop turn, the next reply a test scripted, else an error
    // reply without "data".
    using GraphCallback = std::function<void(const rt::Value& response)>;
    void requestWithGraphPath(const std::string& graphPath, const rt::Value& parameters = rt::Value::null(),
        const std::string& httpMethod = "GET", GraphCallback callback = nullptr);
    std::vector<rt::Value> scriptedGraphReplies;
    // Every graph path asked for, oldest first.
    std::vector<std::string> graphRequests;

    static void resetForTesting();

private:
    Facebook() = default;

    std::optional<std::string> _accessToken;
};

} // namespace brimble
