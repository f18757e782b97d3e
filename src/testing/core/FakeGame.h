/*
 * Gives tests a game whose answers they set and whose received calls they read back. Constructing
 * a FakeGame makes it what IGame::instance() returns, so code that looks the game up there reaches
 * it without being handed a pointer. Queries answer straight from public fields, which a test
 * fills before the code under test asks; actions mostly append to public vectors and change no
 * other state. Popup and like-result callbacks are stored rather than run, so the test decides
 * when an answer arrives. The service pointers start out null, so a test sets those its code will
 * use.
 */
#pragma once

// A stand-in for the running game, for tests: records every call and registers itself while alive.

#include "core/seams/IGame.h"

#include <string>
#include <vector>

namespace brimble::testing {

class FakeGame : public IGame {
public:
    struct Popup {
        std::string title;
        std::string message;
        // Kept without being called; a test plays the player's answer by invoking it, after
        // checking that it isn't empty.
        std::function<void()> callback;
    };

    // Replaces whichever game was registered before, without remembering it.
    FakeGame() { IGame::setInstance(this); }
    ~FakeGame() override
    {
        // With two fakes alive the later one is registered, so destroying the earlier must not
        // unregister it. Destroying the later one leaves no game registered: the earlier isn't put
        // back.
        if (IGame::instance() == this)
            IGame::setInstance(nullptr);
    }

    std::vector<std::string> loggedErrors; // "title|info"
    std::vector<Popup> popups;
    std::vector<std::string> events;
    // "showMainScreen", "showNoInternetConnectionPopup", "logoutSession", "logout"
    std::vector<std::string> calls;
    // Not owned: the object a test points this at has to outlive its use through networkInfo().
    brim::INetworkInfo* network {nullptr};
    std::string version {"1.0.0"};
    std::shared_ptr<User> user;
    // The signed-in player's shown name.
    std::optional<std::string> userName;
    std::optional<std::string> getUserName() const override { return userName; }

    void logError(const std::string& title, const std::string& info) override
    {
        loggedErrors.push_back(title + "|" + info);
    }
    brim::INetworkInfo* networkInfo() override { return network; }
    // The last argument is dropped, so a test can't learn its value from `popups`.
    void showErrorPopup(const std::string& title, const std::optional<std::string>& message,
        std::function<void()> callback, bool) override
    {
        // A missing message is stored as an empty string, so the record doesn't tell the two
        // apart.
        popups.push_back({title, message.value_or(std::string()), std::move(callback)});
    }
    void showMainScreen() override
    {
        calls.push_back("showMainScreen");
        // The call is already in `calls` when the hook runs, so the hook can see it there. Without
        // the check, an unset hook would throw std::bad_function_call.
        if (onShowMainScreen)
            onShowMainScreen();
    }
    // What the home screen's arrival does to the screens shown before it (the game's replaces them).
    std::function<void()> onShowMainScreen;
    void showNoInternetConnectionPopup() override { calls.push_back("showNoInternetConnectionPopup"); }
    // Recording is all that happens here and in logout(): `user`, `userId` and `facebookLoggedIn`
    // keep their values until the test changes them.
    void logoutSession() override { calls.push_back("logoutSession"); }
    void logout() override { calls.push_back("logout"); }
    void sendUnblockRequest() override { calls.push_back("sendUnblockRequest"); }
    bool isFacebookLoggedIn() const override { return facebookLoggedIn; }
    bool facebookLoggedIn {false};
    std::string appVersion() override { return version; }
    void logEvent(const std::string& eventName, const rt::Value& properties) override
    {
        // Both vectors grow together, so events[i] belongs with eventProperties[i]. A test that
        // clears one between steps must clear the other to keep the indexes matched.
        events.push_back(eventName);
        eventProperties.push_back(properties);
    }
    std::vector<rt::Value> eventProperties;
    // Translations come back as "T(key)" so tests can see which key was asked for.
    std::string getText(const std::string& key) override { return "T(" + key + ")"; }
    std::shared_ptr<User> getUser() const override { return user; }

    std::shared_ptr<SongPlayerManager> songs;
    // Independent of `network`: hasInternetConnection() answers from this flag and doesn't ask the
    // INetworkInfo.
    bool online {true};
    bool vip {false};
    std::vector<std::string> enabledTests;
    // Returns the member itself by reference, as do the other shared_ptr getters: a service
    // assigned later shows through a reference already held, which is valid only while the fake
    // lives.
    const std::shared_ptr<SongPlayerManager>& songPlayerManager() const override { return songs; }
    bool hasInternetConnection() const override { return online; }
    bool isCurrentUserVip() const override { return vip; }
    AdManager* ads {nullptr};
    AdManager* adService() const override { return ads; }
    bool isTestEnabled(const std::string& name) const override
    {
        // Names must match exactly, case included; with the list empty, each test counts as off.
        for (const auto& t : enabledTests)
            if (t == name)
                return true;
        return false;
    }

    // Not derived from `user`: a test that needs the id and the User to agree sets both.
    std::string userId;
    std::optional<std::string> userFacebookId;
    std::shared_ptr<brim::IStorageManager> storage;
    std::shared_ptr<SessionProxy> sessionProxy;
    std::string getUserId() const override { return userId; }
    std::optional<std::string> getUserFacebookId() const override { return userFacebookId; }
    const std::shared_ptr<brim::IStorageManager>& storageManager() const override { return storage; }
    const std::shared_ptr<SessionProxy>& session() const override { return sessionProxy; }

    std::shared_ptr<ServerCallManager> serverCalls;
    std::shared_ptr<IScreenManager> screens;
    std::shared_ptr<DailySpinController> dailySpin;
    const std::shared_ptr<ServerCallManager>& serverCallManager() const override { return serverCalls; }
    const std::shared_ptr<IScreenManager>& screenManager() const override { return screens; }
    const std::shared_ptr<DailySpinController>& dailySpinController() const override { return dailySpin; }
    // Recorded in `calls` as "showLoadingScreen" and "removeLoadingScreen".
    void showLoadingScreen() override { calls.push_back("showLoadingScreen"); }
    void removeLoadingScreen() override { calls.push_back("removeLoadingScreen"); }
    std::shared_ptr<IBBFacebook> facebook;
    const std::shared_ptr<IBBFacebook>& facebookInterface() const override { return facebook; }
    std::shared_ptr<TrackingController> tracking;
    const std::shared_ptr<TrackingController>& trackingController() const override { return tracking; }
    const std::shared_ptr<CarouselController>& carouselController() const override { return carousel; }
    std::shared_ptr<CarouselController> carousel;
    bool userOnline {false};
    bool isCurrentUserOnline() const override { return userOnline; }
    std::shared_ptr<DeepLinkingController> deepLinks;
    const std::shared_ptr<DeepLinkingController>& deepLinkingController() const override { return deepLinks; }
    std::shared_ptr<OffersProxy> offersProxy;
    std::shared_ptr<PlaylistPurchaseManager> purchases;
    std::shared_ptr<QuizController> quiz;
    const std::shared_ptr<OffersProxy>& offers() const override { return offersProxy; }
    const std::shared_ptr<PlaylistPurchaseManager>& playlistPurchaseManager() const override { return purchases; }
    const std::shared_ptr<QuizController>& quizController() const override { return quiz; }
    std::shared_ptr<WeeklyTournamentController> weekly;
    std::shared_ptr<IPushNotificationManager> push;
    const std::shared_ptr<IPushNotificationManager>& pushNotificationManager() const override { return push; }
    bool newPlayer {false};
    bool isNewPlayer() const override { return newPlayer; }
    const std::shared_ptr<WeeklyTournamentController>& weeklyTournamentController() const override { return weekly; }
    std::shared_ptr<ILocalDiscovery> discovery;
    const std::shared_ptr<ILocalDiscovery>& localDiscoveryManager() const override { return discovery; }
    // "start:<name>" and "stop:<name>", oldest first.
    std::vector<std::string> timedEvents;
    // Starts and stops share one list so their interleaving shows: starting a, starting b, then
    // ending a gives "start:a", "start:b", "stop:a". An end without a start is recorded as well.
    void logStartTimedEvent(const std::string& name) override { timedEvents.push_back("start:" + name); }
    void logEndTimedEvent(const std::string& name) override { timedEvents.push_back("stop:" + name); }
    std::shared_ptr<UserFlagsController> userFlags;
    const std::shared_ptr<UserFlagsController>& userFlagsController() const override { return userFlags; }
    // The like questions asked (user id, like ids) and the callback waiting for
    // their results, which a test answers.
    std::vector<std::pair<std::string, rt::Value>> likeQuestions;
    std::function<void(const std::shared_ptr<IsLikedSearchResults>&)> likedDataCallback;
    int likedDataAsked {0};
    void isLiked(const rt::Value& objects, const std::string& likeUserId) override
    {
        // The pair is stored user id first, the reverse of the parameter order.
        likeQuestions.emplace_back(likeUserId, objects);
    }
    void isLikedDataReady(std::function<void(const std::shared_ptr<IsLikedSearchResults>&)> callback) override
    {
        ++likedDataAsked;
        // Only the newest callback is kept, so after two requests likedDataAsked is 2 but just the
        // second can be answered. Calling it doesn't clear it.
        likedDataCallback = std::move(callback);
    }
    // ("like" or "unlike", the liked object), oldest first.
    std::vector<std::pair<std::string, std::shared_ptr<ILikeableObject>>> likes;
    // Repeats aren't merged: liking an object twice leaves two entries. Each entry shares
    // ownership, so the object stays alive as long as the record does.
    void like(const std::shared_ptr<ILikeableObject>& object) override { likes.emplace_back("like", object); }
    void unlike(const std::shared_ptr<ILikeableObject>& object) override { likes.emplace_back("unlike", object); }
    std::shared_ptr<IAmazonMP3> amazon;
    const std::shared_ptr<IAmazonMP3>& amazonMP3Interface() const override { return amazon; }
};

} // namespace brimble::testing
