// Signs a returning player in on this device before the game starts, as an earlier sign-in would
// have left it: the platform's cached record of the player and its session token in the storage
// directory. scripts/play uses it for a player the local servers seeded.
//
//   brimble_returning_player STORAGE_DIR CACHE_DIR USER_ID AUTH_TOKEN USERNAME

#include "brimsdk/datastore/CredentialStore.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/services/AccountService.h"
#include "runtime/files/File.h"
#include "runtime/values/Value.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: brimble_returning_player STORAGE_DIR CACHE_DIR USER_ID AUTH_TOKEN USERNAME\n");
        return 2;
    }
    try {
        const std::string storage = argv[1];
        const std::string cache = argv[2];
        rt::File::setApplicationStorageDirectory(storage);
        rt::File::setCacheDirectory(cache);
        rt::Value me = rt::Value::object({{"id", std::string(argv[3])}, {"userId", std::string(argv[3])},
            {"username", std::string(argv[5])}, {"isAnonymous", false}});
        brim::StorageManager::instance().storeObject(brim::AccountService::ME_DATA_FILE, me);
        // The platform keeps its records in the cache folder on the iOS profiles and in the
        // storage folder elsewhere: the record goes to both, whichever profile the game runs.
        const std::string name(brim::AccountService::ME_DATA_FILE);
        for (const std::string& dir : {storage, cache}) {
            std::filesystem::path file = std::filesystem::path(dir) / name;
            if (!std::filesystem::exists(file))
                std::filesystem::copy_file(std::filesystem::path(storage == dir ? cache : storage) / name, file);
        }
        if (!brim::CredentialStore::instance().store(brim::CredentialStore::AUTH_TOKEN, argv[4])) {
            std::fprintf(stderr, "brimble_returning_player: the session token could not be stored\n");
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brimble_returning_player: %s\n", error.what());
        return 1;
    }
    return 0;
}
