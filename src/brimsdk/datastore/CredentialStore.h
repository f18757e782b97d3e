#pragma once

#include "brimsdk/datastore/ICredentialStore.h"

#include "runtime/files/File.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <string>

#include <string_view>

namespace brim {

// The desktop form of the credential store: one file in the application's private storage
// directory (on every device profile, the iOS ones included, whose library storage is the cache),
// readable by its owner only and replaced whole, holding one AMF 3 object of name to text. It
// needs nothing of the platform library's configuration, so the start-up requests can read it.
// A damaged file holds nothing; what is wrong is logged, never what it holds.
class CredentialStore : public ICredentialStore {
public:
    static constexpr std::string_view FILE_NAME = "brimCredentials.amf";
    // The platform session token of the signed-in player.
    static constexpr std::string_view AUTH_TOKEN = "authToken";
    // The id of the user that token was issued to: a cached user record of anybody else does not
    // go with it.
    static constexpr std::string_view AUTH_TOKEN_USER = "authTokenUserId";
    static constexpr std::uint32_t FILE_MODE = 0600;

    // The store of the current storage directory.
    static CredentialStore& instance();
    // A store of its own file in the storage directory (a name other than FILE_NAME keeps other
    // secrets apart from the platform's).
    explicit CredentialStore(std::string fileName = std::string(FILE_NAME));

    std::optional<std::string> load(std::string_view name) override;
    bool store(std::string_view name, const std::string& secret) override;
    void remove(std::string_view name) override;
    void purge() override;

    // The platform's file, whether it exists or not.
    static rt::File file();
    // This store's file, whether it exists or not.
    rt::File storeFile() const;

    // The signed-in player's session token: the stored one, else the "authToken" member of a
    // cached user record written by an older build (read until the next save moves it here).
    static std::optional<std::string> signedInToken(const rt::Value& cachedUserRecord);
    // The user the stored token was issued to, when the store knows it (an older build's kept no
    // id; a token still in an older build's record is that record's own).
    static std::optional<std::string> signedInTokenUser();
    // The signed-in user's token with the user's id, in one write; false when it could not be written.
    bool storeSignedIn(const std::string& userId, const std::string& token);
    // Forgets the token and its user.
    void removeSignedIn();

private:
    std::string _fileName;
    rt::Value read();
    bool write(const rt::Value& secrets);
};

} // namespace brim
