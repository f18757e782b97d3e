#pragma once

#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace rt {

// The game side of one native-extension context. call() runs a named native function at once
// on the script thread; the native half answers later through "status" events (StatusEvent:
// code and level), delivered in the order sent, on later loop turns, never inside call() and
// never after dispose().
class ExtensionContext : public EventDispatcher, public std::enable_shared_from_this<ExtensionContext> {
public:
    // Null when no native half is registered for the id.
    static std::shared_ptr<ExtensionContext> createExtensionContext(
        std::string_view extensionID, std::string_view contextType = {});
    ~ExtensionContext() override;

    // Throws rt::ArgumentError "The extension context does not have a method with the name
    // <name>." for a name the table lacks, and rt::IllegalOperationError "The extension
    // context has already been disposed." after dispose(). What the native function throws
    // reaches the caller.
    Value call(std::string_view functionName, const std::vector<Value>& arguments);
    template<typename... Args>
    requires(!(sizeof...(Args) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, std::vector<Value>> && ...))) Value
        call(std::string_view functionName, Args&&... arguments)
    {
        // Each made once, in place: the elements of a braced list would be copied again.
        std::vector<Value> made;
        made.reserve(sizeof...(Args));
        (made.emplace_back(std::forward<Args>(arguments)), ...);
        return call(functionName, made);
    }

    // Runs the native finalizer; afterwards no call is taken and no status is delivered.
    void dispose();
    bool disposed() const { return _disposed; }
    const std::string& extensionID() const { return _extensionID; }

private:
    ExtensionContext() = default;

    std::string _extensionID;
    std::shared_ptr<NativeContext> _native;
    std::unordered_map<std::string, NativeFunction> _functions;
    std::function<void(NativeContext&)> _finalizer;
    bool _disposed {false};
};

} // namespace rt
