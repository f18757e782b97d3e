#pragma once

#include "brimsdk/anes/IStorageManager.h"
#include "runtime/files/File.h"
#include "runtime/values/Value.h"

#include <map>
#include <string>

namespace brimble::testing {

// A device store that keeps objects in memory, for tests: what was stored, and how often objects
// were read and written.
class MemoryStorage : public brim::IStorageManager {
public:
    std::map<std::string, rt::Value, std::less<>> objects;
    int reads {0};
    int writes {0};

    void storeBytes(std::string_view, const std::shared_ptr<rt::ByteArray>&) override { }
    // Texts are kept as text values beside the objects, as the device's store keeps them; they
    // count as neither reads nor writes.
    void storeText(std::string_view key, const std::optional<std::string>& data) override
    {
        objects[std::string(key)] = data ? rt::Value(*data) : rt::Value::null();
    }
    void storeObject(std::string_view key, const rt::Value& data) override
    {
        ++writes;
        objects[std::string(key)] = data;
    }
    std::shared_ptr<rt::ByteArray> loadBytes(std::string_view) override { return nullptr; }
    std::optional<std::string> loadText(std::string_view key) override
    {
        auto found = objects.find(key);
        if (found == objects.end() || !found->second.isString())
            return std::nullopt;
        return found->second.asString();
    }
    rt::Value loadObject(std::string_view key) override
    {
        ++reads;
        auto found = objects.find(key);
        return found == objects.end() ? rt::Value::null() : found->second;
    }
    void remove(std::string_view key) override { objects.erase(std::string(key)); }
    void removeFile(std::string_view) override { }
    bool exists(std::string_view key) override { return objects.count(std::string(key)) > 0; }
    rt::File resolvePath(std::string_view key) override { return rt::File(std::string(key)); }
};

} // namespace brimble::testing
