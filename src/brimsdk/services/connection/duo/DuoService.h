#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "brimsdk/core/BrimModel.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brim {

class BrimDuo;
class BrimUser;

// The player's contacts: turns contact data of the platform into duos with their other user,
// chat and game records; lists, looks up, blocks and unblocks contacts, reports users and keeps
// the contacts the platform suggests. Reached through Brim; only one instance exists.
class DuoService {
public:
    using DuoPtr = std::shared_ptr<BrimDuo>;
    using UserPtr = std::shared_ptr<BrimUser>;
    using DuoList = std::vector<DuoPtr>;
    using UserList = std::vector<UserPtr>;

    static DuoService& instance();
    // Throws "ContactService is a singleton, use .instance" when the instance exists already.
    DuoService();
    DuoService(const DuoService&) = delete;
    DuoService& operator=(const DuoService&) = delete;

    // The store's signals for duos.
    const ModelSignalPtr addedContact;
    const ModelSignalPtr updatedContact;
    const ModelSignalPtr removedContact;
    const ModelSignalPtr changedContact;
    const std::shared_ptr<brimble::Signal<std::int32_t>> updatedSuggestedContactsCount {
        std::make_shared<brimble::Signal<std::int32_t>>()};
    const std::shared_ptr<brimble::Signal<UserList>> updatedSuggestedContacts {
        std::make_shared<brimble::Signal<UserList>>()};

    // The contact of a contact object ("contactId", else "id"), created or updated; null without
    // an id, or without any way to name the other user. Completes the object in place ("contactId",
    // "userId", "chat").
    DuoPtr processDuoData(const rt::Value& contactData, bool dispatch = false);
    // Removes the store's contact of that id, when there is one.
    void deleteDuo(const std::string& id);

    brimble::FuturePtr<DuoList> getDuos(bool includeChats = false, bool includeLastConnection = false);
    // Entries of the list may be null (contacts the reply names without a usable record).
    brimble::FuturePtr<DuoList> getDuosFromIds(bool includeUserData, const std::vector<std::string>& ids);
    DuoList getCachedDuos() const;
    // Users with a default duo that is neither blocked nor archived, in the user service's order.
    UserList getCachedDisplayedContactList() const;
    UserList getBlockedContactList() const;
    // The first cached duo reaching the other user through "brimId_" + userId.
    DuoPtr getCachedDuoById(const std::string& userId) const;

    brimble::FuturePtr<rt::Value> unblockDuo(const DuoPtr& contact);
    brimble::FuturePtr<rt::Value> blockDuo(const DuoPtr& contact);
    brimble::FuturePtr<DuoPtr> createDuoFromId(const std::string& identifier, bool includeUserData = false);
    brimble::FuturePtr<rt::Value> reportUser(const UserPtr& user, const std::string& reason);

    std::int32_t suggestedContactsCount() const { return _suggestedContactsCount; }
    // Dispatches updatedSuggestedContactsCount when the count changes.
    void setSuggestedContactsCount(std::int32_t count);
    brimble::FuturePtr<UserList> fetchSuggestedContacts();
    brimble::FuturePtr<rt::Value> ignoreSuggestedContact(const UserPtr& user);
    void removeSuggestedContact(const UserPtr& user);
    UserList suggestedContacts() const { return _suggestedContacts; }
    bool isUserSuggested(const UserPtr& user) const;

    // "/contact/id/" + the id as one encoded segment + "/" + action; none for an empty id.
    static std::optional<std::string> contactPath(const std::string& id, const std::string& action);

    static void resetForTesting();

private:
    UserList _processSuggestedContactsData(const rt::Value& data);
    void onLoggedOut();

    std::int32_t _suggestedContactsCount {0};
    UserList _suggestedContacts;
    // Callbacks that may outlive the instance hold this weakly.
    std::shared_ptr<DuoService*> _self {std::make_shared<DuoService*>(this)};
};

} // namespace brim
