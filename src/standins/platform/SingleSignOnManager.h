// Stand-in of the single sign-on service, kept to the operations the start-up calls.
#pragma once

#include "brimsdk/anes/ISingleSignOn.h"

namespace brimble {

// There is no keychain shared with the maker's other apps here: single sign-on is not supported,
// and credentials handed to it are not kept anywhere (in particular never in clear on disk).
class SingleSignOnManager : public brim::ISingleSignOn {
public:
    SingleSignOnManager() = default;

    void setLoginCredentials(const std::string&) override { }
    void getLoginCredentials(std::function<void(const std::optional<std::string>&)> callback) override
    {
        if (callback)
            callback(std::nullopt);
    }
    void removeLoginCredentials() override { }
    bool isSupported() override { return false; }
};

} // namespace brimble
