#pragma once

// Stand-in of the game server client, kept to the operations the start-up calls: the version
// handshake is real (one check in flight, waiting callbacks answered by the same reply); every
// other call is recorded and answered by nobody until the game server client exists.

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class URLLoader;
}

namespace brimble {

class ServerCallManager {
public:
    // Receives the decoded answer object (or null for calls that decode and fail).
    using Callback = std::function<void(const rt::Value&)>;
    // Receives the loaded reply's data: the body text as the server sent it.
    using LoadCallback = std::function<void(const rt::Value& data)>;

    // A call as it was asked for.
    struct Call {
        std::string name;
        rt::Value args;
        Callback callback;
        Callback failCallback;
        LoadCallback loadCallback;
    };

    ServerCallManager();
    ~ServerCallManager();
    ServerCallManager(const ServerCallManager&) = delete;
    ServerCallManager& operator=(const ServerCallManager&) = delete;

    // The game server's root URL from the last answer that carried one; none before.
    static const std::optional<std::string>& serverUrl();

    // Asks whether this build is served; `callback` gets the answer object with "isRightVersion"
    // set once the next answer arrives. Callers that ask while a check runs wait for its answer.
    void checkVersion(Callback callback);
    bool checkingVersion() const { return _checkingVersion; }

    // Whether the device is online now.
    bool hasInternetConnection();

    void logout(const std::string& userId, const std::string& deviceType);
    void getPushToken(const rt::Value& data, Callback callback);
    void like(const rt::Value& objects, const std::string& userId, const std::string& fbAccessToken);
    void unlike(const rt::Value& objects, const std::string& userId, const std::string& fbAccessToken);
    void getLikedObjects(const rt::Value& users, const rt::Value& objects, const std::string& fbAccessToken,
        Callback callback, Callback failCallback);
    void processYouTubePermalink(const std::string& songId, const std::string& userId, LoadCallback callback);
    void sendMobileVersionEmail(const std::string& userId, const std::string& emailAddress, Callback callback);
    void sendMobileVersionText(const std::string& userId, const std::string& phoneNumber, Callback callback);
    void sendRateFeedback(const std::string& userId, const std::string& feedback, int rate);
    void trackCampaignClick(int counter, const std::string& campaignId);

    // The recorded calls, oldest first.
    const std::vector<Call>& calls() const { return _calls; }
    // The recorded calls of that name.
    std::vector<Call> callsNamed(const std::string& name) const;

    // Interprets an answer: sets the root URL and "isRightVersion", then answers every waiting
    // callback with the same object.
    void onCheckVersion(rt::Value data);

    static void resetForTesting();

private:
    void doCheckVersion();
    void sendVersionRequest(const std::shared_ptr<bool>& answered);
    void onServerError();
    void record(std::string name, rt::Value args, Callback callback = nullptr, Callback failCallback = nullptr,
        LoadCallback loadCallback = nullptr);

    bool _checkingVersion {false};
    std::vector<Callback> _checkVersionCallbacks;
    std::shared_ptr<rt::URLLoader> _versionLoader;
    std::vector<Call> _calls;
    // Handlers of requests in flight check it, so that none runs after this object is gone.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
