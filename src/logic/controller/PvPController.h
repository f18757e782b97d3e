#pragma once

#include "async/Future.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Timer;
}

namespace brimble {

class Genre;
class OpponentDetails;
class ProfileDetails;
class PvPStatus;

// The controller of challenges outside the quiz itself: questions about the session's challenge
// list, the limit on how many a player may have, deleting one, the details of new opponents, the
// check of an opponent typed in by e-mail address or user name, and challenges from a profile.
class PvPController : public AbstractController, public SingleInstance<PvPController> {
public:
    using DetailsList = std::vector<std::shared_ptr<OpponentDetails>>;
    using GenreList = std::vector<std::shared_ptr<Genre>>;

    PvPController();
    ~PvPController() override;

    // The limit of displayed challenges.
    bool checkCanStartNewChallenge(bool isFB = false);
    bool hasMaximumPvp() const;
    void showTooManyChallengesPopUp();

    // Lookups in the session's challenge list; null when none matches.
    std::shared_ptr<PvPStatus> getPvpStatus(const std::string& opponentId) const;
    std::shared_ptr<PvPStatus> getPvPStatusFromFacebookId(const std::optional<std::string>& facebookId) const;
    std::shared_ptr<PvPStatus> getPvpStatusFromGrandoId(const std::string& grandoId) const;
    std::shared_ptr<PvPStatus> getActivePvpStatus() const { return activePvpStatus; }
    void setActivePvpStatus(std::shared_ptr<PvPStatus> value) { activePvpStatus = std::move(value); }

    // Deleting a challenge: here at once, on the server without waiting.
    void showDeleteConfirmationPopup(const std::string& opponentId);
    virtual void deletePvpStatus(const std::string& opponentId, bool reportUser = false);

    // New-challenge details.
    void showNewChallengeScreen(const std::string& opponentId, bool startWhenClosing = false);
    void onOpponentDetails(const rt::Value& body, const std::vector<std::string>& opponentIds, bool startWhenClosing);
    void onReadyToShowNewChallengeScreen(const DetailsList& details, bool startWhenClosing);
    DetailsList getOpponentCachedDetails(const std::vector<std::string>& opponentIds) const;
    void showNewChallengeDetails();

    // Checking a typed-in opponent.
    void validateOpponentEmailOrUsername(const std::string& emailOrLogin);
    void validateOpponentEmail(const std::string& email);
    void validateOpponentLogin(const std::string& login);
    void onOpponentEmailValidationResult(const rt::Value& body);
    void onOpponentLoginValidationResult(const rt::Value& body);
    // A check whose transfer failed.
    void onOpponentValidationFailure();
    void sendOpponentEmail();

    // Challenges from a profile.
    bool isProfileAFacebookFriend(const std::optional<std::string>& facebookId) const;
    bool canChallengeWithoutPowerup(const std::optional<std::string>& facebookId) const;
    void challengeFromProfile(const std::string& opponentId, const std::optional<GenreList>& bestPlaylists,
        const std::optional<std::string>& facebookId);

    // The create-game and nearby-players screens.
    void showCreateGameScreen();
    void showLocalMatchScreen();
    // A player found nearby, by the platform id it announces: listed once its profile is known.
    void onFoundPeer(const std::string& peerGrandoId);
    const std::vector<std::shared_ptr<ProfileDetails>>& foundPeers() const { return _foundPeers; }
    // Stops nearby-player discovery.
    void disableDiscovery();
    int discoveryDisabled() const { return _discoveryDisabled; }

    // Best matches: suggested opponents, renewed when their clock runs out.
    FuturePtr<rt::Value> fetchAndProcessBestMatchesDetails();
    rt::Value processBestMatchDetails(const rt::Value& data);
    // The best matches ran out: they are fetched again.
    void bestMatchExpired();
    int bestMatchExpirations {0};
    // The suggestions without a challenge, in list order.
    DetailsList getAvailableBestMatches() const;
    const std::optional<DetailsList>& getBestMatches() const { return _bestMatches; }
    void showBestMatchesScreen(
        const std::shared_ptr<OpponentDetails>& oppDetails = nullptr, const std::string& trackingPage = "MainPage");
    // False when no power-up was left to pay for the replacement. `onFailed` runs when the
    // request then ends in the error popup without a new list (error, unreadable or empty reply,
    // failed transfer).
    bool shuffleBestMatch(const std::shared_ptr<OpponentDetails>& oppDetails, std::function<void()> onFailed = nullptr);
    void onShuffleBestMatch(const rt::Value& body);
    // The shuffle under way ended without a list: its caller hears of it once.
    void endFailedShuffle();
    rt::Value getBestMatchInfo() const;

    bool bestMatchFetched {false};
    // Every opponent-details record built so far, in the order built.
    DetailsList opponentsDetailsCache;
    // Opponent id to the time of its deletion here, whole seconds since 1970.
    rt::Value deletedPvps {rt::Value::newObject()};
    std::shared_ptr<PvPStatus> activePvpStatus;
    bool isCreateGameWithBestMatch {true};
    std::int32_t lastFetchTime {-1};
    std::optional<std::string> validatingOpponentLogin;
    std::optional<std::string> validatingOpponentEmail;

private:
    void showDetailsError();

    std::optional<DetailsList> _bestMatches;
    std::shared_ptr<OpponentDetails> _shuffledOppDetails;
    std::function<void()> _shuffleFailed;
    std::vector<std::shared_ptr<ProfileDetails>> _foundPeers;
    std::vector<std::string> _askedForDetails;
    std::shared_ptr<rt::Timer> _localDiscoveryTimer;
    int _discoveryDisabled {0};
    // Profile fetches answered after this controller is gone find it expired.
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
