#include "platform/native/halves/AirFlurry.h"

#include "platform/native/common/CVANEUtils.h"
#include "runtime/extension/NativeExtension.h"

namespace brimble::native {

namespace {

using Args = std::vector<rt::Value>;

std::optional<std::string> text(const Args& args, std::size_t i)
{
    return i < args.size() ? CVANE_FREObjectToNSString(args[i]) : std::nullopt;
}

} // namespace

AirFlurry& AirFlurry::sharedInstance()
{
    static AirFlurry shared;
    return shared;
}

void AirFlurry::add(Record record)
{
    std::lock_guard lock(_mutex);
    _records.push_back(std::move(record));
}

std::vector<AirFlurry::Record> AirFlurry::records() const
{
    std::lock_guard lock(_mutex);
    return _records;
}

std::string AirFlurry::sessionKey() const
{
    std::lock_guard lock(_mutex);
    return _sessionKey;
}

void AirFlurry::reset()
{
    std::lock_guard lock(_mutex);
    _records.clear();
    _sessionKey.clear();
}

void AirFlurry::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        AirFlurry& sdk = sharedInstance();
        auto simple = [&table, &sdk](const char* name, const char* kind) {
            table.emplace_back(name, [&sdk, kind](rt::NativeContext&, const Args& args) {
                if (auto value = text(args, 0))
                    sdk.add({kind, *value, {}, false});
                return rt::Value::null();
            });
        };
        table.emplace_back("startSession", [&sdk](rt::NativeContext&, const Args& args) {
            auto key = text(args, 0);
            if (!key)
                return rt::Value::null();
            {
                std::lock_guard lock(sdk._mutex);
                sdk._sessionKey = *key;
            }
            // The record names the session only; the key stays with the SDK.
            sdk.add({"session", "start", {}, false});
            return rt::Value::null();
        });
        table.emplace_back("stopSession", [](rt::NativeContext&, const Args&) { return rt::Value::null(); });
        simple("setAppVersion", "appVersion");
        table.emplace_back("logEvent", [&sdk](rt::NativeContext&, const Args& args) {
            auto name = text(args, 0);
            if (!name)
                return rt::Value::null();
            Record record {"event", *name, {}, false};
            if (args.size() >= 3 && args[1].isArray() && args[2].isArray()) {
                const auto& names = args[1].asArray()->items;
                const auto& values = args[2].asArray()->items;
                for (std::size_t i = names.size(); i-- > 0;) {
                    auto key = CVANE_FREObjectToNSString(names[i]);
                    auto value = i < values.size() ? CVANE_FREObjectToNSString(values[i]) : std::nullopt;
                    if (key && value)
                        record.parameters[*key] = *value;
                }
                record.hasParameters = !record.parameters.empty();
            }
            sdk.add(std::move(record));
            return rt::Value::null();
        });
        table.emplace_back("logError", [&sdk](rt::NativeContext&, const Args& args) {
            auto id = text(args, 0);
            auto message = text(args, 1);
            if (id && message)
                sdk.add({"error", *id, {{"message", *message}}, true});
            return rt::Value::null();
        });
        simple("setUserId", "userId");
        table.emplace_back("setUserInfo", [&sdk](rt::NativeContext&, const Args& args) {
            if (!args.empty() && args[0].isNumber())
                sdk.add({"age", std::to_string(CVANE_FREObjectToInt(args[0])), {}, false});
            if (auto gender = text(args, 1))
                sdk.add({"gender", *gender, {}, false});
            return rt::Value::null();
        });
        table.emplace_back("setSendEventsOnPause", [&sdk](rt::NativeContext&, const Args& args) {
            sdk.add({"sendOnPause", !args.empty() && CVANE_FREObjectToBool(args[0]) ? "true" : "false", {}, false});
            return rt::Value::null();
        });
        simple("startTimedEvent", "timedEvent");
        simple("stopTimedEvent", "endTimedEvent");
        table.emplace_back("setCrashReportingEnabled", [&sdk](rt::NativeContext&, const Args& args) {
            sdk.add(
                {"crashReporting", !args.empty() && CVANE_FREObjectToBool(args[0]) ? "true" : "false", {}, false});
            return rt::Value::null();
        });
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
