/*
 * Replaces device services with independent fakes that a test steers by setting public fields and
 * checks by reading public lists afterwards. Calls return at once and reach no device. Callbacks
 * passed to the Facebook fake are dropped, so flows that wait for one stop there, while the
 * discovery fake keeps its callback for the test to fire. The lists only grow during a fake's
 * life, which makes the order of calls checkable but means a test reusing a fake must clear them
 * itself.
 */
#pragma once

// Small stand-ins for the game's device services, for tests: each answers from public fields and
// records what it was asked.

#include "core/seams/IAmazonMP3.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IJsonUtil.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/IPushNotificationManager.h"
#include "core/seams/ITracker.h"
#include "runtime/json/JSON.h"

#include <optional>
#include <string>
#include <vector>

namespace brimble::testing {

// Logged out unless a test gives it an access token; every call is recorded by name.
class FakeBBFacebook : public IBBFacebook {
public:
    // The single source of the login state: isLogIn, isLogOut and getAccessToken all read it and
    // cannot disagree. An empty string still counts as logged in, because only the presence of a
    // value is tested.
    std::optional<std::string> accessToken;
    // One answer for whatever permissions are asked about; storePermissions does not change it.
    bool permissions {false};
    bool likingPage {false};
    // Not a full log: the calls with empty bodies, such as getFriends, post and postOGAction, and
    // the plain queries add nothing, so an empty list does not prove that Facebook was left alone.
    std::vector<std::string> calls;
    std::vector<std::string> suffixes;
    std::vector<std::string> facebookIds;
    // The arguments of the last postWithGraphApi, in order.
    std::vector<std::string> lastPost;

    void initFacebook(const std::string& facebookId) override
    {
        calls.push_back("initFacebook");
        facebookIds.push_back(facebookId);
    }
    void activateApp() override { calls.push_back("activateApp"); }
    void registerSuffix(const std::string& suffix) override
    {
        calls.push_back("registerSuffix");
        suffixes.push_back(suffix);
    }
    bool isLogIn() override { return accessToken.has_value(); }
    bool isLogOut() override { return !accessToken.has_value(); }
    double getExpirationTimestamp() override { return 0; }
    bool isFacebookSupported() override { return true; }
    // Neither sets the token nor calls back, so the player stays logged out until the test fills
    // `accessToken`.
    void loginWithFacebook(Done, Done, Failed) override { calls.push_back("loginWithFacebook"); }
    void pairWithFacebook(Done, Done, Failed) override { calls.push_back("pairWithFacebook"); }
    void logout() override
    {
        calls.push_back("logout");
        // Dropping the token makes isLogIn answer false from the next call on.
        accessToken.reset();
    }
    std::optional<std::string> getAccessToken() override { return accessToken; }
    void storePermissions(const rt::Value&) override { }
    bool hasPermissions(const rt::Value&) override { return permissions; }
    void askPublishPermissions(const rt::Value&, Done, Done, Failed) override { }
    void getMyUserInfo(Callback, const rt::Value&) override { }
    void getUserInfo(const std::string&, Callback, const rt::Value&) override { }
    void getFriends(Callback) override { }
    void inviteFriends(const std::string&, const rt::Value&, Callback, const rt::Value&) override { }
    void inviteFriendsWithFilters(const std::string&, const rt::Value&, Callback, const rt::Value&) override
    {
        calls.push_back("inviteFriendsWithFilters");
    }
    void deleteInvites() override { calls.push_back("deleteInvites"); }
    void post(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
        const std::optional<std::string>&, Callback, const std::string&, const rt::Value&) override
    {
    }
    void postWithGraphApi(const std::string& name, const std::string& picture, const std::string& link,
        const std::string& caption, const std::string& description, const std::optional<std::string>& to, Callback,
        const std::string& message, const rt::Value&) override
    {
        calls.push_back("postWithGraphApi");
        // Overwritten by each post, so it describes the latest one. A missing recipient becomes
        // "(none)", which keeps it distinct from an empty one. The callback and the last argument
        // are not kept.
        lastPost = {name, picture, link, caption, description, to.value_or("(none)"), message};
    }
    std::string openGraphNameSpace() override { return {}; }
    void postOGAction(const std::string&, const std::string&, const rt::Value&, const std::string&) override { }
    void queryOpenGraph(const std::string&, const rt::Value&, Callback) override { }
    void likeOnFacebookAction(const std::string&, const rt::Value&, Callback) override { }
    void unlikeOnFacebookAction(const std::string&) override { }
    void fetchLikePageOnFacebook(const std::string&) override { }
    bool isLikingPageOnFacebook(const std::string&) override { return likingPage; }
};

class FakePushNotificationManager : public IPushNotificationManager {
public:
    // Registering only counts; it produces no token, so a test that needs one sets `pushToken`.
    int registrations {0};
    std::vector<int> badges;
    std::optional<std::string> pushToken;

    std::optional<std::string> token() override { return pushToken; }
    void registerForPushNotifications() override { ++registrations; }
    void setBadgeNumberValue(int value) override { badges.push_back(value); }
    std::vector<std::string> notifications; // "text@time/recurrence#id"
    void sendLocalNotification(const std::string& text, std::int64_t time, int recurrence, int id = 0) override
    {
        // For example, text "Hi" at time 5000 with recurrence 0 and id 7 is kept as "Hi@5000/0#7".
        // Nothing is scheduled, and a time in the past is recorded like any other.
        notifications.push_back(
            text + "@" + std::to_string(time) + "/" + std::to_string(recurrence) + "#" + std::to_string(id));
    }
    std::vector<int> cancelled;
    // The id is noted, but the matching entry stays in `notifications`; a test that wants what is
    // still pending must compare the two lists. A call without an id records 0.
    void cancelLocalNotification(int id = 0) override { cancelled.push_back(id); }
};

// Decodes with the runtime's JSON reader.
class FakeJsonUtil : public IJsonUtil {
public:
    rt::Value decode(std::string_view value) override { return rt::JSON::parse(value); }
};

class FakeAmazonMP3 : public IAmazonMP3 {
public:
    // The songs opened, oldest first.
    std::vector<const Song*> opened;
    // Keeps the address, not a copy: the song must outlive the test's use of the list, and
    // comparing entries checks for the same object, not equal content.
    void openSong(const Song& song) override { opened.push_back(&song); }
};

class FakeLocalDiscovery : public ILocalDiscovery {
public:
    // Read by isSupported alone. The start calls are recorded even when this is false, so a test
    // can see whether the caller asked first.
    bool supported {true};
    // "start:<serviceType>:<peerName>" and "stop", oldest first.
    std::vector<std::string> calls;

    bool isSupported() override { return supported; }
    void startAssistant(const std::string& serviceType, const std::string& peerName) override
    {
        calls.push_back("start:" + serviceType + ":" + peerName);
    }
    void stopAssistant() override { calls.push_back("stop"); }
    // "discover:<serviceType>:<peerName>" and "stopDiscovery" join the calls; report() plays a found peer.
    void setFoundPeerCallback(std::function<void(const std::string&)> callback) override
    {
        // Replaces any earlier callback and leaves no entry in `calls`.
        found = std::move(callback);
    }
    void startDiscovery(const std::string& serviceType, const std::string& peerName) override
    {
        calls.push_back("discover:" + serviceType + ":" + peerName);
    }
    void stopDiscovery() override { calls.push_back("stopDiscovery"); }
    // Runs the callback directly, before returning, and does nothing while none is set.
    // stopDiscovery does not clear the callback, so a peer reported after stopping still reaches
    // it.
    void report(const std::string& peerId)
    {
        if (found)
            found(peerId);
    }
    std::function<void(const std::string&)> found;
};

// Records every call as "init", "event:<type>", "error:<id>:<message>", "start:<type>", "stop:<type>".
class FakeTracker : public ITracker {
public:
    // One list for every kind of call, so the order between, say, a start and an event can be
    // checked. It also holds "userId:<id>" and "userInfo:<age>:<gender>" entries.
    std::vector<std::string> calls;

    void init() override { calls.push_back("init"); }
    // The event's data is dropped, so two events of the same type look alike here.
    void logEvent(const std::string& type, const rt::Value&) override { calls.push_back("event:" + type); }
    void logError(const std::string& errorId, const std::string& message) override
    {
        calls.push_back("error:" + errorId + ":" + message);
    }
    void startTimedEvent(const std::string& type) override { calls.push_back("start:" + type); }
    void stopTimedEvent(const std::string& type) override { calls.push_back("stop:" + type); }
    void setUserId(const std::string& userId) override { calls.push_back("userId:" + userId); }
    void setUserInfo(int age, const std::string& gender) override
    {
        calls.push_back("userInfo:" + std::to_string(age) + ":" + gender);
    }
};

} // namespace brimble::testing
