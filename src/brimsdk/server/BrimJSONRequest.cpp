/*
 * Sends a parameter object as form fields and turns the reply text into a parsed value before the
 * request settles. The parameters take two separate forms: URL variables for the base class to
 * send, and one JSON text kept for the log.
 */
#include "brimsdk/server/BrimJSONRequest.h"

#include "brimsdk/server/LogMask.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/json/FormEncoding.h"
#include "runtime/json/JSON.h"

#include <exception>

namespace brim {

BrimJSONRequest::BrimJSONRequest(std::string url, const rt::Value& data, std::string method, int timeout)
    : BrimURLRequest(std::move(url), objectToURLVariables(data), std::move(method), timeout)
{
    if (!data.isNullish())
        _paramString = _stringify(data);
}

std::shared_ptr<BrimURLRequest> BrimJSONRequest::call(
    std::string url, const rt::Value& data, std::string method, int timeout)
{
    // Set up after construction, when a shared_ptr already owns the request and virtual calls
    // reach the overrides of derived classes.
    auto r = std::make_shared<BrimJSONRequest>(std::move(url), data, std::move(method), timeout);
    r->_setUp();
    return r->_send();
}

std::optional<std::string> BrimJSONRequest::_stringify(const rt::Value& data)
{
    if (data.isString())
        return data.asString();
    try {
        return rt::JSON::stringify(data);
    } catch (const std::exception&) {
        // Costs only the kept text, which is then logged as "null"; the form fields are built
        // separately.
        return std::nullopt;
    }
}

std::shared_ptr<rt::URLVariables> BrimJSONRequest::objectToURLVariables(const rt::Value& object)
{
    if (object.isNullish())
        return nullptr;
    auto vars = std::make_shared<rt::URLVariables>();
    std::vector<rt::FormEncoding::Field> fields;
    try {
        // `fields` is assigned only if the whole object can be written, so the fallback starts
        // from an empty list and adds no member twice.
        fields = rt::FormEncoding::fields(object);
    } catch (const std::exception&) {
        // One member that cannot be written (a cycle) must not cost the others.
        if (object.isObject()) {
            for (const auto& key : object.asObject()->keys()) {
                try {
                    if (auto v = rt::FormEncoding::fieldValue(object.get(key)))
                        fields.emplace_back(key, *v);
                } catch (const std::exception&) {
                }
            }
        }
    }
    for (auto& [name, value] : fields)
        vars->set(name, rt::Value(std::move(value)));
    return vars;
}

void BrimJSONRequest::_logSend()
{
    // The URL and the parameters can both carry tokens or passwords, so both are masked before
    // logging.
    BrimLogger::info("BrimURLRequest -     SEND", LogMask::mask(_url), LogMask::mask(_paramString.value_or("null")));
}

void BrimJSONRequest::_onLoaderComplete()
{
    rt::Value parsed;
    try {
        parsed = rt::JSON::parse(_responseString);
    } catch (const std::exception& e) {
        // The failure has no `error` member, which tells it apart from an error reported by the
        // server.
        _fail(brimble::Failure(rt::Value::object({{"name", "SyntaxError"}, {"message", std::string(e.what())}})));
        return;
    }
    _complete(std::move(parsed));
}

} // namespace brim
