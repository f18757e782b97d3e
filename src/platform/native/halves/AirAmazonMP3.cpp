/*
 * Registers an initializer that checks the manufacturer each time a context is created and, for
 * Android alone, adds one function with a constant answer.
 */
#include "platform/native/halves/AirAmazonMP3.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/NativeExtension.h"

namespace brimble::native {

void AirAmazonMP3::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        if (!manufacturerIsAndroid())
            return;
        table.emplace_back("hasAmazonMP3App",
            [](rt::NativeContext&, const std::vector<rt::Value>&) { return CVANE_BOOLToFREObject(false); });
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
