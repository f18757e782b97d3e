#pragma once

// A stand-in for the device-id provider, for tests: answers from public fields and counts the calls.

#include "brimsdk/anes/IDeviceIdProvider.h"

#include "async/TriggerFuture.h"

#include <optional>
#include <string>

namespace brim::testing {

class FakeDeviceIdProvider : public IDeviceIdProvider {
public:
    std::optional<std::string> id;
    std::optional<std::string> idfv;
    std::optional<std::string> idfa;
    int idCalls {0};
    int initCalls {0};

    brimble::FuturePtr<rt::Value> init() override
    {
        ++initCalls;
        return brimble::TriggerFuture<rt::Value>::completed(rt::Value::null());
    }
    std::optional<std::string> getID() override
    {
        ++idCalls;
        return id;
    }
    std::optional<std::string> getIDFV() override { return idfv; }
    std::optional<std::string> getIDFA() override { return idfa; }
};

} // namespace brim::testing
