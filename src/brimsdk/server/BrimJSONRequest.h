#pragma once

#include "brimsdk/server/BrimURLRequest.h"

#include <optional>

namespace brim {

// A request in the platform's wire format: a parameter object sent as form fields (one per member)
// and a JSON reply, parsed before the request completes.
class BrimJSONRequest : public BrimURLRequest {
public:
    BrimJSONRequest(
        std::string url, const rt::Value& data = rt::Value::null(), std::string method = "POST", int timeout = 0);

    static std::shared_ptr<BrimURLRequest> call(
        std::string url, const rt::Value& data = rt::Value::null(), std::string method = "POST", int timeout = 0);

    // Text as it is, anything else as its JSON text; nothing when it cannot be written as JSON.
    static std::optional<std::string> _stringify(const rt::Value& data);
    // Texts bare, null and undefined left out, everything else (numbers, booleans, arrays,
    // objects) as JSON text; none for a null object. A member that cannot be written is left out.
    static std::shared_ptr<rt::URLVariables> objectToURLVariables(const rt::Value& object);

    const std::optional<std::string>& paramString() const { return _paramString; }

protected:
    void _logSend() override;
    void _onLoaderComplete() override;

    std::optional<std::string> _paramString;
};

} // namespace brim
