/*
 * Shows alerts through the native extension and keeps a stack of those still waiting for a tap.
 * showAlert pushes an entry and hands only the texts to the native half, so the callbacks stay on
 * this side. A tap comes back as a CLICK status, which onStatus passes to click; that pops the
 * newest entry and runs the callback its level names. After each push and pop, `shown` is set
 * again to a copy of the top entry.
 */
#include "platform/native/AirAlert.h"

#include "platform/native/common/ExtensionSupport.h"
#include "platform/native/halves/AirAlert.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

namespace brimble {

namespace {

std::unique_ptr<AirAlert>& instanceSlot()
{
    static std::unique_ptr<AirAlert> instance;
    static const rt::testing::ResetOnce resetRegistration {"brimble::AirAlert", &AirAlert::resetForTesting};
    return instance;
}

bool& supportedForTesting()
{
    static bool supported {false};
    return supported;
}

} // namespace

bool AirAlert::isSupported()
{
    return supportedForTesting() || native::manufacturerIsDevice();
}

AirAlert& AirAlert::getInstance()
{
    auto& slot = instanceSlot();
    // If the constructor throws, the slot stays empty, so a later call tries again.
    if (!slot)
        slot.reset(new AirAlert());
    return *slot;
}

AirAlert::AirAlert()
{
    _context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!_context)
        throw rt::Error(native::CONTEXT_MISSING);
    native::listenToStatusWhileAlive(*_context, _alive, this, &AirAlert::onStatus);
}

AirAlert::~AirAlert() = default;

void AirAlert::showAlert(const std::string& title, const std::string& message, const std::string& button1,
    Callback callback1, std::optional<std::string> button2, Callback callback2)
{
    if (!isSupported())
        return;
    // The entry goes in before the native call, so a tap finds it. button2 is copied, not moved,
    // because it is read again below.
    _pending.push_back(Alert {title, message, button1, std::move(callback1), button2, std::move(callback2)});
    shown = _pending.back();
    if (button2)
        _context->call("AirAlertShowAlert", title, message, button1, *button2);
    else
        _context->call("AirAlertShowAlert", title, message, button1);
}

void AirAlert::onStatus(rt::StatusEvent& event)
{
    if (event.code() == "CLICK")
        click(event.level());
}

void AirAlert::click(const std::string& level)
{
    // A tap always reaches the alert on top, the newest one.
    if (_pending.empty())
        return;
    // The entry leaves the stack and `shown` is updated before the callback runs, so a callback
    // may itself call showAlert.
    Alert alert = std::move(_pending.back());
    _pending.pop_back();
    if (_pending.empty())
        shown.reset();
    else
        shown = _pending.back();
    // Level "1" picks callback2; a level such as "2" picks none, yet the alert has already been
    // popped.
    Callback chosen = level == "0" ? alert.callback1 : level == "1" ? alert.callback2 : nullptr;
    if (chosen)
        chosen();
}

void AirAlert::press(int level)
{
    native::AirAlert::sharedInstance().dismissTop();
    click(std::to_string(level));
}

void AirAlert::setSupportedForTesting(bool supported)
{
    supportedForTesting() = supported;
    // Switching support off leaves the half registered.
    if (supported && !rt::NativeExtensionRegistry::isRegistered(EXTENSION_ID))
        native::AirAlert::registerHalf();
}

void AirAlert::resetForTesting()
{
    supportedForTesting() = false;
    instanceSlot().reset();
    native::AirAlert::sharedInstance().reset();
}

} // namespace brimble
