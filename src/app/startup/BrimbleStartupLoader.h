#pragma once

#include "app/startup/MiniRequest.h"
#include "core/seams/IStartupLoader.h"

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// The three requests the game needs first, sent while the rest of the program starts: the game
// server's version check ("/version/"), its lookup or creation of the player's record
// ("/user/get-create-grando/") and the platform's client initialisation ("/api/client/init").
// They leave only when the credential store (or a cached user record of an older build) holds an
// auth token. The game takes their answers
// from here instead of asking again: it registers a callback with onVersion, onBrimbleInit or
// onGrandwellInit and, when the matching success getter is false, sends the request itself.
//
// The auth token is held in memory for the requests only and never logged.
class BrimbleStartupLoader : public IStartupLoader {
public:
    using Callback = IStartupLoader::Callback;
    using DeviceIdsCallback = std::function<void(const rt::Value& deviceIds)>;

    static constexpr std::string_view USER_DATA_FILE = "brimMyUserData.amf";
    static constexpr std::string_view API_VERSION = "1.3.0";
    // The same salt as the platform library's device id.
    static constexpr std::string_view DEVICE_ID_SALT = "org.quillbrooke";
    static constexpr double DEVICE_IDS_TIMEOUT_MS = 3000;

    // The single instance, made on first use; the core's IStartupLoader::current() from then on.
    static BrimbleStartupLoader& instance();
    // Throws rt::Error "stop that" when the single instance exists already.
    BrimbleStartupLoader();
    ~BrimbleStartupLoader();
    BrimbleStartupLoader(const BrimbleStartupLoader&) = delete;
    BrimbleStartupLoader& operator=(const BrimbleStartupLoader&) = delete;

    // Reads the cached record and starts the requests; called once, by the pre-loader.
    void init();

    // Hands the decoded answer (or null) to `callback` as the request holder allows (see
    // MiniRequest); with no holder yet, calls it at once with null.
    void onVersion(Callback callback) override;
    void onBrimbleInit(Callback callback) override;
    void onGrandwellInit(Callback callback) override;

    // The request completed with a non-null answer that has not been handed out yet.
    bool versionSuccess() const override;
    bool brimbleInitSuccess() const override;
    bool grandwellInitSuccess() const override;

    // The value stored in that file of the user-data directory (the cache directory on iOS, the
    // storage directory elsewhere), or null when it cannot be read.
    rt::Value _getData(std::string_view filename) const;
    // The manufacturer text, a blank and the device model.
    std::string _getDeviceType() const;
    static bool _isiOS();
    // Collects the three device identifiers; calls back once, after all three answered or after
    // DEVICE_IDS_TIMEOUT_MS with those that did.
    void _getDeviceIds(DeviceIdsCallback callback);

    // Drops the instance (and with it any request in flight).
    static void resetForTesting();

private:
    static void hand(const std::shared_ptr<MiniRequest>& holder, Callback callback);
    static bool succeeded(const std::shared_ptr<MiniRequest>& holder);

    std::shared_ptr<MiniRequest> _version;
    std::shared_ptr<MiniRequest> _bbInit;
    std::shared_ptr<MiniRequest> _grandoInit;
    // Expires with this object, so that late device-id answers and timers find it gone.
    std::shared_ptr<const int> _lifetime {std::make_shared<const int>(0)};
};

} // namespace brimble
