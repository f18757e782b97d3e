/*
 * Maps keys to plain files in a single directory and writes texts byte for byte, without the AMF
 * wrapping of the real store. Byte arrays and objects are not kept: storing them does nothing and
 * loading them gives null.
 */
#pragma once

#include "brimsdk/anes/IStorageManager.h"
#include "runtime/files/File.h"
#include "runtime/values/ByteArray.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace brim::testing {

// Keyed files in one directory, texts stored as they are: enough storage for the model database's
// files in tests.
class TextFileStorage : public IStorageManager {
public:
    // The directory must exist already; nothing here creates it, and a text stored into a missing
    // one is lost without an error.
    explicit TextFileStorage(std::filesystem::path dir)
        : _dir(std::move(dir))
    {
    }
    void storeBytes(std::string_view, const std::shared_ptr<rt::ByteArray>&) override { }
    void storeText(std::string_view key, const std::optional<std::string>& data) override
    {
        // Overwrites in place. An absent text leaves an empty file, so it reads back as "" and not
        // as nullopt.
        std::ofstream out(_dir / std::string(key), std::ios::binary | std::ios::trunc);
        out << data.value_or("");
    }
    void storeObject(std::string_view, const rt::Value&) override { }
    std::shared_ptr<rt::ByteArray> loadBytes(std::string_view) override { return nullptr; }
    std::optional<std::string> loadText(std::string_view key) override
    {
        std::ifstream in(_dir / std::string(key), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    rt::Value loadObject(std::string_view) override { return rt::Value::null(); }
    // A missing file is no error here, but other file system failures throw.
    void remove(std::string_view key) override { std::filesystem::remove(_dir / std::string(key)); }
    void removeFile(std::string_view path) override
    {
        // Takes a whole path, not a key under _dir; the error code keeps failures from throwing.
        std::error_code ec;
        std::filesystem::remove(std::string(path), ec);
    }
    bool exists(std::string_view key) override { return std::filesystem::exists(_dir / std::string(key)); }
    rt::File resolvePath(std::string_view key) override { return rt::File((_dir / std::string(key)).string()); }

private:
    std::filesystem::path _dir;
};

} // namespace brim::testing
