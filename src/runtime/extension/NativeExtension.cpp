/*
 * Keeps the process-wide table of native halves and carries their status events to the contexts.
 * The first findInitialized() for an id marks it and stores its finalizer; replacing,
 * unregistering or clearing takes that finalizer out again and runs it. The maps are touched only
 * under the registry's mutex, while initializers and finalizers run after it is released. A status
 * is posted to the NativeContext's channel and finds its context through a weak pointer.
 */
#include "runtime/extension/NativeExtension.h"

#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/IoChannel.h"
#include "runtime/loop/StatusEvent.h"

#include <map>

namespace rt {

namespace {

// The transparent std::less<> lets a string_view be looked up without building a std::string.
struct Registry {
    std::mutex mutex;
    std::map<std::string, NativeExtension, std::less<>> halves;
    // The ids whose initializer ran, with the finalizer that goes with it.
    std::map<std::string, std::function<void()>, std::less<>> initialized;
};

// Takes the id's finalizer out of the registry (the lock held) for the caller to run unlocked.
std::function<void()> takeFinalizer(Registry& r, std::string_view extensionID)
{
    auto it = r.initialized.find(extensionID);
    if (it == r.initialized.end())
        return {};
    std::function<void()> finalizer = std::move(it->second);
    // With the entry gone the id counts as uninitialized, so a later context runs the initializer
    // again.
    r.initialized.erase(it);
    return finalizer;
}

// Made on first use, so a half that registers itself during static initialization finds it ready.
Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

NativeContext::NativeContext(std::string contextType)
    : _contextType(std::move(contextType))
    , _channel(IoChannel::create())
{
}

bool NativeContext::dispatchStatusEventAsync(std::string_view code, std::string_view level)
{
    if (_disposed)
        return false;
    // The queued closure holds the context weakly, so a waiting status does not keep it alive.
    std::weak_ptr<ExtensionContext> owner = _owner;
    // Code and level are copied into strings because the caller's views may be gone by delivery.
    _channel->post([owner, code = std::string(code), level = std::string(level)] {
        // Tested again at delivery, since the context may have been disposed or destroyed after
        // the send was accepted. The locked pointer keeps it alive during the dispatch.
        auto context = owner.lock();
        if (!context || context->disposed())
            return;
        context->dispatchEvent(std::make_shared<StatusEvent>(StatusEvent::STATUS, false, false, code, level));
    });
    return true;
}

bool NativeContext::dispatchStatusEventAsync(const char* code, const char* level)
{
    // Must come before the conversion below: a string_view built from a null pointer is undefined
    // behaviour.
    if (!code || !level)
        return false;
    return dispatchStatusEventAsync(std::string_view(code), std::string_view(level));
}

void NativeExtensionRegistry::registerExtension(std::string extensionID, NativeExtension extension)
{
    // Declared outside the locked block so that it can run after the unlock. The mutex is not
    // recursive, and a finalizer that used the registry under it would deadlock.
    std::function<void()> finalizer;
    {
        std::lock_guard lock(registry().mutex);
        finalizer = takeFinalizer(registry(), extensionID);
        registry().halves[std::move(extensionID)] = std::move(extension);
    }
    if (finalizer)
        finalizer();
}

// An unknown id changes nothing. Contexts already made keep working, as they hold their own copies
// of the functions.
void NativeExtensionRegistry::unregisterExtension(std::string_view extensionID)
{
    std::function<void()> finalizer;
    {
        std::lock_guard lock(registry().mutex);
        finalizer = takeFinalizer(registry(), extensionID);
        auto it = registry().halves.find(extensionID);
        if (it != registry().halves.end())
            registry().halves.erase(it);
    }
    if (finalizer)
        finalizer();
}

bool NativeExtensionRegistry::isRegistered(std::string_view extensionID)
{
    std::lock_guard lock(registry().mutex);
    return registry().halves.find(extensionID) != registry().halves.end();
}

bool NativeExtensionRegistry::find(std::string_view extensionID, NativeExtension& out)
{
    std::lock_guard lock(registry().mutex);
    auto it = registry().halves.find(extensionID);
    if (it == registry().halves.end())
        return false;
    out = it->second;
    return true;
}

bool NativeExtensionRegistry::findInitialized(std::string_view extensionID, NativeExtension& out)
{
    {
        std::lock_guard lock(registry().mutex);
        auto it = registry().halves.find(extensionID);
        if (it == registry().halves.end())
            return false;
        out = it->second;
        if (registry().initialized.count(extensionID))
            return true;
        // Marked under the same lock as the test above, so two threads cannot both start the
        // initializer. As the mark precedes the run, an initializer that asks for its own id does
        // not start itself again.
        registry().initialized.emplace(std::string(extensionID), out.finalizer);
    }
    // Unlocked: an initializer may look up other halves.
    if (out.initializer)
        out.initializer();
    return true;
}

void NativeExtensionRegistry::clear()
{
    // Collected under the lock and run after it, in id order, when both maps are already empty.
    // Ids with an empty finalizer are left out, as calling one would throw.
    std::vector<std::function<void()>> finalizers;
    {
        std::lock_guard lock(registry().mutex);
        for (auto& [id, finalizer] : registry().initialized) {
            if (finalizer)
                finalizers.push_back(std::move(finalizer));
        }
        registry().initialized.clear();
        registry().halves.clear();
    }
    for (auto& finalizer : finalizers)
        finalizer();
}

} // namespace rt
