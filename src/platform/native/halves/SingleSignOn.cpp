#include "platform/native/halves/SingleSignOn.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/KeptContext.h"
#include "platform/native/halves/Keychain.h"
#include "runtime/extension/NativeExtension.h"

namespace brimble::native {

namespace {

KeptContext& kept()
{
    static KeptContext k;
    return k;
}

std::optional<std::string> textArgument(const std::vector<rt::Value>& args, std::size_t index)
{
    return index < args.size() ? CVANE_FREObjectToNSString(args[index]) : std::nullopt;
}

} // namespace

void SingleSignOn::registerHalf()
{
    DeviceLog::Scope entering("SingleSignOnExtInitializer");
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        DeviceLog::Scope initializer("ContextInitializer");
        kept().keep(context);
        table.emplace_back("setKeyAccessGroup", [](rt::NativeContext&, const std::vector<rt::Value>& args) {
            DeviceLog::Scope call("setKeyAccessGroup");
            Keychain::shared().setAccessGroup(textArgument(args, 0));
            return rt::Value::null();
        });
        table.emplace_back("setValueForKey", [](rt::NativeContext&, const std::vector<rt::Value>& args) {
            DeviceLog::Scope call("setValueForKey");
            auto key = textArgument(args, 0);
            auto value = textArgument(args, 1);
            if (!key || !value)
                return rt::Value::null();
            Keychain& keychain = Keychain::shared();
            if (keychain.add(*key, *value) == Keychain::Status::DuplicateItem)
                keychain.update(*key, *value);
            return rt::Value::null();
        });
        table.emplace_back("getValueForKey", [](rt::NativeContext&, const std::vector<rt::Value>& args) {
            DeviceLog::Scope call("getValueForKey");
            auto key = textArgument(args, 0);
            std::optional<std::string> value = key ? Keychain::shared().copyMatching(*key) : std::nullopt;
            CVANE_DispatchEventWithInfo(kept().get().get(), "RETURNED_VALUE", value ? *value : std::string("null"));
            return rt::Value::null();
        });
        table.emplace_back("removeValueForKey", [](rt::NativeContext&, const std::vector<rt::Value>& args) {
            DeviceLog::Scope call("removeValueForKey");
            if (auto key = textArgument(args, 0))
                Keychain::shared().remove(*key);
            return rt::Value::null();
        });
    };
    half.contextFinalizer = [](rt::NativeContext&) { DeviceLog::Scope finalizer("ContextFinalizer"); };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
