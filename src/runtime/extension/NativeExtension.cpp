#include "runtime/extension/NativeExtension.h"

#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/IoChannel.h"
#include "runtime/loop/StatusEvent.h"

#include <map>

namespace rt {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, NativeExtension, std::less<>> halves;
};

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
    std::weak_ptr<ExtensionContext> owner = _owner;
    _channel->post([owner, code = std::string(code), level = std::string(level)] {
        auto context = owner.lock();
        if (!context || context->disposed())
            return;
        context->dispatchEvent(std::make_shared<StatusEvent>(StatusEvent::STATUS, false, false, code, level));
    });
    return true;
}

void NativeExtensionRegistry::registerExtension(std::string extensionID, NativeExtension extension)
{
    std::lock_guard lock(registry().mutex);
    registry().halves[std::move(extensionID)] = std::move(extension);
}

void NativeExtensionRegistry::unregisterExtension(std::string_view extensionID)
{
    std::lock_guard lock(registry().mutex);
    auto it = registry().halves.find(extensionID);
    if (it != registry().halves.end())
        registry().halves.erase(it);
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

void NativeExtensionRegistry::clear()
{
    std::lock_guard lock(registry().mutex);
    registry().halves.clear();
}

} // namespace rt
