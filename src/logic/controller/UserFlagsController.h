#pragma once

// The player's flags: changed in the local record at once and on the game server, whose answer
// (every flag) then replaces the local set.

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brimble {

class ServerCallManager;

class UserFlagsController : public AbstractController, public SingleInstance<UserFlagsController> {
public:
    static constexpr const char* INVITED_FACEBOOK_FRIENDS_FOR_PLAYLIST = "InvitedFacebookFriendsForPlaylist";
    static constexpr const char* INVITE_FRIENDS_OFFER = "inviteFriendsOffer";

    UserFlagsController() = default;

    // Both complete with null once the server's answer carried the flags, and fail otherwise;
    // the local change stands either way.
    FuturePtr<rt::Value> addFlag(const std::string& flag, const rt::Value& value = rt::Value::null());
    FuturePtr<rt::Value> deleteFlags(const std::vector<std::string>& flags);

    // Fetches the player's flags from the game server into the player record; completes once they
    // are stored, and fails without a signed-in player or with the request's error.
    virtual FuturePtr<rt::Value> getFlags();
    // Sets the flags' values on the player record and sends them to the game server, whose
    // answer's flags replace the record's; completes then, and fails as addFlag does.
    FuturePtr<rt::Value> setFlags(const rt::Value& flags);
    // How many times setFlags was asked.
    int flagUpdates {0};

    // Where the calls go when no game is running (tests); the game's own client otherwise.
    void setServerCallManager(std::shared_ptr<ServerCallManager> calls) { _calls = std::move(calls); }

private:
    ServerCallManager* serverCallManager() const;
    // Sends the flags with one of the client's flag calls; the answer's flags replace the record's.
    using Call = void (ServerCallManager::*)(const std::string&, const rt::Value&,
        std::function<void(const rt::Value&)>, std::function<void(const rt::Value&)>);
    FuturePtr<rt::Value> send(Call call, const rt::Value& flags);
    static void fetchFlags(ServerCallManager& calls, const std::shared_ptr<TriggerFuture<rt::Value>>& future);
    static void onFlagsReceived(const std::shared_ptr<TriggerFuture<rt::Value>>& future, const rt::Value& body);

    std::shared_ptr<ServerCallManager> _calls;
};

} // namespace brimble
