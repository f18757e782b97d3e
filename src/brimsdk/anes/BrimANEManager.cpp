/*
 * Fills and replaces the service slots of the registry. Every setter hands its slot, the new
 * service and a warning text to one helper, which decides whether the change is worth a warning
 * and then stores the service. The constructor bypasses that helper and so never warns. Storage is
 * not a slot: it is fetched from its singleton on each call.
 */
#include "brimsdk/anes/BrimANEManager.h"

#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/utils/BrimLogger.h"

namespace brim {

namespace {

// Takes the slot by reference so that it changes the member itself. Filling an empty slot is
// silent, and so is storing null in one.
template<typename T> void replaceSlot(std::shared_ptr<T>& slot, std::shared_ptr<T> value, std::string_view warning)
{
    // Compares the pointers, not the objects: with A in the slot, setting A again is silent, while
    // a second object of the same class warns.
    if (slot && slot != value)
        BrimLogger::warn(warning);
    // Drops the registry's share of the old service, which is destroyed here if nobody else holds
    // it.
    slot = std::move(value);
}

} // namespace

// The parameters come in a different order from the members; the initializers follow the members'
// declaration order, which is the order in which they run.
BrimANEManager::BrimANEManager(std::shared_ptr<IDeviceUtil> deviceUtil, std::shared_ptr<INetworkInfo> networkInfo,
    std::shared_ptr<IDeviceIdProvider> deviceIdProvider, std::shared_ptr<IAirCapabilities> airCapabilities,
    std::shared_ptr<IFacebook> facebook, std::shared_ptr<IGoogleCloudStorageUpload> googleCloudStorageUploadManager,
    std::shared_ptr<ISingleSignOn> singleSignOn, std::shared_ptr<IPinterest> pinterest)
    : _facebook(std::move(facebook))
    , _googleCloudStorageUploadManager(std::move(googleCloudStorageUploadManager))
    , _airCapabilities(std::move(airCapabilities))
    , _pinterest(std::move(pinterest))
    , _deviceUtil(std::move(deviceUtil))
    , _networkInfo(std::move(networkInfo))
    , _deviceIDProvider(std::move(deviceIdProvider))
    , _singleSignOn(std::move(singleSignOn))
{
}

void BrimANEManager::setFacebook(std::shared_ptr<IFacebook> value)
{
    replaceSlot(_facebook, std::move(value), "IFacebook has already been set! Overwriting...");
}

void BrimANEManager::setGoogleCloudStorageUploadManager(std::shared_ptr<IGoogleCloudStorageUpload> value)
{
    replaceSlot(_googleCloudStorageUploadManager, std::move(value),
        "IGoogleCloudStorageUpload has already been set! Overwriting...");
}

void BrimANEManager::setAirCapabilities(std::shared_ptr<IAirCapabilities> value)
{
    replaceSlot(_airCapabilities, std::move(value), "IAirCapabilities has already been set! Overwriting...");
}

void BrimANEManager::setPinterest(std::shared_ptr<IPinterest> value)
{
    replaceSlot(_pinterest, std::move(value), "IPinterest has already been set! Overwriting...");
}

void BrimANEManager::setDeviceUtil(std::shared_ptr<IDeviceUtil> value)
{
    replaceSlot(_deviceUtil, std::move(value), "IDeviceUtil has already been set! Overwriting...");
}

void BrimANEManager::setNetworkInfo(std::shared_ptr<INetworkInfo> value)
{
    replaceSlot(_networkInfo, std::move(value), "INetworkInfo has already been set! Overwriting...");
}

void BrimANEManager::setDeviceIDProvider(std::shared_ptr<IDeviceIdProvider> value)
{
    // The text names the interface, whose spelling differs from the setter's. The tests compare
    // the whole line, so the two must change together.
    replaceSlot(_deviceIDProvider, std::move(value), "IDeviceIdProvider has already been set! Overwriting...");
}

void BrimANEManager::setSingleSignOn(std::shared_ptr<ISingleSignOn> value)
{
    replaceSlot(_singleSignOn, std::move(value), "ISingleSignOn has already been set! Overwriting...");
}

// Can be const because the registry holds no storage of its own; every registry returns the same
// object.
IStorageManager& BrimANEManager::storage() const
{
    return StorageManager::instance();
}

} // namespace brim
