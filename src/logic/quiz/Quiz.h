#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class PlaylistInterstitial;
class Question;

// One round of a challenge as the game server sends it: the playlist, the ordered questions with
// both players' recorded answers, its state and both players' mastery of the playlist.
class Quiz {
public:
    using QuestionList = std::vector<std::shared_ptr<Question>>;

    static constexpr std::string_view STATE_INIT = "init";
    static constexpr std::string_view STATE_SECOND_PLAYER_TURN = "secondPlayerTurn";
    static constexpr std::string_view STATE_COMPLETED = "completed";

    explicit Quiz(const rt::Value& data);
    virtual ~Quiz();

    virtual bool isFlagVisibleDuringLoading() const;
    // The first locale without its "special-" prefix; "" without one; none for a null first entry.
    virtual std::optional<std::string> getFlagName() const;
    virtual const std::optional<std::string>& getPlaylistName() const { return genreName; }
    virtual std::int32_t getOpponentMastery() const { return opponentXp; }
    virtual std::int32_t getUserMastery() const { return userXp; }
    virtual const std::optional<std::string>& getLinkType() const { return linkType; }
    virtual void clearLinkType() { linkType.reset(); }
    virtual void increaseUserMastery(std::int32_t value);
    virtual std::int32_t getUserMasteryXp() const { return userXp; }
    virtual const std::optional<std::string>& getPlaylistId() const { return genreId; }
    virtual const std::optional<std::string>& getPlaylistPicUrl() const { return genrePicUrl; }
    // The questions; without any, a warning and a new empty list.
    virtual QuestionList getQuestions() const;
    virtual bool getIsFirstUserTurn() const;
    virtual bool getIsUserTurn() const;
    virtual bool getIsUserSecondTurn() const;
    virtual bool getIsSecondTurn() const;
    virtual bool hasOpponentPlayed() const;
    virtual bool isQuizAlreadyGenerated() const;
    virtual const std::optional<std::string>& getCurrentState() const { return currentState; }
    virtual bool isQuizCompleted() const;
    virtual void setCompletedState();
    virtual void setWaitingState();
    virtual double getLastNotification() const { return lastNotification; }
    virtual void setLastNotification(double newTimestamp) { lastNotification = newTimestamp; }
    virtual double getCreationTime() const { return createdAt; }
    virtual const std::optional<std::string>& getMessage() const { return message; }
    virtual const std::shared_ptr<PlaylistInterstitial>& getInterstitial() const { return interstitial; }
    virtual void setPlayersLocations(
        std::optional<std::string> userLocation, std::optional<std::string> opponentLocation);
    virtual std::string getUserLocation() const;
    virtual std::string getOpponentLocation() const;
    virtual const std::optional<std::string>& getCreator() const { return createdBy; }
    // Both players' totals over the recorded answers, {"user", "opponent"} as unsigned 32-bit
    // numbers; each question keeps its computed points.
    virtual rt::Value getScores();

private:
    bool isCreatedByUser() const;
    bool stateIs(std::string_view state) const { return currentState == state; }

    double createdAt;
    std::optional<std::string> createdBy;
    double lastNotification;
    std::optional<std::string> currentState;
    std::optional<QuestionList> questions;
    std::optional<std::string> genreName;
    std::optional<std::string> genreId;
    std::optional<std::vector<std::optional<std::string>>> genreLocales;
    std::optional<std::string> genrePicUrl;
    std::int32_t opponentXp {0};
    std::int32_t userXp {0};
    std::optional<std::string> message;
    std::shared_ptr<PlaylistInterstitial> interstitial;
    std::optional<std::string> opponentLocation;
    std::optional<std::string> userLocation;
    std::optional<std::string> linkType;
};

} // namespace brimble
