#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

// Every test program keeps its files in folders of its own. Without them a test that never names
// a folder reads and writes the player's own data folders: it sees the sign-in another program
// left there, and two programs run side by side overwrite each other's files.
class OwnDataFolders : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data()))
            return;
        _root = name.data();
        ::setenv("XDG_DATA_HOME", (_root / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (_root / "cache").c_str(), 1);
    }
    void TearDown() override
    {
        if (_root.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

private:
    std::filesystem::path _root;
};

[[maybe_unused]] ::testing::Environment* const ownDataFolders = ::testing::AddGlobalTestEnvironment(new OwnDataFolders);

} // namespace
