/*
 * Keeps named secrets in one file by reading the whole object, changing it in memory and writing
 * it back. Nothing is cached between calls, so every load and store goes through read(), which
 * also repairs the file's mode and sets a damaged file aside. Changes end in write(), or in
 * purge() once no secret is left. The signed-in functions build on the same steps to keep a token
 * and its user id together.
 */
#include "brimsdk/datastore/CredentialStore.h"

#include "brimsdk/utils/BrimLogger.h"

#include "runtime/files/FileStream.h"
#include "runtime/values/ByteArray.h"

namespace brim {

CredentialStore& CredentialStore::instance()
{
    // Made on first use. It holds only the file name, and the path is resolved on each call, so it
    // follows a change of the storage directory.
    static CredentialStore store;
    return store;
}

CredentialStore::CredentialStore(std::string fileName)
    : _fileName(std::move(fileName))
{
}

rt::File CredentialStore::file()
{
    return rt::File::applicationStorageDirectory().resolvePath(FILE_NAME);
}

rt::File CredentialStore::storeFile() const
{
    return rt::File::applicationStorageDirectory().resolvePath(_fileName);
}

// Returns an object in every case, empty when the file is missing or damaged, so callers can use
// get, set and asObject without a check.
rt::Value CredentialStore::read()
{
    rt::File f = storeFile();
    if (!f.exists())
        return rt::Value::newObject();
    // A file others may read (copied in by hand, or left by an older build) is made the owner's
    // alone again before its secrets are used.
    if (auto mode = f.mode(); mode && (*mode & 077) != 0) {
        // Reached for a mode such as 0640, since 0640 & 077 leaves 040, whereas 0600 leaves 0. A
        // file whose mode cannot be told is passed over.
        BrimLogger::warn(
            "CredentialStore", "the credential file was readable by others; it is the owner's alone again");
        if (!f.setMode(FILE_MODE))
            BrimLogger::error("CredentialStore", "the credential file's permissions cannot be set");
    }
    // Content that decodes to something other than an object and a failed read both end in the
    // same handling below; only this text differs.
    std::string why;
    try {
        auto stream = rt::FileStream::create();
        stream->open(f, "read");
        rt::Value value = stream->readObject();
        stream->close();
        if (value.isObject())
            return value;
        why = "holds no object";
    } catch (const std::exception&) {
        why = "cannot be read";
    }
    // Set aside, so that what it held can still be looked at and the next write starts afresh;
    // the signed-in user's token is then taken back from the keychain where it holds the session.
    if (auto aside = f.setAside())
        BrimLogger::error(
            "CredentialStore", "the credential file " + f.name() + " " + why + ": set aside as " + aside->name());
    else
        BrimLogger::error(
            "CredentialStore", "the credential file " + f.name() + " " + why + " and could not be set aside");
    return rt::Value::newObject();
}

bool CredentialStore::write(const rt::Value& secrets)
{
    try {
        // The object is encoded in memory first, so a failure there leaves the existing file
        // untouched.
        rt::ByteArray bytes;
        bytes.writeObject(secrets);
        rt::FileStream::writeFileAtomically(storeFile(), bytes.bytes().data(), bytes.length(), FILE_MODE);
        return true;
    } catch (const std::exception&) {
        BrimLogger::error("CredentialStore", "the credential file cannot be written");
        return false;
    }
}

std::optional<std::string> CredentialStore::load(std::string_view name)
{
    rt::Value value = read().get(name);
    // An empty text counts as no secret, just like a missing name or a value of another type.
    if (!value.isString() || value.asString().empty())
        return std::nullopt;
    return value.asString();
}

bool CredentialStore::store(std::string_view name, const std::string& secret)
{
    rt::Value secrets = read();
    rt::Value old = secrets.get(name);
    // Skips the write only if the mode is exactly 0600. A file at 0400 passes the check in read(),
    // since no other user has a bit set, but is still rewritten here.
    if (old.isString() && old.asString() == secret && storeFile().mode() == FILE_MODE)
        return true;
    secrets.set(name, rt::Value(secret));
    return write(secrets);
}

void CredentialStore::remove(std::string_view name)
{
    rt::Value secrets = read();
    // An unknown name ends here, so it causes no write and creates no file.
    if (!secrets.hasOwn(name))
        return;
    secrets.asObject()->remove(name);
    if (secrets.asObject()->empty())
        purge();
    else
        write(secrets);
}

void CredentialStore::purge()
{
    rt::File f = storeFile();
    try {
        if (f.exists())
            f.deleteFile();
    } catch (const std::exception&) {
        BrimLogger::error("CredentialStore", "the credential file cannot be removed");
    }
}

bool CredentialStore::storeSignedIn(const std::string& userId, const std::string& token)
{
    rt::Value secrets = read();
    auto holds = [&](std::string_view name, const std::string& value) {
        rt::Value old = secrets.get(name);
        return old.isString() && old.asString() == value;
    };
    // Both values must match. The same token under a different user id is written again, or the
    // token would stay tied to the earlier user.
    if (holds(AUTH_TOKEN, token) && holds(AUTH_TOKEN_USER, userId) && storeFile().mode() == FILE_MODE)
        return true;
    secrets.set(AUTH_TOKEN, rt::Value(token));
    secrets.set(AUTH_TOKEN_USER, rt::Value(userId));
    return write(secrets);
}

void CredentialStore::removeSignedIn()
{
    rt::Value secrets = read();
    // Either name alone is reason enough to go on, so a leftover id without its token is cleared
    // too. Other secrets in the file are kept.
    if (!secrets.hasOwn(AUTH_TOKEN) && !secrets.hasOwn(AUTH_TOKEN_USER))
        return;
    for (std::string_view name : {AUTH_TOKEN, AUTH_TOKEN_USER}) {
        if (secrets.hasOwn(name))
            secrets.asObject()->remove(name);
    }
    if (secrets.asObject()->empty())
        purge();
    else
        write(secrets);
}

std::optional<std::string> CredentialStore::signedInTokenUser()
{
    // An id without a token counts as no user. That state can arise because remove() takes out a
    // single name and leaves the id behind.
    if (!instance().load(AUTH_TOKEN))
        return std::nullopt;
    return instance().load(AUTH_TOKEN_USER);
}

std::optional<std::string> CredentialStore::signedInToken(const rt::Value& cachedUserRecord)
{
    if (auto token = instance().load(AUTH_TOKEN))
        return token;
    // Only a record that can have members is asked for one, so a null record simply gives no
    // token.
    rt::Value old = cachedUserRecord.isReferenceType() ? cachedUserRecord.get("authToken") : rt::Value::null();
    if (old.isString() && !old.asString().empty())
        return old.asString();
    return std::nullopt;
}

} // namespace brim
