#pragma once

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brim {

// Client initialisation and the periodic client refresh. Until the platform round trip is in
// place, clientInit hands out futures that stay pending until they are settled by hand.
class ClientService {
public:
    static ClientService& instance();
    // Throws "ClientService should only be accessed by the sdk." when the instance exists already.
    ClientService();
    ClientService(const ClientService&) = delete;
    ClientService& operator=(const ClientService&) = delete;

    struct PendingInit {
        rt::Value fields;
        std::optional<std::string> pushToken;
        std::shared_ptr<brimble::TriggerFuture<rt::Value>> future;
    };

    brimble::FuturePtr<rt::Value> clientInit(const rt::Value& fields, const std::optional<std::string>& pushToken);
    void setClientRefresh(bool enabled, std::uint32_t delay = 15000);

    bool refreshEnabled() const { return _refreshEnabled; }
    std::uint32_t refreshDelay() const { return _refreshDelay; }
    // The client inits asked for so far, oldest first.
    const std::vector<PendingInit>& pendingInits() const { return _pendingInits; }

    static void resetForTesting();

private:
    bool _refreshEnabled {false};
    std::uint32_t _refreshDelay {15000};
    std::vector<PendingInit> _pendingInits;
};

} // namespace brim
