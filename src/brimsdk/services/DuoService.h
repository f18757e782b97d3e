#pragma once

#include "runtime/values/Value.h"

#include <memory>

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

    static void resetForTesting();
};

} // namespace brim
