#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A path on the local file system, as the original runtime's File: it may name something that
// does not exist yet. Relative paths are resolved against another File with resolvePath.
class File {
public:
    File() = default;
    // A native path or a "file:" URL; throws rt::ArgumentError for any other URL or an
    // ill-formed file URL.
    explicit File(std::string_view pathOrURL);

    // The application's own files (read by the game), its private storage and its cache. Set
    // once at start-up from the program's settings; each defaults to the program's directory,
    // $XDG_DATA_HOME/brimble and $XDG_CACHE_HOME/brimble. The storage and cache directories are
    // created when first asked for.
    static File applicationDirectory();
    static File applicationStorageDirectory();
    static File cacheDirectory();
    static void setApplicationDirectory(std::string path);
    static void setApplicationStorageDirectory(std::string path);
    static void setCacheDirectory(std::string path);
    // Creates a private directory: every missing component with mode 0700 (owner only), since
    // the storage and cache hold the player's credentials. An existing one is left as it is.
    // Whether the path is a directory afterwards.
    static bool createPrivateDirectory(const std::string& path);

    // This path joined with `path` (an absolute path replaces it), "." and ".." folded.
    File resolvePath(std::string_view path) const;
    File parent() const;

    bool exists() const;
    bool isDirectory() const;
    // An existing regular file (a link to one counts): what stored files must be. A folder, a
    // FIFO, a socket or a device in a stored file's place is unreadable, never opened.
    bool isRegularFile() const;
    // Size in bytes of an existing regular file, 0 otherwise.
    std::uint64_t size() const;
    // The permission bits (0600, 0644, ...) of an existing file or directory; none otherwise.
    std::optional<std::uint32_t> mode() const;
    // Sets the permission bits of an existing file or directory; false when that fails.
    bool setMode(std::uint32_t mode) const;
    std::string name() const;
    std::string extension() const;
    const std::string& nativePath() const { return _path; }
    // "file://" and the percent-encoded absolute path.
    std::string url() const;

    // Throws rt::IOError when there is no such file, it is a directory or it cannot be removed.
    void deleteFile() const;
    // Renames whatever stands at this path (a damaged file, a folder) to the first free
    // "NAME.unreadable-N" beside it, so that it is kept for a look and its place is free; the
    // new path, or nothing when there was nothing to move or the rename failed.
    std::optional<File> setAside() const;
    // Creates the directory and its missing parents; nothing when it exists already. Throws
    // rt::IOError when a file stands in the way or creation fails.
    void createDirectory() const;
    // The entries of a directory, sorted by name; throws rt::IOError for anything else.
    std::vector<File> getDirectoryListing() const;

private:
    std::string _path;
};

} // namespace rt
