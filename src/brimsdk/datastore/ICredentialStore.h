#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brim {

// Named secrets of the signed-in player (the platform session token, a password hash, ...), kept
// apart from every other local file so that only this store ever holds them.
class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;

    // None when the secret is not there or the store cannot be read.
    virtual std::optional<std::string> load(std::string_view name) = 0;
    // Replaces the secret; false when it could not be written (the previous value stays).
    virtual bool store(std::string_view name, const std::string& secret) = 0;
    virtual void remove(std::string_view name) = 0;
    // Forgets every secret.
    virtual void purge() = 0;
};

} // namespace brim
