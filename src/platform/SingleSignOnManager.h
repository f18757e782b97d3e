#pragma once

#include "brimsdk/anes/ISingleSignOn.h"

#include <memory>

namespace brimble {

class SingleSignOn;

// Single sign-on between the maker's games on one device: the platform library's credentials
// text in the shared keychain item "SSO". The credentials are written once per run (until they
// are removed), so a later login of the same run leaves the item as the first one wrote it.
// Where the extension is not supported nothing is stored or read, and a read never answers.
class SingleSignOnManager : public brim::ISingleSignOn {
public:
    static constexpr const char* SSO_KEY = "SSO";

    SingleSignOnManager();
    ~SingleSignOnManager() override;

    bool isSupported() override;
    void setLoginCredentials(const std::string& credentials) override;
    void getLoginCredentials(std::function<void(const std::optional<std::string>&)> callback) override;
    void removeLoginCredentials() override;

    // The keychain access group of this build: the team's identifier (the in-house team's in
    // in-house builds) followed by ".com.corvane".
    static std::string accessGroup();

private:
    bool _saved {false};
    std::unique_ptr<SingleSignOn> _ane;
};

} // namespace brimble
