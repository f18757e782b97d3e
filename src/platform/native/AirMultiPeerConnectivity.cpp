/*
 * Passes peer-to-peer session commands to a native half through one extension context and turns
 * its statuses into events. A single instance, made on first use, owns the context and listens to
 * it. Each command runs through a call() overload that first asks ready(), so where the extension
 * is unsupported it is traced and dropped. Statuses come back through onStatus, which either
 * traces them or dispatches them to listeners.
 */
#include "platform/native/AirMultiPeerConnectivity.h"

#include "platform/native/common/ExtensionSupport.h"
#include "platform/native/halves/AirMultiPeerConnectivity.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"

#include <array>

namespace brimble {

namespace {

constexpr const char* TAG = "[AirMultiPeerConnectivity]";

// A function-local slot, built on first use; the reset hook is registered along with it, so a run
// that never gets here registers none.
std::unique_ptr<AirMultiPeerConnectivity>& instanceSlot()
{
    static std::unique_ptr<AirMultiPeerConnectivity> instance;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::AirMultiPeerConnectivity", &AirMultiPeerConnectivity::resetForTesting};
    return instance;
}

} // namespace

AirMultiPeerConnectivity& AirMultiPeerConnectivity::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new AirMultiPeerConnectivity());
    return *slot;
}

AirMultiPeerConnectivity::AirMultiPeerConnectivity()
{
    // Off device no half is registered from here, so the context may come out null. The object is
    // still usable then: it just has nothing to listen to.
    if (native::manufacturerIsDevice() && !rt::NativeExtensionRegistry::isRegistered(EXTENSION_ID))
        native::AirMultiPeerConnectivity::registerHalf();
    extCtx = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!extCtx) {
        rt::trace(std::string(TAG) + " Error - Extension Context is null.");
        return;
    }
    extCtx->addEventListener(rt::StatusEvent::STATUS, this, &AirMultiPeerConnectivity::onStatus);
}

AirMultiPeerConnectivity::~AirMultiPeerConnectivity()
{
    if (extCtx && !extCtx->disposed())
        extCtx->dispose();
}

void AirMultiPeerConnectivity::resetForTesting()
{
    // Destroying the instance disposes its context; the next getInstance() builds both anew.
    instanceSlot().reset();
}

bool AirMultiPeerConnectivity::isSupported()
{
    // The native side is asked once and the answer is kept. On another platform or without a
    // context the flag stays unset, so a later call tests the conditions again.
    if (!_isInitialized && native::manufacturerIsIOS() && extCtx) {
        // Set before the call: should the call throw, the question is not put a second time.
        _isInitialized = true;
        rt::Value answer = extCtx->call("isSupported");
        _isSupported = answer.isBoolean() && answer.asBoolean();
    }
    return _isSupported;
}

bool AirMultiPeerConnectivity::ready()
{
    // The call() overloads use extCtx without a null test of their own and rely on this check.
    if (isSupported())
        return true;
    rt::trace(std::string(TAG) + " not supported");
    return false;
}

void AirMultiPeerConnectivity::call(std::string_view name)
{
    if (ready())
        extCtx->call(name);
}

void AirMultiPeerConnectivity::call(std::string_view name, const std::string& first)
{
    if (ready())
        extCtx->call(name, first);
}

void AirMultiPeerConnectivity::call(std::string_view name, const std::string& first, const std::string& second)
{
    if (ready())
        extCtx->call(name, first, second);
}

void AirMultiPeerConnectivity::startAssistant(const std::string& serviceType, const std::string& peerName)
{
    call("startAssistant", serviceType, peerName);
}

void AirMultiPeerConnectivity::stopAssistant()
{
    call("stopAssistant");
}
void AirMultiPeerConnectivity::sendMessage(const std::string& message)
{
    call("sendMessage", message);
}

void AirMultiPeerConnectivity::startBrowsing(const std::string& serviceType, const std::string& peerName)
{
    call("startBrowsing", serviceType, peerName);
}

void AirMultiPeerConnectivity::stopBrowsing()
{
    call("stopBrowsing");
}

void AirMultiPeerConnectivity::startDiscovery(const std::string& serviceType, const std::string& peerName)
{
    call("startDiscovery", serviceType, peerName);
}

void AirMultiPeerConnectivity::stopDiscovery()
{
    call("stopDiscovery");
}
void AirMultiPeerConnectivity::stopSession()
{
    call("stopSession");
}

// The code names the event and the level carries its data, such as a message's text, so both have
// to be read.
void AirMultiPeerConnectivity::onStatus(rt::StatusEvent& event)
{
    static constexpr std::array<std::string_view, 5> TYPES {AirMultiPeerConnectivityEvent::FOUND_PEER_EVENT,
        AirMultiPeerConnectivityEvent::LOST_PEER_EVENT, AirMultiPeerConnectivityEvent::CONNECTED_TO_PEER_EVENT,
        AirMultiPeerConnectivityEvent::DISCONNECTED_FROM_PEER_EVENT, AirMultiPeerConnectivityEvent::RECEIVED_MSG_EVENT};
    // Log lines share the status channel with events; they end in the trace and are not
    // dispatched.
    if (event.code() == "LOGGING") {
        rt::trace(std::string(TAG) + " " + event.level());
        return;
    }
    // Codes are compared with the event type names themselves, so the native side must send
    // exactly those strings. An unknown code falls through and is ignored.
    for (std::string_view type : TYPES) {
        if (event.code() == type) {
            dispatchEvent(std::make_shared<AirMultiPeerConnectivityEvent>(type, event.level()));
            return;
        }
    }
}

} // namespace brimble
