#pragma once

#include "brimsdk/anes/IStorageManager.h"

#include "async/Signal.h"
#include "runtime/files/File.h"

#include <memory>
#include <string>

namespace brim {

// The library's keyed local files: each key names a file in the storage directory (the cache
// directory on iOS, the application's private storage elsewhere) holding exactly one AMF 3 value,
// texts and byte arrays included. Nothing is cached; every call goes to the file system.
//
// A store writes a temporary file beside the key's file and renames it over it, so a store that
// fails keeps the previous value. Failures to store or load are logged, never thrown.
class StorageManager : public IStorageManager {
public:
    // The singleton, built on first use.
    static StorageManager& instance();
    // Chooses the directory. Throws rt::Error when the singleton exists already.
    StorageManager();

    bool exists(std::string_view key) override;
    rt::File resolvePath(std::string_view key) override;
    void remove(std::string_view key) override;
    void removeFile(std::string_view path) override;
    std::shared_ptr<rt::ByteArray> loadBytes(std::string_view key) override;
    rt::Value loadObject(std::string_view key) override;
    std::optional<std::string> loadText(std::string_view key) override;
    void storeBytes(std::string_view key, const std::shared_ptr<rt::ByteArray>& data) override;
    void storeObject(std::string_view key, const rt::Value& data) override;
    void storeText(std::string_view key, const std::optional<std::string>& data) override;

    // Dispatched with the key of a file (or of the model database) that could not be written for
    // want of room on the disk, so that the player can be told; the failure is logged already.
    static brimble::Signal<std::string>& diskFull();

    // Drops the singleton, so the next use chooses the directory again.
    static void resetForTesting();

private:
    void _store(std::string_view key, const rt::Value& data);
    rt::Value _load(std::string_view key);

    rt::File _cacheDirectory;
};

} // namespace brim
