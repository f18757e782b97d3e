/*
 * Gives a test its own storage and cache folders for as long as the object lives. The directories
 * it sets are process-wide, so two objects must not be alive at once.
 */
#pragma once

#include "brimsdk/datastore/StorageManager.h"

#include "runtime/files/File.h"
#include "runtime/loop/Capabilities.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace brim::testing {

// Points the application's storage and cache directories at two fresh temporary folders and starts
// the storage from a clean singleton; removes both afterwards.
class StorageTestDirectory {
public:
    StorageTestDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimsdk-storage-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable,
        // null-terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        root = ::mkdtemp(name.data());
        std::filesystem::create_directories(root / "storage");
        std::filesystem::create_directories(root / "cache");
        rt::File::setApplicationStorageDirectory((root / "storage").string());
        rt::File::setCacheDirectory((root / "cache").string());
        StorageManager::resetForTesting();
    }
    ~StorageTestDirectory()
    {
        // Reset before the folders go, so the singleton does not outlast its files.
        StorageManager::resetForTesting();
        rt::Capabilities::resetForTesting();
        std::error_code ec;
        // The error_code overload does not throw filesystem_error, which would end the program if
        // it left a destructor.
        std::filesystem::remove_all(root, ec);
    }
    // A copy's destructor would delete the folders the other object still uses.
    StorageTestDirectory(const StorageTestDirectory&) = delete;
    StorageTestDirectory& operator=(const StorageTestDirectory&) = delete;

    std::filesystem::path storage() const { return root / "storage"; }
    std::filesystem::path cache() const { return root / "cache"; }

    // A file that cannot be opened reads as empty.
    static std::vector<unsigned char> read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the whole content; the parent folder must exist already.
    static void write(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path root;
};

} // namespace brim::testing
