#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class ByteArray;
class File;
} // namespace rt

namespace brim {

// Small values kept in local files, one value per file, each file named by a key (a path relative
// to the storage directory).
class IStorageManager {
public:
    virtual ~IStorageManager() = default;

    // A null text, object or byte array is stored as a null value.
    virtual void storeBytes(std::string_view key, const std::shared_ptr<rt::ByteArray>& data) = 0;
    virtual void storeText(std::string_view key, const std::optional<std::string>& data) = 0;
    virtual void storeObject(std::string_view key, const rt::Value& data) = 0;
    // Null (nullopt) when there is no value, when it cannot be read, or when it is of another kind.
    virtual std::shared_ptr<rt::ByteArray> loadBytes(std::string_view key) = 0;
    virtual std::optional<std::string> loadText(std::string_view key) = 0;
    // Null when there is no value or it cannot be read.
    virtual rt::Value loadObject(std::string_view key) = 0;
    // Deletes the key's file if it exists; file-system errors reach the caller.
    virtual void remove(std::string_view key) = 0;
    // Deletes the file at a full path or file URL if it exists; errors are ignored.
    virtual void removeFile(std::string_view path) = 0;
    virtual bool exists(std::string_view key) = 0;
    // The key's file, existing or not.
    virtual rt::File resolvePath(std::string_view key) = 0;
};

} // namespace brim
