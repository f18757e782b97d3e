/*
 * Declares a registry of shared pointers to device services, one slot for each interface. A slot
 * is null until the constructor or a setter fills it, and its getter exposes it as it stands, so
 * callers must expect null. The registry shares ownership of what it holds until the slot is
 * replaced or the registry is destroyed. Storage is reached through the same object but is not
 * replaceable.
 */
#pragma once

#include <memory>

namespace brim {

// Forward declarations suffice because the registry only stores and passes shared pointers. Code
// that calls a service must include that interface's own header.
class IAirCapabilities;
class IDeviceIdProvider;
class IDeviceUtil;
class IFacebook;
class IGoogleCloudStorageUpload;
class INetworkInfo;
class IPinterest;
class ISingleSignOn;
class IStorageManager;

// The registry in which the game places its device services before configuring the library. The
// library reads a slot whenever it needs the service; nothing is cached or announced. Replacing a
// filled slot with another object (null included) warns and then replaces it.
class BrimANEManager {
public:
    // Every argument may be left out, which leaves its slot empty. Explicit keeps a lone
    // device-util pointer from turning into a registry by conversion. A nullptr fits any position,
    // so count the places when skipping a service.
    explicit BrimANEManager(std::shared_ptr<IDeviceUtil> deviceUtil = nullptr,
        std::shared_ptr<INetworkInfo> networkInfo = nullptr,
        std::shared_ptr<IDeviceIdProvider> deviceIdProvider = nullptr,
        std::shared_ptr<IAirCapabilities> airCapabilities = nullptr, std::shared_ptr<IFacebook> facebook = nullptr,
        std::shared_ptr<IGoogleCloudStorageUpload> googleCloudStorageUploadManager = nullptr,
        std::shared_ptr<ISingleSignOn> singleSignOn = nullptr, std::shared_ptr<IPinterest> pinterest = nullptr);

    // Returns a reference to the slot itself, which shows a later replacement. Copy the pointer to
    // keep using one service across a call to the setter.
    const std::shared_ptr<IFacebook>& facebook() const { return _facebook; }
    void setFacebook(std::shared_ptr<IFacebook> value);
    const std::shared_ptr<IGoogleCloudStorageUpload>& googleCloudStorageUploadManager() const
    {
        return _googleCloudStorageUploadManager;
    }
    void setGoogleCloudStorageUploadManager(std::shared_ptr<IGoogleCloudStorageUpload> value);
    const std::shared_ptr<IAirCapabilities>& airCapabilities() const { return _airCapabilities; }
    void setAirCapabilities(std::shared_ptr<IAirCapabilities> value);
    const std::shared_ptr<IPinterest>& pinterest() const { return _pinterest; }
    void setPinterest(std::shared_ptr<IPinterest> value);
    const std::shared_ptr<IDeviceUtil>& deviceUtil() const { return _deviceUtil; }
    void setDeviceUtil(std::shared_ptr<IDeviceUtil> value);
    const std::shared_ptr<INetworkInfo>& networkInfo() const { return _networkInfo; }
    void setNetworkInfo(std::shared_ptr<INetworkInfo> value);
    const std::shared_ptr<IDeviceIdProvider>& deviceIDProvider() const { return _deviceIDProvider; }
    void setDeviceIDProvider(std::shared_ptr<IDeviceIdProvider> value);
    const std::shared_ptr<ISingleSignOn>& singleSignOn() const { return _singleSignOn; }
    void setSingleSignOn(std::shared_ptr<ISingleSignOn> value);

    // The library's own storage, StorageManager::instance().
    IStorageManager& storage() const;

private:
    // Members are initialized in this order, whatever the order of the constructor's parameters.
    std::shared_ptr<IFacebook> _facebook;
    std::shared_ptr<IGoogleCloudStorageUpload> _googleCloudStorageUploadManager;
    std::shared_ptr<IAirCapabilities> _airCapabilities;
    std::shared_ptr<IPinterest> _pinterest;
    std::shared_ptr<IDeviceUtil> _deviceUtil;
    std::shared_ptr<INetworkInfo> _networkInfo;
    std::shared_ptr<IDeviceIdProvider> _deviceIDProvider;
    std::shared_ptr<ISingleSignOn> _singleSignOn;
};

} // namespace brim
