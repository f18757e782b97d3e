/*
 * Builds a context from a registered native half, runs its named functions on the caller's stack
 * and tears it down once. Creation asks the registry for the half and lets its initializer fill a
 * function table, which call() later searches by name. The destructor goes through dispose() too,
 * so a dropped context still gets its finalizer.
 */
#include "runtime/extension/ExtensionContext.h"

#include "runtime/loop/IoChannel.h"
#include "runtime/values/Error.h"

namespace rt {

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(
    std::string_view extensionID, std::string_view contextType)
{
    NativeExtension half;
    if (!NativeExtensionRegistry::findInitialized(extensionID, half) || !half.contextInitializer)
        return nullptr;
    auto context = std::shared_ptr<ExtensionContext>(new ExtensionContext());
    context->_extensionID = std::string(extensionID);
    context->_native = std::make_shared<NativeContext>(std::string(contextType));
    // Held weakly by the native side: a half that keeps its NativeContext does not keep this
    // object alive.
    context->_native->_owner = context;
    context->_native->_channel->attachCurrentLoop();
    context->_finalizer = half.contextFinalizer;
    NativeFunctionTable table;
    half.contextInitializer(context->_native, table);
    // A name listed twice keeps its last function.
    for (auto& [name, fn] : table)
        context->_functions[name] = std::move(fn);
    return context;
}

ExtensionContext::~ExtensionContext()
{
    if (!_disposed)
        dispose();
}

Value ExtensionContext::call(std::string_view functionName, const std::vector<Value>& arguments)
{
    if (_disposed)
        throw IllegalOperationError("The extension context has already been disposed.", 3501);
    auto it = _functions.find(std::string(functionName));
    if (it == _functions.end() || !it->second)
        throw ArgumentError(
            "The extension context does not have a method with the name " + std::string(functionName) + ".", 3500);
    // A native function may dispose of its own context; the copy keeps it callable to the end.
    NativeFunction fn = it->second;
    // Keeps the reference passed below valid even if the function drops the last owner of this
    // object.
    std::shared_ptr<NativeContext> native = _native;
    return fn(*native, arguments);
}

void ExtensionContext::dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    // Both flags are set before the finalizer runs, so a nested dispose() returns at once and a
    // status sent from the finalizer is refused.
    _native->_disposed = true;
    _native->_channel->detach();
    auto finalizer = std::move(_finalizer);
    _functions.clear();
    if (finalizer)
        finalizer(*_native);
    // Released last, since the finalizer may still read it.
    _native->setNativeData(nullptr);
}

} // namespace rt
