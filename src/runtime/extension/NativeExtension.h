#pragma once

#include "runtime/values/Value.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class ExtensionContext;
class IoChannel;

// What a native half sees of one extension context: where its status events go and the
// per-context data it keeps. Shared between the context and the native half, which may keep
// it (its "kept context") and send statuses from any thread.
class NativeContext {
public:
    explicit NativeContext(std::string contextType);

    const std::string& contextType() const { return _contextType; }

    // Any thread. Queues a "status" event with `code` and `level` for the script thread, where
    // it is delivered on a later turn, never inside the call that sent it. Returns false, and
    // drops the event, once the context is disposed.
    bool dispatchStatusEventAsync(std::string_view code, std::string_view level);
    // The same from a half that holds C texts, either of which may be null: an event with a null
    // code or level is dropped (false), as the device runtime refuses it.
    bool dispatchStatusEventAsync(const char* code, const char* level);

    // Per-context native state, released after the finalizer ran.
    void setNativeData(std::shared_ptr<void> data) { _nativeData = std::move(data); }
    const std::shared_ptr<void>& nativeData() const { return _nativeData; }
    template<typename T> std::shared_ptr<T> nativeDataAs() const { return std::static_pointer_cast<T>(_nativeData); }

    bool disposed() const { return _disposed.load(); }

private:
    friend class ExtensionContext;
    std::string _contextType;
    std::shared_ptr<void> _nativeData;
    std::atomic<bool> _disposed {false};
    std::shared_ptr<IoChannel> _channel;
    std::weak_ptr<ExtensionContext> _owner;
};

// A named native function: called on the script thread with the context and the arguments;
// returns its result (null when it has none).
using NativeFunction = std::function<Value(NativeContext& context, const std::vector<Value>& arguments)>;
using NativeFunctionTable = std::vector<std::pair<std::string, NativeFunction>>;

// A native half, as it registers itself by extension id.
struct NativeExtension {
    // Runs once for the id, before its first context is made; may be empty.
    std::function<void()> initializer;
    // Runs once, when the id is unregistered, replaced or the registry cleared, if the
    // initializer ran; may be empty.
    std::function<void()> finalizer;
    // Runs once per new context with its type (empty when none was given); fills the table of
    // named functions and may set native data or keep the context for status events.
    std::function<void(const std::shared_ptr<NativeContext>& context, NativeFunctionTable& functions)>
        contextInitializer;
    // Runs when the context is disposed (or dropped undisposed); may be empty.
    std::function<void(NativeContext& context)> contextFinalizer;
};

// The native halves known to this process, by extension id.
class NativeExtensionRegistry {
public:
    // Replaces a half already registered under the id.
    static void registerExtension(std::string extensionID, NativeExtension extension);
    static void unregisterExtension(std::string_view extensionID);
    static bool isRegistered(std::string_view extensionID);
    // Copy of the registered half; empty functions when none.
    static bool find(std::string_view extensionID, NativeExtension& out);
    // The same, having run the half's initializer if it has not run yet for the id.
    static bool findInitialized(std::string_view extensionID, NativeExtension& out);
    // For tests: forgets every half.
    static void clear();
};

} // namespace rt
