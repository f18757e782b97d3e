/*
 * Implements five device interfaces without touching a device. Queries return a public field,
 * which a test may change between calls, or a fixed answer. Most commands do nothing, and a few
 * leave a trace in a field. Credentials are handed over within the call itself, whereas the
 * Facebook login and user-info callbacks are stored until the test runs them.
 */
#pragma once

// Small stand-ins for the device services, for tests of the library and of its users: each answers
// from public fields and records what it was asked.

#include "brimsdk/anes/IAirCapabilities.h"
#include "brimsdk/anes/IDeviceUtil.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/anes/INetworkInfo.h"
#include "brimsdk/anes/ISingleSignOn.h"

#include <optional>
#include <string>
#include <vector>

namespace brim::testing {

class FakeDeviceUtil : public IDeviceUtil {
public:
    std::string model {"Nexus 5"};
    std::string getDeviceModel() override { return model; }
};

class FakeNetworkInfo : public INetworkInfo {
public:
    bool connected {true};
    // Independent of connected: setting connected to false leaves isOnWifi() true, so a test of a
    // fully offline device clears both.
    bool wifi {true};
    bool isConnected() override { return connected; }
    bool isOnWifi() override { return wifi; }
};

// The sharing and saving features report themselves unavailable and their commands do nothing.
// Only openURL leaves a record.
class FakeAirCapabilities : public IAirCapabilities {
public:
    std::string osVersion {"19"};
    // Separate from FakeDeviceUtil's model: both start with the same text, but changing one does
    // not change the other.
    std::string deviceModel {"Nexus 5"};
    std::vector<std::string> openedURLs;

    bool hasSmsEnabled() override { return false; }
    void sendMsgWithSms(const std::string&, const std::optional<std::string>&) override { }
    bool hasTwitterEnabled() override { return false; }
    void sendMsgWithTwitter(const std::string&) override { }
    void redirectToTwitterAccount(const std::string&) override { }
    bool canPostPictureOnTwitter() override { return false; }
    void postPictureOnTwitter(const std::string&, const std::shared_ptr<rt::BitmapData>&) override { }
    bool hasInstagramEnabled() override { return false; }
    void postPictureOnInstagram(
        const std::string&, const std::shared_ptr<rt::BitmapData>&, double, double, double, double) override
    {
    }
    bool canSaveOnDisk() override { return false; }
    // The callback is dropped without being called, so code that waits for it gets no answer.
    void saveOnDisk(const std::shared_ptr<rt::BitmapData>&, std::function<void(const rt::Value&)>) override { }
    void redirecToRating(const std::string&, const std::string&) override { }
    void redirectToPageId(const std::string&) override { }
    void processReferralLink(const std::string&) override { }
    void openExternalApplication(const std::vector<std::string>&, const std::optional<std::string>&) override { }
    void openURL(const std::string& url) override { openedURLs.push_back(url); }
    bool canOpenURL(const std::string&) override { return true; }
    std::string getOSVersion() override { return osVersion; }
    std::string getDeviceModel() override { return deviceModel; }
};

class FakeSingleSignOn : public ISingleSignOn {
public:
    // No value means nothing is stored. An empty string still counts as stored credentials.
    std::optional<std::string> credentials;
    // Only reported by isSupported(); the credential calls work the same when it is false.
    bool supported {true};

    void setLoginCredentials(const std::string& text) override { credentials = text; }
    void getLoginCredentials(std::function<void(const std::optional<std::string>&)> callback) override
    {
        // Runs before getLoginCredentials returns, so the caller must be ready for the answer
        // already, and must pass a callable callback. With nothing stored it receives an empty
        // optional.
        callback(credentials);
    }
    void removeLoginCredentials() override { credentials.reset(); }
    bool isSupported() override { return supported; }
};

// Logged out, answering nothing; callbacks are kept so a test can answer them.
class FakeFacebook : public IFacebook {
public:
    // The single source for both login queries, which keeps them opposite. Any value counts as
    // logged in, even an empty string.
    std::optional<std::string> accessToken;
    Done pendingSuccess;
    Done pendingCancel;
    Failed pendingError;
    int logouts {0};

    void initFacebook(const std::string&) override { }
    void activateApp() override { }
    void registerSuffix(const std::string&) override { }
    bool isLogIn() override { return accessToken.has_value(); }
    bool isLogOut() override { return !accessToken.has_value(); }
    double getExpirationTimestamp() override { return 0; }
    bool isFacebookSupported() override { return true; }
    void loginWithFacebook(Done success, Done cancelled, Failed error) override
    {
        // Only the latest attempt is kept: a second login replaces the three callbacks of the
        // first. Running pendingSuccess does not set accessToken, so a test of a successful login
        // sets the token itself, before the callback if the code under test reads it there.
        pendingSuccess = std::move(success);
        pendingCancel = std::move(cancelled);
        pendingError = std::move(error);
    }
    void pairWithFacebook(Done success, Done cancelled, Failed error) override
    {
        // Pairing lands in the same pending fields, so a test answers it like a login and cannot
        // tell the two apart from them.
        loginWithFacebook(std::move(success), std::move(cancelled), std::move(error));
    }
    void logout() override
    {
        // Counts each call, even when no token was held. Pending login callbacks are left in
        // place.
        ++logouts;
        accessToken.reset();
    }
    std::optional<std::string> getAccessToken() override { return accessToken; }
    void storePermissions(const rt::Value&) override { }
    bool hasPermissions(const rt::Value&) override { return false; }
    // None of the three callbacks is kept, so a permission request stays unanswered, and
    // hasPermissions goes on returning false.
    void askPublishPermissions(const rt::Value&, Done, Done, Failed) override { }
    void getMyUserInfo(Callback callback, const rt::Value&) override { myUserInfo.push_back(std::move(callback)); }
    void getUserInfo(const std::string& id, Callback callback, const rt::Value&) override
    {
        userInfo.emplace_back(id, std::move(callback));
    }
    // The answers asked for, waiting for the test to give them.
    std::vector<Callback> myUserInfo;
    // Pairs the requested id with its callback, in call order. Running a callback does not remove
    // its entry, so a test picks answers by index.
    std::vector<std::pair<std::string, Callback>> userInfo;
    // Unlike the user-info calls, this one drops its callback, so a friend list is never
    // delivered.
    void getFriends(Callback) override { }
    void inviteFriends(const std::string&, const rt::Value&, Callback, const rt::Value&) override { }
    void deleteInvites() override { }
    // Posts are neither recorded nor answered, here or through postWithGraphApi.
    void post(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
        const std::optional<std::string>&, Callback, const std::string&, const rt::Value&) override
    {
    }
    void postWithGraphApi(const std::string&, const std::string&, const std::string&, const std::string&,
        const std::string&, const std::optional<std::string>&, Callback, const std::string&, const rt::Value&) override
    {
    }
    std::string openGraphNameSpace() override { return {}; }
    void postOGAction(const std::string&, const std::string&, const rt::Value&, const std::string&) override { }
    void queryOpenGraph(const std::string&, const rt::Value&, Callback) override { }
    void likeOnFacebookAction(const std::string&, const rt::Value&, Callback) override { }
    void unlikeOnFacebookAction(const std::string&) override { }
    void fetchLikePageOnFacebook(const std::string&) override { }
    bool isLikingPageOnFacebook(const std::string&) override { return false; }
};

} // namespace brim::testing
