/*
 * Registers a set of functions that depends on the simulated platform: keyboard measures are
 * answered from the stage, adjustments are accepted without effect. The platform is asked when a
 * context is initialized, not at registration, so a later context can get a different table.
 */
#include "platform/native/halves/KeyboardSize.h"

#include "platform/native/common/ExtensionSupport.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/display/Stage.h"
#include "runtime/extension/NativeExtension.h"

#include <optional>
#include <vector>

namespace brimble::native {

namespace {

using Args = std::vector<rt::Value>;

// The soft keyboard's rectangle over the simulated device's stage; none without a stage.
std::optional<rt::Rectangle> keyboardRect()
{
    // The stage may be gone by now; a successful lock() keeps it alive until the rectangle has
    // been copied out.
    auto stage = SimulatedDevice::current().stage.lock();
    if (!stage)
        return std::nullopt;
    return stage->softKeyboardRect();
}

} // namespace

void KeyboardSize::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        auto nothing = [](rt::NativeContext&, const Args&) { return rt::Value::null(); };
        if (!manufacturerIsAndroid()) {
            for (const char* name : {"getKeyboardY", "getKeyboardHeight", "setKeyboardAdjustNothing"})
                table.emplace_back(name, nothing);
            // Leaving here keeps the Android entries out of the table, so no name is entered
            // twice.
            return;
        }
        table.emplace_back("getKeyboardY", [](rt::NativeContext&, const Args&) {
            // Asked for on every call, so a keyboard that has moved since the last call is seen.
            auto rect = keyboardRect();
            return rect ? rt::Value(rect->y) : rt::Value::null();
        });
        table.emplace_back("getKeyboardHeight", [](rt::NativeContext&, const Args&) {
            auto rect = keyboardRect();
            return rect ? rt::Value(rect->height) : rt::Value::null();
        });
        for (const char* name : {"setKeyboardAdjustNothing", "setKeyboardAdjustDefault", "setKeyboardStateUnchanged"})
            table.emplace_back(name, nothing);
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
