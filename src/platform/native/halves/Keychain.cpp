/*
 * Stores text values by service name and access group, in JSON files or in the desktop's secret
 * service. A public call first copies the configuration under the mutex, then works on that copy
 * without holding it. File changes go through one path: take the folder lock, read all items, let
 * a callback decide, and write the whole map back if it answers Success. The secret-service calls
 * pass through small wrappers that turn the library's errors into log lines and plain results.
 */
#include "platform/native/halves/Keychain.h"

#include "platform/native/common/DeviceLog.h"
#include "runtime/files/FileStream.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Value.h"

#include <libsecret/secret.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

namespace brimble::native {

namespace fs = std::filesystem;
using Items = std::map<std::string, std::string>;

namespace {

// ---- the file backend ----

// Held while an access group's file is read and replaced: every process of the machine that
// keeps its keychain in this folder takes the same lock, so no update is lost between two apps.
class FolderLock {
public:
    // Blocks until the lock is free. Any failure leaves _fd at -1, so the caller has to check
    // held() before touching an item file.
    explicit FolderLock(const fs::path& folder)
    {
        std::error_code ec;
        // Errors are not looked at here, because a folder that could not be made shows up when the
        // lock file is opened. The chmod after mkdir is needed because the umask can take bits
        // away from mkdir's mode.
        fs::create_directories(folder.parent_path(), ec);
        // Only the owner may list or open the items. A folder that was there before keeps its
        // mode (it may be one the user chose for more than this), but the device log says so.
        if (::mkdir(folder.c_str(), 0700) == 0) {
            ::chmod(folder.c_str(), 0700);
        } else {
            // The mask 077 picks the group and other bits: 0755 leaves 055 and is logged, 0700
            // leaves 0 and is not.
            struct stat st { };
            if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
                DeviceLog::write("Keychain folder is open to other users: its files stay owner-only");
        }
        // The lock has a file of its own because item files are replaced by rename; a lock on one
        // of those would stay with the old file while the next process locks the new one.
        _fd = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (_fd < 0) {
            DeviceLog::write("Keychain folder cannot be used: " + std::string(std::strerror(errno)));
            return;
        }
        // flock belongs to the open file, and each FolderLock opens its own, so two threads of
        // this process exclude each other as well. A signal that interrupts the wait just starts
        // it again.
        while (::flock(_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(_fd);
                _fd = -1;
                return;
            }
        }
    }
    ~FolderLock()
    {
        // Closing the descriptor gives up the lock. The lock file itself stays, since deleting it
        // would let two processes hold locks on different files of the same name.
        if (_fd >= 0)
            ::close(_fd);
    }
    // A copy would close the same descriptor a second time.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return _fd >= 0; }

private:
    int _fd {-1};
};

// Regular files only, by the runtime's rule: a FIFO in the item file's place must not hold the
// caller, and reads as unreadable.
bool readWhole(const fs::path& file, std::string& text)
{
    try {
        auto bytes = rt::FileStream::readRegularFile(rt::File(file.string()));
        text.assign(bytes.begin(), bytes.end());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// All or nothing: {"a":"x","b":3} gives no items at all, because a later write would lose the
// entry that could not be carried over. An empty object is valid and gives an empty map, which is
// not the same as nullopt.
std::optional<Items> parseItems(const std::string& text)
{
    rt::Value parsed;
    try {
        parsed = rt::JSON::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!parsed.isObject())
        return std::nullopt;
    Items items;
    for (const auto& [service, value] : parsed.asObject()->entries()) {
        if (!value.isString())
            return std::nullopt;
        items[service.str()] = value.asString();
    }
    return items;
}

// A file that cannot be read as items is kept beside under a new name, never overwritten, and
// the access group reads as empty.
void setAside(const fs::path& file)
{
    // Takes the first free number, so with ".unreadable-1" present the file becomes
    // ".unreadable-2". The callers hold the folder lock, which keeps other lock holders from
    // taking the name between the check and the rename. A failed rename ends the search.
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file;
        aside += ".unreadable-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(aside, ec))
            continue;
        fs::rename(file, aside, ec);
        if (!ec) {
            DeviceLog::write("Keychain file " + file.filename().string() + " is unreadable: set aside as "
                + aside.filename().string());
            return;
        }
        break;
    }
    DeviceLog::write("Keychain file " + file.filename().string() + " is unreadable and could not be set aside");
}

// Call it with the folder lock held, even just to look, because an unreadable file gets renamed
// here. A missing file is the normal state of a group without items.
Items readItems(const fs::path& file)
{
    std::error_code ec;
    if (!fs::exists(file, ec))
        return {};
    std::string text;
    std::optional<Items> items;
    if (readWhole(file, text))
        items = parseItems(text);
    if (!items) {
        setAside(file);
        return {};
    }
    return *items;
}

bool writeItems(const fs::path& file, const Items& items)
{
    std::error_code ec;
    // A group without items has no file. Removing one that is already absent is no error.
    if (items.empty()) {
        fs::remove(file, ec);
        return !ec;
    }
    rt::Value object = rt::Value::newObject();
    for (const auto& [service, value] : items)
        object.set(service, rt::Value(value));
    const std::string text = rt::JSON::stringify(object);
    fs::path temporary = file;
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // swaps the content in one step. Readers find the old text or the new, not a part of either.
    temporary += ".new-" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // An earlier leftover of the same name may have had looser bits.
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t written = 0;
    // write() may take fewer bytes than offered, so the loop goes on from where it stopped. A
    // result of 0 counts as failure, which keeps the loop from spinning.
    while (ok && written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    // The data has to reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that it runs even when an earlier step has failed.
    ok = ::close(fd) == 0 && ok;
    if (ok)
        fs::rename(temporary, file, ec);
    if (!ok || ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// ---- the secret-service backend ----

const SecretSchema* schema()
{
    // Built once and kept for the life of the process, as the library is handed a pointer to it.
    // The entry with a null name ends the attribute list, and the names before it must match those
    // passed in the calls below.
    static const SecretSchema s = [] {
        SecretSchema schema {};
        schema.name = "com.corvane.Keychain";
        schema.flags = SECRET_SCHEMA_NONE;
        schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        schema.attributes[1] = {"access-group", SECRET_SCHEMA_ATTRIBUTE_STRING};
        schema.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return schema;
    }();
    return &s;
}

// Takes over the error and frees it, so a caller must not use the pointer afterwards. Null means
// there was no error.
void logSecretError(const char* what, GError* error)
{
    if (!error)
        return;
    DeviceLog::write(std::string("Secret service ") + what + " failed: " + error->message);
    g_error_free(error);
}

// An absent item and a failed lookup both return nullopt; `failed` tells them apart. It is set
// before logSecretError frees the error.
std::optional<std::string> secretLookup(const std::string& service, const std::string& group, bool& failed)
{
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(
        schema(), nullptr, &error, "service", service.c_str(), "access-group", group.c_str(), nullptr);
    failed = error != nullptr;
    logSecretError("lookup", error);
    if (!found)
        return std::nullopt;
    std::string value(found);
    // The library's buffer belongs to the caller and is released with its own function, which also
    // wipes the password from memory.
    secret_password_free(found);
    return value;
}

// Storing replaces an item that has the same attributes, so add and update look the item up first.
// The label is visible in keyring tools and carries the service name, not the value.
bool secretStore(const std::string& service, const std::string& group, const std::string& value)
{
    GError* error = nullptr;
    const std::string label = "Brimble keychain item " + service;
    gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
        nullptr, &error, "service", service.c_str(), "access-group", group.c_str(), nullptr);
    logSecretError("store", error);
    return stored;
}

bool secretClear(const std::string& service, const std::string& group)
{
    GError* error = nullptr;
    gboolean cleared = secret_password_clear_sync(
        schema(), nullptr, &error, "service", service.c_str(), "access-group", group.c_str(), nullptr);
    logSecretError("clear", error);
    return cleared;
}

fs::path fileIn(const fs::path& folder, const std::optional<std::string>& group)
{
    if (!group)
        return folder / "no-access-group.keychain";
    // The group names the file, escaped so that no group can name another folder or file.
    static const char* hex = "0123456789ABCDEF";
    // The group "../x" becomes "group-..%2Fx.keychain": '/' is 0x2F, giving hex digits 2 and F.
    // '%' is escaped too, as %25, so two different groups cannot end up with one name. The prefix
    // keeps a group called "no-access-group" apart from the file for no group.
    std::string name = "group-";
    for (unsigned char c : *group) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 15];
        }
    }
    return folder / (name + ".keychain");
}

// Changes an access group's items under the folder's lock; they are written back when `edit`
// answers Success.
Keychain::Status editItems(const fs::path& folder, const std::optional<std::string>& group,
    const std::function<Keychain::Status(Items&)>& edit)
{
    if (folder.empty())
        return Keychain::Status::Failed;
    FolderLock lock(folder);
    if (!lock.held())
        return Keychain::Status::Failed;
    const fs::path file = fileIn(folder, group);
    // Read after the lock is taken, so what `edit` finds still holds when the result is written.
    Items items = readItems(file);
    Keychain::Status status = edit(items);
    if (status != Keychain::Status::Success)
        return status;
    return writeItems(file, items) ? Keychain::Status::Success : Keychain::Status::Failed;
}

// The length is passed along, so a NUL byte inside the text makes it invalid instead of ending it
// early.
bool validUtf8(const std::string& text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

} // namespace

Keychain& Keychain::shared()
{
    static Keychain keychain;
    return keychain;
}

// Calls already under way finish with the configuration they copied. The access group is left as
// it was.
void Keychain::configure(Backend backend, fs::path folder)
{
    std::lock_guard lock(_mutex);
    _backend = backend;
    _folder = std::move(folder);
}

void Keychain::setAccessGroup(std::optional<std::string> group)
{
    std::lock_guard lock(_mutex);
    _accessGroup = std::move(group);
}

std::optional<std::string> Keychain::accessGroup() const
{
    std::lock_guard lock(_mutex);
    return _accessGroup;
}

// Changes the configuration alone; stored items stay where they are.
void Keychain::reset()
{
    std::lock_guard lock(_mutex);
    _backend = Backend::Files;
    _folder.clear();
    _accessGroup.reset();
}

Keychain::Target Keychain::target() const
{
    std::lock_guard lock(_mutex);
    return {_backend, _folder, _accessGroup};
}

fs::path Keychain::fileFor(const std::optional<std::string>& group) const
{
    return fileIn(target().folder, group);
}

Keychain::Status Keychain::add(const std::string& service, const std::string& value)
{
    Target t = target();
    if (t.backend == Backend::SecretService) {
        bool failed = false;
        if (secretLookup(service, t.group.value_or(""), failed))
            return Status::DuplicateItem;
        // A failed lookup must not pass for an absent item, because the store that follows would
        // replace whatever is there.
        if (failed)
            return Status::Failed;
        return secretStore(service, t.group.value_or(""), value) ? Status::Success : Status::Failed;
    }
    return editItems(t.folder, t.group, [&](Items& items) {
        if (items.count(service))
            return Status::DuplicateItem;
        items[service] = value;
        return Status::Success;
    });
}

Keychain::Status Keychain::update(const std::string& service, const std::string& value)
{
    Target t = target();
    if (t.backend == Backend::SecretService) {
        bool failed = false;
        if (!secretLookup(service, t.group.value_or(""), failed))
            return failed ? Status::Failed : Status::ItemNotFound;
        return secretStore(service, t.group.value_or(""), value) ? Status::Success : Status::Failed;
    }
    return editItems(t.folder, t.group, [&](Items& items) {
        auto item = items.find(service);
        if (item == items.end())
            return Status::ItemNotFound;
        item->second = value;
        return Status::Success;
    });
}

std::optional<std::string> Keychain::copyMatching(const std::string& service)
{
    Target t = target();
    std::optional<std::string> value;
    if (t.backend == Backend::SecretService) {
        bool failed = false;
        value = secretLookup(service, t.group.value_or(""), failed);
    } else if (!t.folder.empty()) {
        // Reading takes the lock as well, since readItems may set the file aside.
        FolderLock lock(t.folder);
        if (!lock.held())
            return std::nullopt;
        Items items = readItems(fileIn(t.folder, t.group));
        auto item = items.find(service);
        if (item != items.end())
            value = item->second;
    }
    // Text that is not UTF-8 is answered as no value, and the item stays stored.
    if (value && !validUtf8(*value))
        return std::nullopt;
    return value;
}

Keychain::Status Keychain::remove(const std::string& service)
{
    Target t = target();
    if (t.backend == Backend::SecretService)
        return secretClear(service, t.group.value_or("")) ? Status::Success : Status::ItemNotFound;
    // erase() gives 0 or 1, the number of items removed. When the last one goes, writeItems
    // deletes the file.
    return editItems(
        t.folder, t.group, [&](Items& items) { return items.erase(service) ? Status::Success : Status::ItemNotFound; });
}

} // namespace brimble::native
