/*
 * Passes crash-reporting requests to a native extension by function name. The public operations
 * wrap their arguments as runtime values and go through call(), which takes the context from a
 * slot filled on first use and shared by the whole process. start() also traces a line with the
 * version it asks for after starting. A reset empties the slot, so the next use creates a context
 * again.
 */
#include "platform/native/AirCrashlytics.h"

#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

namespace brimble {

namespace {

// made is kept apart from context so that a creation that gave null is remembered too, instead of
// being tried again on each call.
struct ContextSlot {
    bool made {false};
    std::shared_ptr<rt::ExtensionContext> context;
};

ContextSlot& slot()
{
    static ContextSlot s;
    static const rt::testing::ResetOnce resetRegistration {"brimble::AirCrashlytics", &AirCrashlytics::resetForTesting};
    return s;
}

std::optional<std::string> textOf(const rt::Value& value)
{
    // Tested before toString() so that a missing answer stays distinct from text.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return value.toString();
}

} // namespace

std::shared_ptr<rt::ExtensionContext>& AirCrashlytics::context()
{
    ContextSlot& s = slot();
    if (!s.made) {
        // Made once, as the class is first used, and kept for the whole run.
        s.made = true;
        s.context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    }
    return s.context;
}

void AirCrashlytics::resetForTesting()
{
    slot() = ContextSlot {};
}

bool AirCrashlytics::isSupported()
{
    return native::manufacturerIsDevice();
}

rt::Value AirCrashlytics::call(const std::string& name, std::vector<rt::Value> rest)
{
    auto& extension = context();
    // Tested before the context, so an unsupported platform gets null and does not throw even when
    // no context could be made.
    if (!isSupported())
        return rt::Value::null();
    if (!extension)
        throw rt::Error(CONTEXT_MISSING, 0);
    return extension->call(name, rest);
}

void AirCrashlytics::log(const std::string& message)
{
    rt::trace("[Crashlytics] " + message);
}

void AirCrashlytics::start()
{
    call("start");
    // A missing context has already thrown from call("start"). This test keeps the line out of the
    // trace where nothing was started.
    if (isSupported())
        log("Crashlytics started, version " + version().value_or("null"));
}

std::optional<std::string> AirCrashlytics::apiKey()
{
    return textOf(call("getApiKey"));
}

std::optional<std::string> AirCrashlytics::version()
{
    return textOf(call("getVersion"));
}

void AirCrashlytics::setDebugMode(bool value)
{
    call("setDebugMode", {rt::Value(value)});
}

void AirCrashlytics::setUserIdentifier(const std::optional<std::string>& value)
{
    if (value && !value->empty())
        call("setUserIdentifier", {rt::Value(*value)});
}

void AirCrashlytics::setBool(const std::string& key, bool value)
{
    call("setBool", {rt::Value(key), rt::Value(value)});
}

void AirCrashlytics::setInt(const std::string& key, int value)
{
    call("setInt", {rt::Value(key), rt::Value(value)});
}

void AirCrashlytics::setFloat(const std::string& key, double value)
{
    call("setFloat", {rt::Value(key), rt::Value(value)});
}

void AirCrashlytics::setString(const std::string& key, const std::string& value)
{
    call("setString", {rt::Value(key), rt::Value(value)});
}

} // namespace brimble
