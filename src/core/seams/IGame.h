#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brim {
class IDeviceIdProvider;
class INetworkInfo;
class IStorageManager;
} // namespace brim

namespace brimble {

class AdManager;
class DailySpinController;
class CarouselController;
class ChatController;
class DeepLinkingController;
class IBBFacebook;
class ILocalDiscovery;
class InGameMsgController;
class IPushNotificationManager;
class TrackingController;
class IJsonUtil;
class OffersProxy;
class ServerCallManager;
class WeeklyTournamentController;
class User;
class SessionProxy;
class SongPlayerManager;
class IScreenManager;
class QuizController;
class OffersProxy;
class PlaylistPurchaseManager;
class SessionController;
class UserFlagsController;
class IsLikedSearchResults;
class IAmazonMP3;
class ILikeableObject;
class ILiveManager;

// What the logger and the controllers need of the running game. The game object implements it and
// registers itself first thing in its constructor, so that parts it builds can already reach it;
// tests put a fake behind it.
class IGame {
public:
    virtual ~IGame() = default;

    // The running game, or null before it exists.
    static IGame* instance() { return s_instance; }
    // The game sets itself here when it is built and clears it (null) when it goes away.
    static void setInstance(IGame* game) { s_instance = game; }

    // Deployment settings of the product, with built-in defaults: the support page, the privacy
    // policy and terms of use pages, the push service's sender id, the game's web home page (the
    // store link of platforms that are neither Android nor iOS) and the cover-image host. They
    // hold without a running game, so the screens that show them need none.
    static const std::string& HELP_URL();
    static const std::string& PRIVACY_POLICY_URL();
    static const std::string& TOS_URL();
    static const std::string& GOOGLE_PLAY_ACCOUNT();
    static const std::string& DEFAULT_APP_URL();
    static const std::string& IMAGE_CDN_ROOT_PATH();
    static void setHELP_URL(std::string value);
    static void setPRIVACY_POLICY_URL(std::string value);
    static void setTOS_URL(std::string value);
    static void setGOOGLE_PLAY_ACCOUNT(std::string value);
    static void setDEFAULT_APP_URL(std::string value);
    static void setIMAGE_CDN_ROOT_PATH(std::string value);

    // Opens a web page or store link in the system browser or store, through the opener plugged in
    // here, else through the program's navigation handler.
    using UrlOpener = std::function<void(const std::string& url)>;
    static void setUrlOpener(UrlOpener opener);
    static void openUrl(const std::string& url);
    // The built-in addresses again, and no opener.
    static void resetLinksForTesting();

    // Error lines reach the analytics trackers through this.
    virtual void logError(const std::string& title, const std::string& info) = 0;
    // The network-status service; null until the game has stored it.
    virtual brim::INetworkInfo* networkInfo() = 0;

    // The generic popups and flows the shared error mapping opens. Without a message the popup
    // says that the session has ended.
    virtual void showErrorPopup(const std::string& title, const std::optional<std::string>& message,
        std::function<void()> callback, bool useNative)
        = 0;
    virtual void showMainScreen() = 0;
    virtual void showNoInternetConnectionPopup() = 0;
    // The session controller's logout.
    virtual void logoutSession() = 0;
    // The game's own logout: platform and game server sign-out, local data and state cleared.
    virtual void logout() = 0;
    // The application's version number, sent with the version check.
    virtual std::string appVersion() = 0;
    // The tracking controller's analytics event.
    virtual void logEvent(const std::string& eventName, const rt::Value& properties) = 0;
    // The translation service's text for a key.
    virtual std::string getText(const std::string& key) = 0;
    // The session's current player record, or null when none is loaded.
    virtual std::shared_ptr<User> getUser() const { return nullptr; }

    // What the song samples ask of the game; a game without them answers with these defaults.
    virtual const std::shared_ptr<SongPlayerManager>& songPlayerManager() const
    {
        static const std::shared_ptr<SongPlayerManager> none;
        return none;
    }
    virtual bool hasInternetConnection() const { return true; }
    virtual bool isCurrentUserVip() const { return false; }
    // Whether the signed-in player shows as online.
    virtual bool isCurrentUserOnline() const { return false; }
    // The ad service whose banner the screen manager shows and hides; null where there is none.
    virtual AdManager* adService() const { return nullptr; }
    // Whether the player is logged in to the social network.
    virtual bool isFacebookLoggedIn() const { return false; }
    // Whether the device model is one of Amazon's.
    virtual bool isAmazon() const { return false; }
    // The signed-in player's display name, when one is known.
    virtual std::optional<std::string> getUserName() const { return std::nullopt; }
    // Opens the support page that asks for a disabled chat to be restored.
    virtual void sendUnblockRequest() { }
    // Whether the named A/B test is enabled for this player.
    virtual bool isTestEnabled(const std::string&) const { return false; }

    // What the quiz engine asks of the game; a game without them answers with these defaults.
    // The signed-in player's game id, "" without one.
    virtual std::string getUserId() const { return {}; }
    virtual std::optional<std::string> getUserFacebookId() const { return std::nullopt; }
    virtual const std::shared_ptr<brim::IStorageManager>& storageManager() const
    {
        static const std::shared_ptr<brim::IStorageManager> none;
        return none;
    }
    virtual const std::shared_ptr<SessionProxy>& session() const
    {
        static const std::shared_ptr<SessionProxy> none;
        return none;
    }
    // The social-network interface and the weekly clock the challenge controllers call.
    virtual const std::shared_ptr<IBBFacebook>& facebookInterface() const { return none<IBBFacebook>(); }
    virtual const std::shared_ptr<WeeklyTournamentController>& weeklyTournamentController() const
    {
        return none<WeeklyTournamentController>();
    }

    // What the live mode asks of the game; a game without them answers with these defaults.
    virtual const std::shared_ptr<IScreenManager>& screenManager() const { return none<IScreenManager>(); }
    // The live tournament mode, for the home screen's way into it.
    virtual std::shared_ptr<ILiveManager> liveManagerInterface() const { return nullptr; }
    virtual const std::shared_ptr<QuizController>& quizController() const { return none<QuizController>(); }
    virtual const std::shared_ptr<OffersProxy>& offers() const { return none<OffersProxy>(); }
    virtual const std::shared_ptr<PlaylistPurchaseManager>& playlistPurchaseManager() const
    {
        return none<PlaylistPurchaseManager>();
    }
    virtual const std::shared_ptr<SessionController>& sessionController() const { return none<SessionController>(); }
    virtual const std::shared_ptr<UserFlagsController>& userFlagsController() const
    {
        return none<UserFlagsController>();
    }
    // What the daily spin asks of the game besides.
    virtual const std::shared_ptr<ServerCallManager>& serverCallManager() const { return none<ServerCallManager>(); }
    virtual const std::shared_ptr<DailySpinController>& dailySpinController() const
    {
        return none<DailySpinController>();
    }
    virtual void showLoadingScreen() { }
    // What the interstitial conditions ask of the game; a game without them answers with these.
    virtual bool isNewPlayer() const { return false; }
    virtual bool userLikePage(const std::string&) { return false; }
    virtual bool hasInstalledNatterly() const { return false; }
    virtual const std::shared_ptr<IPushNotificationManager>& pushNotificationManager() const
    {
        return none<IPushNotificationManager>();
    }
    virtual void removeLoadingScreen() { }
    // What the challenge flow and the settings ask of the game besides: nearby-player discovery and timed analytics
    // events.
    virtual const std::shared_ptr<ILocalDiscovery>& localDiscoveryManager() const { return none<ILocalDiscovery>(); }
    virtual void logStartTimedEvent(const std::string&) { }
    virtual void logEndTimedEvent(const std::string&) { }
    // The decoder of the game server's replies (none: the runtime's own JSON reader).
    virtual const std::shared_ptr<IJsonUtil>& jsonUtil() const { return none<IJsonUtil>(); }
    // What the session controller asks of the game besides.
    virtual const std::shared_ptr<DeepLinkingController>& deepLinkingController() const
    {
        return none<DeepLinkingController>();
    }
    virtual const std::shared_ptr<TrackingController>& trackingController() const { return none<TrackingController>(); }
    virtual const std::shared_ptr<InGameMsgController>& inGameMsgController() const
    {
        return none<InGameMsgController>();
    }
    virtual const std::shared_ptr<brim::IDeviceIdProvider>& deviceIdProvider() const
    {
        return none<brim::IDeviceIdProvider>();
    }
    // The push device token, when the device gave one.
    virtual const std::optional<std::string>& deviceToken() const
    {
        static const std::optional<std::string> nothing;
        return nothing;
    }
    virtual std::string getDeviceType() const { return {}; }
    virtual const std::shared_ptr<CarouselController>& carouselController() const { return none<CarouselController>(); }
    virtual const std::shared_ptr<ChatController>& chatController() const { return none<ChatController>(); }
    virtual void processYouTubePermalink(const std::string&) { }
    // A like question about the objects' like ids for the user; its results reach the callback of
    // isLikedDataReady, now or when they come.
    virtual void isLiked(const rt::Value&, const std::string&) { }
    // Fewer than 4 challenges in the session's list.
    virtual bool isBeginnerPlayer() const { return false; }
    virtual void isLikedDataReady(std::function<void(const std::shared_ptr<IsLikedSearchResults>&)>) { }
    // The player likes or no longer likes the object: on the game server, and on the social
    // network while logged in there.
    virtual void like(const std::shared_ptr<ILikeableObject>&) { }
    virtual void unlike(const std::shared_ptr<ILikeableObject>&) { }
    // The music store the song detail page opens a song in.
    virtual const std::shared_ptr<IAmazonMP3>& amazonMP3Interface() const { return none<IAmazonMP3>(); }

private:
    template<typename T> static const std::shared_ptr<T>& none()
    {
        static const std::shared_ptr<T> nothing;
        return nothing;
    }

    static inline IGame* s_instance {nullptr};
};

} // namespace brimble
