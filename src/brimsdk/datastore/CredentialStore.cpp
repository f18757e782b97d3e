#include "brimsdk/datastore/CredentialStore.h"

#include "brimsdk/utils/BrimLogger.h"

#include "runtime/files/FileStream.h"
#include "runtime/values/ByteArray.h"

namespace brim {

CredentialStore& CredentialStore::instance()
{
    static CredentialStore store;
    return store;
}

rt::File CredentialStore::file()
{
    return rt::File::applicationStorageDirectory().resolvePath(FILE_NAME);
}

rt::Value CredentialStore::read()
{
    rt::File f = file();
    if (!f.exists())
        return rt::Value::newObject();
    try {
        auto stream = rt::FileStream::create();
        stream->open(f, "read");
        rt::Value value = stream->readObject();
        stream->close();
        if (value.isObject())
            return value;
        BrimLogger::warn("CredentialStore", "the credential file holds no object; it is taken as empty");
    } catch (const std::exception&) {
        BrimLogger::warn("CredentialStore", "the credential file cannot be read; it is taken as empty");
    }
    return rt::Value::newObject();
}

bool CredentialStore::write(const rt::Value& secrets)
{
    try {
        rt::ByteArray bytes;
        bytes.writeObject(secrets);
        rt::FileStream::writeFileAtomically(file(), bytes.bytes().data(), bytes.length(), FILE_MODE);
        return true;
    } catch (const std::exception&) {
        BrimLogger::error("CredentialStore", "the credential file cannot be written");
        return false;
    }
}

std::optional<std::string> CredentialStore::load(std::string_view name)
{
    rt::Value value = read().get(name);
    if (!value.isString() || value.asString().empty())
        return std::nullopt;
    return value.asString();
}

bool CredentialStore::store(std::string_view name, const std::string& secret)
{
    rt::Value secrets = read();
    rt::Value old = secrets.get(name);
    if (old.isString() && old.asString() == secret && file().mode() == FILE_MODE)
        return true;
    secrets.set(name, rt::Value(secret));
    return write(secrets);
}

void CredentialStore::remove(std::string_view name)
{
    rt::Value secrets = read();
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
    rt::File f = file();
    try {
        if (f.exists())
            f.deleteFile();
    } catch (const std::exception&) {
        BrimLogger::error("CredentialStore", "the credential file cannot be removed");
    }
}

std::optional<std::string> CredentialStore::signedInToken(const rt::Value& cachedUserRecord)
{
    if (auto token = instance().load(AUTH_TOKEN))
        return token;
    rt::Value old = cachedUserRecord.isReferenceType() ? cachedUserRecord.get("authToken") : rt::Value::null();
    if (old.isString() && !old.asString().empty())
        return old.asString();
    return std::nullopt;
}

} // namespace brim
