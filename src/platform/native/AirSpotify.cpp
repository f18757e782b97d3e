/*
 * Passes two requests to the native half, whether the streaming app is installed and opening a
 * link in it, and traces the half's log statuses. Both requests need a supported device and an
 * extension context; without either, the question answers false and the opening does nothing. A
 * single object, created on first use, holds the context.
 */
#include "platform/native/AirSpotify.h"

#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

namespace {

std::unique_ptr<AirSpotify>& instanceSlot()
{
    static std::unique_ptr<AirSpotify> instance;
    // Registered once, at the first use of the slot.
    static const rt::testing::ResetOnce resetRegistration {"brimble::AirSpotify", &AirSpotify::resetForTesting};
    return instance;
}

} // namespace

AirSpotify& AirSpotify::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new AirSpotify());
    return *slot;
}

AirSpotify::AirSpotify()
{
    extCtx = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    // Returns before the subscription below, which dereferences the context. The object stays
    // usable, and its methods check for the null context themselves.
    if (!extCtx) {
        rt::trace("[AirSpotify] Error - Extension Context is null.");
        return;
    }
    native::listenToStatusWhileAlive(*extCtx, _alive, this, &AirSpotify::onStatus);
}

AirSpotify::~AirSpotify() = default;

bool AirSpotify::isAneSupported()
{
    return native::manufacturerIsDevice();
}

bool AirSpotify::isSpotifyInstalled()
{
    if (!isAneSupported() || !extCtx)
        return false;
    return extCtx->call("isSpotifyInstalled").toBoolean();
}

void AirSpotify::openOnSpotify(const std::string& spotifyURL)
{
    // Both lines are traced even if nothing is opened, so they do not prove that the half was
    // called.
    rt::trace("[AirSpotify] Entering openOnSpotify");
    if (isAneSupported() && extCtx)
        extCtx->call("goToSpotify", spotifyURL);
    rt::trace("[AirSpotify] Exiting openOnSpotify");
}

void AirSpotify::onStatus(rt::StatusEvent& event)
{
    // Statuses with another code are dropped.
    if (event.code() == "LOGGING")
        rt::trace("[AirSpotify] " + event.level());
}

void AirSpotify::resetForTesting()
{
    instanceSlot().reset();
}

} // namespace brimble
