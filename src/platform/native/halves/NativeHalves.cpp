/*
 * Registers the native halves by calling each class's registerHalf in turn, whatever the device
 * profile, and looks at no result.
 */
#include "platform/native/halves/NativeHalves.h"

#include "platform/native/halves/AirAACPlayerManager.h"
#include "platform/native/halves/AirAlert.h"
#include "platform/native/halves/AirAmazonMP3.h"
#include "platform/native/halves/AirCapabilities.h"
#include "platform/native/halves/AirCrashlytics.h"
#include "platform/native/halves/AirDeviceId.h"
#include "platform/native/halves/AirFacebook.h"
#include "platform/native/halves/AirFlurry.h"
#include "platform/native/halves/AirMoPub.h"
#include "platform/native/halves/AirMultiPeerConnectivity.h"
#include "platform/native/halves/AirNetworkInfo.h"
#include "platform/native/halves/AirPushNotification.h"
#include "platform/native/halves/AirSpotify.h"
#include "platform/native/halves/KeyboardSize.h"
#include "platform/native/halves/SingleSignOn.h"

namespace brimble::native {

// Nothing collects the classes by itself: a new half needs its include above and its own call
// here. The function keeps no flag of an earlier run, so a second call goes through every
// registration again. What a half needs in order to register has to be in place before this is
// called.
void registerNativeHalves()
{
    AirAlert::registerHalf();
    AirAACPlayerManager::registerHalf();
    AirFlurry::registerHalf();
    AirAmazonMP3::registerHalf();
    AirSpotify::registerHalf();
    AirNetworkInfo::registerHalf();
    AirDeviceId::registerHalf();
    AirCapabilities::registerHalf();
    KeyboardSize::registerHalf();
    AirCrashlytics::registerHalf();
    SingleSignOn::registerHalf();
    AirFacebook::registerHalf();
    AirMoPub::registerHalf();
    AirMultiPeerConnectivity::registerHalf();
    AirPushNotification::registerHalf();
}

} // namespace brimble::native
