/*
 * Turns native paths and local file URLs into one normal form and runs file system operations on
 * it. The constructor parses and normalises, so the other methods start from a folded path without
 * trailing slashes, and an empty path stands for no file. Queries turn system errors into false,
 * zero or nothing, whereas deleting, creating a directory and listing throw IOError. The
 * application, storage and cache directories are process-wide state behind one mutex, worked out
 * on first use unless a setter ran before.
 */
#include "runtime/files/File.h"

#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace rt {

namespace {

// An unset optional means not worked out yet. A directory set to an empty string still counts as
// set, so it suppresses the default.
struct Directories {
    std::mutex mutex;
    std::optional<std::string> application;
    std::optional<std::string> storage;
    std::optional<std::string> cache;
};

// Built on the first call, which C++ makes thread-safe, so static initialisers in other units can
// use it too.
Directories& directories()
{
    static Directories d;
    return d;
}

// With the variable set to /data the result is /data plus the program's folder. Unset, with
// HOME=/home/u and fallback ".cache", it lies under /home/u/.cache. Without HOME the system's
// temporary directory takes its place.
std::string xdg(const char* variable, const char* fallbackUnderHome)
{
    const char* v = std::getenv(variable);
    // A relative value is ignored like an unset one, since its meaning would change with the
    // working directory.
    if (v && *v && fs::path(v).is_absolute())
        return (fs::path(v) / "brimble").string();
    const char* home = std::getenv("HOME");
    fs::path base = home && *home ? fs::path(home) : fs::temp_directory_path();
    return (base / fallbackUnderHome / "brimble").string();
}

std::string programDirectory()
{
    std::error_code ec;
    // On Linux this link names the running executable, however it was started. If it cannot be
    // read, the current directory is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

// Folds "." and ".." by text alone, without looking at links on disk. "/a/b/../c/" becomes "/a/c",
// and the size check keeps "/" from becoming empty.
std::string normalised(const fs::path& p)
{
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Returns the File even when the directory could not be made; isDirectory() on the result tells.
File ensured(const std::string& path)
{
    File::createPrivateDirectory(path);
    return File(path);
}

} // namespace

File::File(std::string_view pathOrURL)
{
    std::string_view s = pathOrURL;
    if (s.substr(0, 5) == "file:") {
        s.remove_prefix(5);
        if (s.substr(0, 2) == "//") {
            s.remove_prefix(2);
            // Only local files: the authority must be empty or "localhost".
            auto slash = s.find('/');
            std::string_view host = s.substr(0, slash);
            if (!host.empty() && host != "localhost")
                throw ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
            s = slash == std::string_view::npos ? std::string_view("/") : s.substr(slash);
        }
        // Decoding comes before normalising, so an encoded "%2E%2E" is folded like a plain "..".
        std::string decoded;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%') {
                // Both digits must lie inside the string: "%4" at the end gives -1 and is
                // rejected, while "%41" gives 4 * 16 + 1 = 65, the letter A.
                int hi = i + 2 < s.size() ? hexDigitValue(s[i + 1]) : -1;
                int lo = i + 2 < s.size() ? hexDigitValue(s[i + 2]) : -1;
                if (hi < 0 || lo < 0)
                    throw ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
                char c = static_cast<char>(hi * 16 + lo);
                // A zero byte would cut the path short in the C calls that receive it later.
                if (c == '\0')
                    throw ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
                decoded += c;
                i += 2;
            } else {
                decoded += s[i];
            }
        }
        // A URL has no base to resolve against, so "file:a" is refused.
        if (decoded.empty() || decoded[0] != '/')
            throw ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
        _path = normalised(decoded);
        return;
    }
    auto colon = s.find(':');
    auto slash = s.find('/');
    if (colon != std::string_view::npos && colon > 1 && (slash == std::string_view::npos || colon < slash)
        && s.substr(colon, 3) == "://")
        throw ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
    if (s.find('\0') != std::string_view::npos)
        throw ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
    _path = s.empty() ? std::string() : normalised(fs::path(s));
}

// Walks up from the target to the nearest existing ancestor, then creates downwards, so each mkdir
// finds its parent in place.
bool File::createPrivateDirectory(const std::string& path)
{
    std::error_code ec;
    if (path.empty())
        return false;
    fs::path target = fs::absolute(fs::path(path), ec).lexically_normal();
    if (ec)
        return false;
    // The missing components, outermost first.
    std::vector<fs::path> missing;
    for (fs::path p = target; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        // The root is its own parent; without this stop the walk would never end if even the root
        // could not be examined.
        if (p == p.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the component since the walk.
        // The final directory check still catches a file standing there.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return fs::is_directory(target, ec);
}

File File::applicationDirectory()
{
    auto& d = directories();
    std::lock_guard lock(d.mutex);
    if (!d.application)
        d.application = programDirectory();
    return File(*d.application);
}

File File::applicationStorageDirectory()
{
    auto& d = directories();
    std::lock_guard lock(d.mutex);
    if (!d.storage)
        d.storage = xdg("XDG_DATA_HOME", ".local/share");
    return ensured(*d.storage);
}

File File::cacheDirectory()
{
    auto& d = directories();
    std::lock_guard lock(d.mutex);
    if (!d.cache)
        d.cache = xdg("XDG_CACHE_HOME", ".cache");
    return ensured(*d.cache);
}

// Takes effect for later calls only; File objects already handed out keep their path.
void File::setApplicationDirectory(std::string path)
{
    auto& d = directories();
    std::lock_guard lock(d.mutex);
    d.application = std::move(path);
}

void File::setApplicationStorageDirectory(std::string path)
{
    auto& d = directories();
    std::lock_guard lock(d.mutex);
    d.storage = std::move(path);
}

void File::setCacheDirectory(std::string path)
{
    auto& d = directories();
    std::lock_guard lock(d.mutex);
    d.cache = std::move(path);
}

File File::resolvePath(std::string_view path) const
{
    if (path.find('\0') != std::string_view::npos)
        throw ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
    fs::path p(path);
    // With "/a/b" as this path, "../c" gives "/a/c". An empty path offers no base, so a relative
    // argument stays relative.
    if (p.is_absolute() || _path.empty())
        return File(normalised(p));
    return File(normalised(fs::path(_path) / p));
}

File File::parent() const
{
    fs::path p(_path);
    // The root and a bare name such as "a" have no parent to offer, so both give the empty File.
    if (!p.has_parent_path() || p.parent_path() == p)
        return File();
    return File(p.parent_path().string());
}

// Follows links, so a link whose target is gone does not exist here, though deleteFile() can still
// remove it.
bool File::exists() const
{
    std::error_code ec;
    return !_path.empty() && fs::exists(_path, ec);
}

bool File::isDirectory() const
{
    std::error_code ec;
    return !_path.empty() && fs::is_directory(_path, ec);
}

bool File::isRegularFile() const
{
    std::error_code ec;
    return !_path.empty() && fs::is_regular_file(_path, ec);
}

std::optional<std::uint32_t> File::mode() const
{
    struct stat st { };
    if (_path.empty() || ::stat(_path.c_str(), &st) != 0)
        return std::nullopt;
    // The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID
    // and sticky.
    return static_cast<std::uint32_t>(st.st_mode & 07777);
}

bool File::setMode(std::uint32_t mode) const
{
    return !_path.empty() && ::chmod(_path.c_str(), static_cast<mode_t>(mode & 07777)) == 0;
}

std::uint64_t File::size() const
{
    std::error_code ec;
    if (_path.empty() || !fs::is_regular_file(_path, ec))
        return 0;
    auto n = fs::file_size(_path, ec);
    return ec ? 0 : n;
}

std::string File::name() const
{
    return fs::path(_path).filename().string();
}

// Without the dot: "a.tar.gz" gives "gz". A leading dot starts no extension, so ".profile" gives
// an empty string.
std::string File::extension() const
{
    std::string e = fs::path(_path).extension().string();
    return e.empty() ? e : e.substr(1);
}

std::string File::url() const
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    // Works byte by byte, unsigned so that the shift below stays within 0 to 15. A space (0x20)
    // becomes "%20", and a two-byte UTF-8 letter becomes two escapes, which the constructor joins
    // again.
    for (unsigned char c : _path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-'
            || c == '_' || c == '.' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void File::deleteFile() const
{
    std::error_code ec;
    // Looks at the link itself, not its target: a dangling link can be deleted, and a link to a
    // directory is removed without touching the directory.
    if (_path.empty() || !fs::exists(fs::symlink_status(_path, ec)))
        throw IOError("Error #3003: File or directory does not exist.", 3003);
    if (fs::is_directory(fs::symlink_status(_path, ec)))
        throw IOError("Error #3008: Cannot delete a directory with deleteFile.", 3008);
    if (!fs::remove(_path, ec) || ec)
        throw IOError("Error #3001: File or directory access denied.", 3001);
}

std::optional<File> File::setAside() const
{
    std::error_code ec;
    if (_path.empty() || !fs::exists(fs::symlink_status(_path, ec)))
        return std::nullopt;
    for (int n = 1; n < 1000; ++n) {
        std::string aside = _path + ".unreadable-" + std::to_string(n);
        // Links count as taken even when dangling, since a rename would replace them. If
        // "save.unreadable-1" exists, "save" moves to "save.unreadable-2"; after 999 taken names
        // nothing is moved.
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        fs::rename(_path, aside, ec);
        if (ec)
            return std::nullopt;
        return File(aside);
    }
    return std::nullopt;
}

void File::createDirectory() const
{
    std::error_code ec;
    if (_path.empty())
        throw IOError("Error #3003: File or directory does not exist.", 3003);
    if (fs::is_directory(_path, ec))
        return;
    // The new directories get the default permissions under the umask, unlike those of
    // createPrivateDirectory().
    fs::create_directories(_path, ec);
    if (ec || !fs::is_directory(_path, ec))
        throw IOError("Error #3001: File or directory access denied.", 3001);
}

std::vector<File> File::getDirectoryListing() const
{
    std::error_code ec;
    if (!isDirectory())
        throw IOError("Error #3007: The specified directory does not exist.", 3007);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_path, ec))
        names.push_back(entry.path().string());
    if (ec)
        throw IOError("Error #3001: File or directory access denied.", 3001);
    // Directory order is unspecified, so sorting makes the result repeatable. The comparison is by
    // bytes: "B" comes before "a".
    std::sort(names.begin(), names.end());
    std::vector<File> out;
    for (auto& n : names)
        out.emplace_back(n);
    return out;
}

} // namespace rt
