#pragma once

#include <functional>
#include <optional>
#include <string>

namespace brim {

// Credentials shared between the maker's apps on one device.
class ISingleSignOn {
public:
    virtual ~ISingleSignOn() = default;

    virtual void setLoginCredentials(const std::string& credentials) = 0;
    // Calls back once with the stored text, or with null or an empty text when there is none.
    virtual void getLoginCredentials(std::function<void(const std::optional<std::string>&)> callback) = 0;
    virtual void removeLoginCredentials() = 0;
    // Whether the shared store exists on this device.
    virtual bool isSupported() = 0;
};

} // namespace brim
