#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace brimble::native {

// The device keychain the single sign-on half keeps its generic-password items in: one item per
// service name within the configured access group. On the desktop the items of an access group
// are one file in the keychain folder (0600 in a 0700 folder, replaced whole by a rename, under a
// lock the other apps of the machine take too), or, with the secret-service backend, items of
// the desktop's secret service. Values never reach a log.
class Keychain {
public:
    enum class Backend { Files, SecretService };
    // What the item functions answer, after the platform's own result codes.
    enum class Status { Success, DuplicateItem, ItemNotFound, Failed };

    // The process's one keychain object; it outlives every context.
    static Keychain& shared();

    // Where items are kept (empty folder with the file backend: nowhere, every call fails).
    void configure(Backend backend, std::filesystem::path folder);
    void setAccessGroup(std::optional<std::string> group);
    std::optional<std::string> accessGroup() const;

    // Adds the service's item; DuplicateItem when one is there already.
    Status add(const std::string& service, const std::string& value);
    // Replaces the value of the service's item; ItemNotFound when there is none.
    Status update(const std::string& service, const std::string& value);
    // The value of the service's item; none when there is none or it cannot be read.
    std::optional<std::string> copyMatching(const std::string& service);
    Status remove(const std::string& service);

    // The file that holds an access group's items (none: the items of no access group).
    std::filesystem::path fileFor(const std::optional<std::string>& group) const;

    // Back to no folder and no access group.
    void reset();

private:
    Keychain() = default;

    // The folder, the backend and the access group a call works with, taken under the mutex so
    // that a call on another thread sees one whole configuration.
    struct Target {
        Backend backend;
        std::filesystem::path folder;
        std::optional<std::string> group;
    };
    Target target() const;

    mutable std::mutex _mutex;
    Backend _backend {Backend::Files};
    std::filesystem::path _folder;
    std::optional<std::string> _accessGroup;
};

} // namespace brimble::native
