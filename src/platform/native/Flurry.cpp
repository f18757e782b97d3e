/*
 * Passes analytics calls to a native extension through one lazily made object. A public method
 * checks its input, writes a line when logging is on, and hands the rest to call(), which drops it
 * unless the device is iOS or Android and a context exists. Status events come the other way,
 * through onStatus into the same log. Refused input ends in a log line or a silent return, so
 * callers get no result to test.
 */
#include "platform/native/Flurry.h"

#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Text.h"

#include <algorithm>

namespace brimble {

namespace {

constexpr std::size_t MAX_PROPERTIES = 11;
// Counted in UTF-16 units and inclusive: an error text of 255 units goes out whole, while
// checkLength refuses an event name of 255.
constexpr std::size_t MAX_ERROR_LENGTH = 255;

std::unique_ptr<Flurry>& instanceSlot()
{
    static std::unique_ptr<Flurry> instance;
    static const rt::testing::ResetOnce resetRegistration {"brimble::Flurry", &Flurry::resetForTesting};
    return instance;
}

std::string cut(const std::string& text)
{
    return rt::utf16Length(text) > MAX_ERROR_LENGTH ? rt::utf16Substring(text, 0, MAX_ERROR_LENGTH) : text;
}

} // namespace

Flurry& Flurry::getInstance()
{
    auto& slot = instanceSlot();
    // An object that was built without a context is kept and only its context is retried, so keys
    // and switches set on it meanwhile survive.
    if (!slot)
        slot.reset(new Flurry());
    else if (!slot->_context)
        slot->ensureContext();
    return *slot;
}

Flurry::Flurry()
{
    ensureContext();
}

Flurry::~Flurry() = default;

void Flurry::ensureContext()
{
    _context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!_context) {
        // _logEnabled still has its default of false while the constructor runs, so this line can
        // show only on a retry after logging was switched on.
        log(native::CONTEXT_MISSING);
        return;
    }
    native::listenToStatusWhileAlive(*_context, _alive, this, &Flurry::onStatus);
}

bool Flurry::isIOS()
{
    return native::manufacturerIsIOS();
}

bool Flurry::isAndroid()
{
    return native::manufacturerIsAndroid();
}

template<typename... Args> void Flurry::call(const char* name, Args&&... args)
{
    // The context alone is not enough: a half may be registered on a desktop profile too, and the
    // platform test keeps calls from reaching it.
    if (isSupported() && _context)
        _context->call(name, std::forward<Args>(args)...);
}

void Flurry::log(const std::string& message) const
{
    if (_logEnabled)
        rt::trace("[Flurry] " + message);
}

void Flurry::onStatus(rt::StatusEvent& event)
{
    // The half puts its text in the level and marks it with this code; other codes are ignored.
    if (event.code() == "LOGGING")
        log(event.level());
}

void Flurry::setIOSCrashReportingEnabled(bool enabled)
{
    // Stored ahead of the platform test, so the getter reports the choice on every device though
    // only iOS forwards it.
    _iOSCrashReportingEnabled = enabled;
    if (!isIOS())
        return;
    log(std::string("iOS crash reporting ") + (enabled ? "enabled" : "disabled"));
    if (_context)
        _context->call("setCrashReportingEnabled", enabled);
}

void Flurry::setAppVersion(const std::string& version)
{
    log("Set app version to " + version);
    call("setAppVersion", version);
}

std::optional<std::string> Flurry::getApiKeyFromDevice() const
{
    if (isAndroid())
        return _androidApiKey;
    if (isIOS())
        return _iOSApiKey;
    return std::nullopt;
}

void Flurry::startSession()
{
    auto key = getApiKeyFromDevice();
    // Off device there is no key at all; on a device whose key was not set the key is empty. Both
    // end here, before anything is logged.
    if (!key || key->empty())
        return;
    log("Start session");
    call("startSession", *key);
}

void Flurry::stopSession()
{
    log("Stop session");
    call("stopSession");
}

void Flurry::setUserId(const std::string& userId)
{
    log("Set user ID to " + userId);
    call("setUserId", userId);
}

void Flurry::setUserInfo(int age, const std::string& gender)
{
    if (age < 1) {
        log("Couldn't set user info. Age must be > 0 (value provided: " + std::to_string(age) + ")");
        return;
    }
    if (gender != MALE_GENDER && gender != FEMALE_GENDER) {
        log("Couldn't set user info. Gender must be Flurry.MALE_GENDER or Flurry.FEMALE_GENDER (value provided: "
            + gender + ")");
        return;
    }
    log("Set user info - Age = " + std::to_string(age) + " - Gender = " + gender);
    call("setUserInfo", age, gender);
}

void Flurry::setSendEventsOnPause(bool value)
{
    call("setSendEventsOnPause", value);
}

bool Flurry::checkLength(const std::string& value)
{
    // A text never has more UTF-16 units than UTF-8 bytes, so a short one needs no count.
    if (value.size() < 255)
        return !value.empty();
    // Only texts of 255 bytes or more get here. 64 four-byte emoji take 256 bytes but count as 128
    // units, so they pass.
    return rt::utf16Length(value) < 255;
}

void Flurry::logEvent(const std::string& eventName, const rt::Value& properties)
{
    if (!checkLength(eventName)) {
        log("Couldn't log event " + eventName + " (too long)");
        return;
    }
    const bool hasProperties = !properties.isNullish();
    // The properties' JSON text is made only for a log line that is written.
    if (_logEnabled) {
        std::string shown;
        if (hasProperties) {
            // A failure to make the JSON costs only this log text; the method goes on to send the
            // event.
            try {
                shown = " - " + rt::JSON::stringify(properties);
            } catch (const std::exception&) {
                shown = " - Couldn't unserialize the event properties!";
            }
        }
        log("Log event - " + eventName + shown);
    }

    // Parallel arrays: the value at an index belongs to the name at the same index, so the two
    // must be pushed together. Without usable properties both go out empty.
    auto names = rt::Value::newArray();
    auto values = rt::Value::newArray();
    if (hasProperties && properties.isObject()) {
        const std::size_t kept = std::min(properties.asObject()->size(), MAX_PROPERTIES);
        names.asArray()->items.reserve(kept);
        values.asArray()->items.reserve(kept);
        std::size_t examined = 0;
        for (const auto& [name, value] : properties.asObject()->entries()) {
            // Skipped members count too. Given 12 members with two skipped among the first 11, 9
            // are kept and the twelfth ends the loop; with exactly 11 members this line is not
            // written.
            if (examined >= MAX_PROPERTIES) {
                log("Too many properties provided. Only kept " + rt::JSON::stringify(names));
                break;
            }
            ++examined;
            // A member without a value has no text to send; it is left out rather than failing
            // the whole event.
            if (value.isNullish()) {
                log("Skipped property " + name.str() + ". Value " + value.toString() + " has no value");
                continue;
            }
            std::string text = value.toString();
            if (checkLength(text) && checkLength(name.str())) {
                names.asArray()->push(name.view());
                values.asArray()->push(std::move(text));
            } else {
                log("Skipped property " + name.str() + ". Value " + text + " was too long");
            }
        }
    }
    call("logEvent", eventName, std::move(names), std::move(values));
}

void Flurry::startTimedEvent(const std::string& eventName)
{
    if (!checkLength(eventName)) {
        log("Couldn't start timed event " + eventName + " (too long)");
        return;
    }
    call("startTimedEvent", eventName);
}

void Flurry::stopTimedEvent(const std::string& eventName)
{
    if (!checkLength(eventName)) {
        log("Couldn't stop timed event " + eventName + " (too long)");
        return;
    }
    call("stopTimedEvent", eventName);
}

void Flurry::logError(const std::string& errorId, const std::optional<std::string>& message)
{
    if (errorId.empty()) {
        log("Couldn't log error. You need to provide an error ID.");
        return;
    }
    std::string id = cut(errorId);
    // A missing message becomes empty text, so the half gets two arguments either way.
    std::string text = cut(message.value_or(""));
    log("Log error - " + id + (text.empty() ? "" : " - " + text));
    call("logError", id, text);
}

void Flurry::resetForTesting()
{
    instanceSlot().reset();
}

} // namespace brimble
