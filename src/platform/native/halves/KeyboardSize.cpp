#include "platform/native/halves/KeyboardSize.h"

#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/NativeExtension.h"

namespace brimble::native {

void KeyboardSize::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        auto nothing = [](rt::NativeContext&, const std::vector<rt::Value>&) { return rt::Value::null(); };
        for (const char* name : {"getKeyboardY", "getKeyboardHeight", "setKeyboardAdjustNothing"})
            table.emplace_back(name, nothing);
        if (manufacturerIsAndroid())
            for (const char* name : {"setKeyboardAdjustDefault", "setKeyboardStateUnchanged"})
                table.emplace_back(name, nothing);
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
