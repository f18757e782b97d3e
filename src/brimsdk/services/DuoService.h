#pragma once

#include "async/Signal.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>

namespace brim {

class BrimDuo;

// Reached through Brim; only one instance exists.
class DuoService {
public:
    static DuoService& instance();
    // Throws "ContactService is a singleton, use .instance" when the instance exists already.
    DuoService();
    DuoService(const DuoService&) = delete;
    DuoService& operator=(const DuoService&) = delete;

    // The contact of a contact object ("contactId", else "id"), created or updated with the
    // members the user models read; null without an id.
    std::shared_ptr<BrimDuo> processDuoData(const rt::Value& contactData, bool dispatch = false);
    // Removes the store's contact of that id, when there is one.
    void deleteDuo(const std::string& id);

    int suggestedContactsCount() const { return _suggestedContactsCount; }
    // Dispatches updatedSuggestedContactsCount.
    void setSuggestedContactsCount(int count);
    const std::shared_ptr<brimble::Signal<>> updatedSuggestedContactsCount {std::make_shared<brimble::Signal<>>()};

    static void resetForTesting();

private:
    int _suggestedContactsCount {0};
};

} // namespace brim
