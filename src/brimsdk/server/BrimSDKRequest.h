#pragma once

#include "brimsdk/server/BrimServerRequest.h"

namespace brim {

// A call to the platform library's own server: its base URL follows the environment
// (BrimSdkConfig::SERVER_URL, a setting), and the token is always the signed-in user's.
class BrimSDKRequest final : public BrimServerRequest {
public:
    using BrimServerRequest::BrimServerRequest;

    static std::shared_ptr<BrimURLRequest> call(
        std::string url, rt::Value data = rt::Value::null(), std::string method = "POST", int timeout = 0);

    // A call sent at once rather than once the library is configured: the sign-in with the held
    // token that rebuilds a damaged cached user, which the configuration itself waits on.
    static std::shared_ptr<BrimURLRequest> callWhileConfiguring(
        std::string url, rt::Value data = rt::Value::null(), std::string method = "POST", int timeout = 0);

    // A call whose reply nobody reads but whose delivery matters (tracking batches): a logout's
    // purge leaves it running, so that what it carries is not sent twice.
    static std::shared_ptr<BrimURLRequest> callExemptFromPurge(
        std::string url, rt::Value data = rt::Value::null(), std::string method = "POST", int timeout = 0);

    // Every pending request of this class and of BrimServerRequest fails with "REQUEST_PURGED" and
    // its transfer is closed; a purged request that was not yet sent is never sent.
    static void purgeCalls();

    // The platform server's base URL for the environment (preInitEnvironment while unconfigured).
    static std::string _sdkUrl();
    static std::optional<std::string> preInitEnvironment;
};

} // namespace brim
