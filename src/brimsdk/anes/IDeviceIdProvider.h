#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brim {

// The device's identifiers, read through the device-id extension.
class IDeviceIdProvider {
public:
    virtual ~IDeviceIdProvider() = default;

    // Prepares the provider; completes when the ids are available. Run again on logout.
    virtual brimble::FuturePtr<rt::Value> init() = 0;
    // A device id that stays the same across launches; "00000000-0000-0000-0000-000000000000" or
    // "simulator" mean that no usable id exists. Null when unknown.
    virtual std::optional<std::string> getID() = 0;
    // The vendor and advertising ids; empty or null when unknown.
    virtual std::optional<std::string> getIDFV() = 0;
    virtual std::optional<std::string> getIDFA() = 0;
};

} // namespace brim
