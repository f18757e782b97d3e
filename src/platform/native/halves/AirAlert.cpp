/*
 * Queues each requested alert as a task, so the calling function returns before the alert is put
 * on the stack. When the task runs, show() stacks the alert and asks the responder, whose answer
 * goes through tap() to take the alert away and send the event to the kept context. One mutex
 * guards the stack and the responder, and it is released before any call out.
 */
#include "platform/native/halves/AirAlert.h"

#include "platform/native/common/CVANEUtils.h"
#include "runtime/loop/Loop.h"

namespace brimble::native {

AirAlert& AirAlert::sharedInstance()
{
    static AirAlert shared;
    return shared;
}

void AirAlert::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        table.emplace_back("AirAlertShowAlert", [](rt::NativeContext&, const std::vector<rt::Value>& args) {
            auto arg
                = [&](std::size_t i) { return i < args.size() ? CVANE_FREObjectToNSString(args[i]) : std::nullopt; };
            Shown shown {arg(0), arg(1), arg(2), args.size() >= 4 ? arg(3) : std::nullopt};
            // The platform shows alerts from its main queue, after the call has returned.
            rt::postTask([shown = std::move(shown)]() mutable { sharedInstance().show(std::move(shown)); });
            return rt::Value::null();
        });
        sharedInstance()._kept.keep(context);
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

void AirAlert::show(Shown shown)
{
    // Copied under the lock and called after it: the responder may use this object, and tap()
    // takes the same non-recursive mutex, so holding it here would deadlock.
    Responder responder;
    {
        std::lock_guard lock(_mutex);
        _alerts.push_back(shown);
        responder = _responder;
    }
    if (!responder)
        return;
    if (auto index = responder(shown))
        tap(*index);
}

void AirAlert::setResponder(Responder responder)
{
    std::lock_guard lock(_mutex);
    _responder = std::move(responder);
}

std::vector<AirAlert::Shown> AirAlert::alerts() const
{
    std::lock_guard lock(_mutex);
    return _alerts;
}

bool AirAlert::dismissTop()
{
    std::lock_guard lock(_mutex);
    if (_alerts.empty())
        return false;
    _alerts.pop_back();
    return true;
}

bool AirAlert::tap(unsigned index)
{
    // The lock is already released when the event is sent; an empty stack sends nothing.
    if (!dismissTop())
        return false;
    auto context = _kept.get();
    return CVANE_DispatchEventWithInfo(context.get(), "CLICK", std::to_string(index));
}

void AirAlert::reset()
{
    // The kept context is left as it is, so alerts shown after a reset still reach it.
    std::lock_guard lock(_mutex);
    _alerts.clear();
    _responder = nullptr;
}

} // namespace brimble::native
