#include "brimsdk/datastore/StorageManager.h"

#include "brimsdk/utils/BrimLogger.h"
#include "brimsdk/utils/BrimTools.h"

#include "runtime/files/FileStream.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

namespace brim {

namespace {

std::unique_ptr<StorageManager>& singleton()
{
    // Not on the reset list: a test's storage folders own it (they drop it as they come and go),
    // and its fixtures hold the instance across their own reset.
    static std::unique_ptr<StorageManager> s;
    return s;
}

std::string quoted(std::string_view key)
{
    std::string out("\"");
    out += key;
    out += '"';
    return out;
}

} // namespace

brimble::Signal<std::string>& StorageManager::diskFull()
{
    static brimble::Signal<std::string> signal;
    return signal;
}

StorageManager& StorageManager::instance()
{
    if (!singleton())
        singleton() = std::make_unique<StorageManager>();
    return *singleton();
}

StorageManager::StorageManager()
{
    if (singleton())
        throw rt::Error("StorageManager should only be accessed via Brim.storage");
    _cacheDirectory = BrimTools::isiOS() ? rt::File::cacheDirectory() : rt::File::applicationStorageDirectory();
}

void StorageManager::resetForTesting()
{
    singleton().reset();
}

rt::File StorageManager::resolvePath(std::string_view key)
{
    return _cacheDirectory.resolvePath(key);
}

bool StorageManager::exists(std::string_view key)
{
    return resolvePath(key).exists();
}

void StorageManager::remove(std::string_view key)
{
    rt::File file = resolvePath(key);
    if (file.exists())
        file.deleteFile();
}

void StorageManager::removeFile(std::string_view path)
{
    try {
        rt::File file(path);
        if (file.exists())
            file.deleteFile();
    } catch (const std::exception&) {
        // A path that names nothing deletable is as good as gone.
    }
}

void StorageManager::_store(std::string_view key, const rt::Value& data)
{
    rt::File file = resolvePath(key);
    try {
        rt::ByteArray bytes;
        bytes.writeObject(data);
        rt::FileStream::writeFileAtomically(file, bytes.bytes().data(), bytes.length());
    } catch (const rt::IOError& e) {
        // What stands in the way is named: a full disk, a folder where the file goes, or access.
        std::string why;
        const bool full = e.errorID() == rt::FileStream::INSUFFICIENT_SPACE_ID;
        if (full)
            why = "Not enough space to store local file for key " + quoted(key);
        else if (file.isDirectory())
            why = "Cannot store local file for key " + quoted(key) + ": a folder stands in its place ("
                + file.nativePath() + ")";
        else
            why = "Cannot store local file for key " + quoted(key) + " (" + e.what() + ")";
        BrimLogger::error("Failed to store local data", why);
        if (full)
            diskFull().dispatch(std::string(key));
    } catch (const std::exception& e) {
        BrimLogger::error(
            "Failed to store local data", "Cannot store local file for key " + quoted(key) + " (" + e.what() + ")");
    }
}

rt::Value StorageManager::_load(std::string_view key)
{
    rt::File file = resolvePath(key);
    if (!file.exists())
        return rt::Value::null();
    if (!file.isRegularFile()) {
        // A folder or a FIFO in the file's place holds no value; it is never opened.
        BrimLogger::error("Failed to load local data",
            "Cannot read local file for key " + quoted(key) + ": it is not a regular file (" + file.nativePath() + ")");
        return rt::Value::null();
    }
    try {
        auto stream = rt::FileStream::create();
        stream->open(file, "read");
        rt::Value value = stream->readObject();
        stream->close();
        return value;
    } catch (const std::exception&) {
        BrimLogger::error(
            "Failed to load local data", "Cannot parse local file for key " + quoted(key) + " (file corrupted).");
        return rt::Value::null();
    }
}

void StorageManager::storeBytes(std::string_view key, const std::shared_ptr<rt::ByteArray>& data)
{
    _store(key, data ? rt::Value(data) : rt::Value::null());
}

void StorageManager::storeObject(std::string_view key, const rt::Value& data)
{
    _store(key, data);
}

void StorageManager::storeText(std::string_view key, const std::optional<std::string>& data)
{
    _store(key, data ? rt::Value(*data) : rt::Value::null());
}

std::shared_ptr<rt::ByteArray> StorageManager::loadBytes(std::string_view key)
{
    rt::Value value = _load(key);
    return value.isByteArray() ? value.asByteArray() : nullptr;
}

rt::Value StorageManager::loadObject(std::string_view key)
{
    rt::Value value = _load(key);
    // An undefined value reads back as what the original gave for it: null.
    return value.isUndefined() ? rt::Value::null() : value;
}

std::optional<std::string> StorageManager::loadText(std::string_view key)
{
    rt::Value value = _load(key);
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

} // namespace brim
