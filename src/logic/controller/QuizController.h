#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/PropertiesOfGlobalInterestToBeUsedSparingly.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class BandsInTownEventData;
class FacebookFriend;
class FeaturedPlaylist;
class Genre;
class ProfileDetails;
class PvPStatus;
class PvpMachine;
class Quiz;
class Song;

// The controller through which every challenge game starts: each way of choosing an opponent ends
// in startGame, which builds a new challenge machine from an opponent data object. Around that it
// offers the playlists of a new quiz, spends power-ups on the game server, keeps the featured
// playlist offer, finds the next challenge whose turn is the player's, and carries the signals the
// screens and the challenge and quiz machines exchange.
class QuizController : public AbstractController, public SingleInstance<QuizController> {
public:
    using GenreList = std::vector<std::shared_ptr<Genre>>;
    using FuturePtr = std::shared_ptr<Future<rt::Value>>;

    static constexpr std::string_view LOG_TAG = "QuizController";
    static constexpr double FEATURED_PLAYLIST_EXPIRATION = 3600000;

    // The class-level signals: a playlist picked (id, suggested playlists, featured playlist), an
    // interstitial closed, the game paused (true) or resumed (false), a quiz's results posted.
    static Signal<std::string, std::optional<std::vector<int>>, std::shared_ptr<FeaturedPlaylist>>&
    userHasPickedAPlaylist();
    static Signal<>& userHasClosedInterstitial();
    static Signal<bool>& pausedGame();
    static Signal<>& quizResultsSent();

    // The record shared across the parts of one game; a fresh one at construction and each start.
    static inline std::shared_ptr<PropertiesOfGlobalInterestToBeUsedSparingly>
        propertiesOfGlobalInterestToBeUsedSparingly {std::make_shared<PropertiesOfGlobalInterestToBeUsedSparingly>()};

    QuizController();
    ~QuizController() override;

    // Start operations.
    void startQuickGame(bool isFirstChallenge = false);
    void playChallengeWithRandomUser();
    void playChallengeWithBrimbleId(const std::string& brimbleId);
    // A received challenge the player accepted on the screen offering it: the round starts without
    // offering it once more.
    void playAcceptedChallenge(const std::string& brimbleId);
    void playChallengeWithBrimId(const std::string& brimId);
    void playChallengeWithFacebookId(
        const std::string& facebookId, const std::optional<std::string>& facebookName = {});
    void playChallengeWithSuggestedFacebookFriend(const FacebookFriend& friendData);
    void playChallengeWithLocalFriend(const ProfileDetails& opponent);
    void playChallengeWithUserName(const std::string& userName);
    void playChallengeWithEmail(const std::string& email);
    void playChallengeWithBestMatch(const std::string& brimbleId, const std::optional<GenreList>& mutualPlaylists = {});
    void playChallengeFromProfile(const std::string& brimbleId, const std::optional<GenreList>& mutualPlaylists);
    // Replaces the current game's machine; the old one is disposed first, so that it no longer
    // hears the class signals.
    void startGame(const rt::Value& opponentData, bool forcePickAPlaylist = false, bool offerAccepted = false);

    // Playlist offer.
    GenreList getShuffledPlaylists(const std::optional<GenreList>& forcedPlaylists = {});
    void shuffleGenres(
        const std::optional<GenreList>& forcedPlaylists = {}, const std::optional<std::string>& specialOpponentId = {});
    const std::optional<GenreList>& getShuffledGenres() const { return shuffledGenres; }
    static bool userOwnPlaylist(std::string_view playlistId);

    // Featured playlist.
    std::shared_ptr<FeaturedPlaylist> getFeaturedPlaylist();
    FuturePtr fetchFeaturedPlaylist();
    void onFeaturedPlaylist(const rt::Value& response);
    bool featuredPlaylistExpired() const;
    void expireFeaturedPlaylist() { lastFetchFeaturedPlaylistTS = 0; }

    // Power-ups. The optional context is the request data; the event, when given, is tracked.
    FuturePtr usePowerUp(
        const std::optional<rt::Value>& context = {}, const std::optional<std::string>& analyticsEvent = {});
    std::int32_t getUserPowerUpsCount() const;

    // Challenges.
    int getPendingChallengeNumber() const;
    // The player may still create challenges.
    bool canShowCreateGameAfterChallenge() const { return remainingGamesUserCanCreate > 0; }
    std::shared_ptr<PvPStatus> getNextPvpChallenge(
        const std::optional<std::string>& currentOpponentId, bool consumeCachedDatas = false);
    rt::Value getQuizContextForChat() const;
    std::vector<std::shared_ptr<Song>> getSongsForCurrentQuiz(const Quiz& quiz) const;

    // Pause and interstitials.
    void pauseGame();
    void resumeGame();
    void closeInterstitial(bool displayDummyLoadingScreen = false);
    // Lets the challenge flow stop waiting for an interstitial without telling it that one closed:
    // for a screen that the player left for somewhere else, where the flow must not move them on.
    // The flow stays in its post-game state until the next game replaces it.
    static void releaseInterstitialWait();

    // Tracking.
    void trackStartLoadingQuiz();
    void trackFinishLoadingQuiz();
    void trackPlaybackSamples(const rt::Value& samples);

    // Forwarders to the screen manager and the social network.
    void showSocialPopUp(const std::string& type, const rt::Value& data = rt::Value::null(),
        std::function<void()> closeCallback = nullptr);
    void showNotSignedInWithFacebookPopUp(const std::string& type, std::function<void()> closeCallback = nullptr);
    void showYouTubePopUp(const std::shared_ptr<Song>& songData, std::function<void()> onCloseCallback);
    void showArtistEventDetailsScreen(
        const std::shared_ptr<BandsInTownEventData>& event, std::function<void()> onCloseCallback);
    void showNoPictureExplanationPopUp();
    void userAdvancedInMastery(const std::optional<std::string>& genreId, int newLevel);

    // The machine of the current (or last) game.
    const std::shared_ptr<PvpMachine>& pvpStateMachine() const { return _pvpStateMachine; }
    // How often the game was paused and resumed (diagnostics).
    int pauses() const { return _pauses; }
    int resumes() const { return _resumes; }

    bool pvpActive {false};
    std::optional<GenreList> shuffledGenres;
    Signal<> quizFinished;
    // How many games the player may still create; the end of a game without a pending one counts down.
    std::int32_t remainingGamesUserCanCreate {0};
    // Wall-clock milliseconds of the last featured-playlist request.
    double lastFetchFeaturedPlaylistTS {0};

private:
    void onPowerUpUsed(const rt::Value& body);

    std::shared_ptr<PvpMachine> _pvpStateMachine;
    std::shared_ptr<PvpMachine> _replacedPvpStateMachine;
    std::shared_ptr<FeaturedPlaylist> _featuredPlaylistToDisplay;
    std::shared_ptr<PvPStatus> _nextChallenge;
    double _quizLoadingStartTime {std::numeric_limits<double>::quiet_NaN()};
    int _pauses {0};
    int _resumes {0};
};

} // namespace brimble
