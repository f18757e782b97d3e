#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {
class BrimUser;
}

namespace brimble {

class ChatStatus;
class Quiz;

// One entry of the player's challenge list: the pairing of the signed-in player with one opponent,
// both players' scores, the pairing's current quiz and chat state. It decides the derived states
// the screens show (whose turn, nudge, deleted, shown, spoiler-free scores) and the list's order.
class PvPStatus {
public:
    using List = std::vector<std::shared_ptr<PvPStatus>>;

    static constexpr std::string_view PVPS_FILE_URI = "PvPs.file";
    static constexpr std::int64_t NUDGE_TIME_THRESHOLD = 86400;

    PvPStatus();
    ~PvPStatus();

    // Fills the record from an element of the user-data reply's "pvp" list.
    void initWithObject(const rt::Value& data);
    // Fills the record from the opponent data of a new or running challenge.
    void initWithOpponentData(const rt::Value& data, bool isOpponentFriendWithUser);
    // Completes the record from the platform's user model of the opponent.
    void setBrimInfo(const std::shared_ptr<brim::BrimUser>& user);

    // The records of a "pvp" list in the challenge list's order. Elements without a quiz are left
    // out: they have no turn to sort by.
    static List createSortedList(const rt::Value& pvpList);
    // Stable sort by sortOnPriority.
    static void sortList(List& list);

    const std::shared_ptr<Quiz>& getQuiz() const { return quiz; }
    void setQuiz(std::shared_ptr<Quiz> value) { quiz = std::move(value); }
    const std::shared_ptr<ChatStatus>& getChatStatus() const { return chatStatus; }
    void setChatStatus(std::shared_ptr<ChatStatus> value) { chatStatus = std::move(value); }
    bool getIsOpponentOnline() const { return isOpponentOnline; }
    void setIsOpponentOnline(bool value) { isOpponentOnline = value; }
    bool getIsRandomEncounter() const { return isRandomEncounter; }
    const std::optional<std::string>& getOpponentId() const { return opponentId; }
    const std::optional<std::string>& getOpponentFacebookId() const { return opponentFacebookId; }
    const std::optional<std::string>& getOpponentBrimId() const { return opponentBrimId; }
    const std::optional<std::string>& getOpponentPicUrl() const { return opponentPicUrl; }
    std::int32_t getUserScore() const { return userWeeklyScore; }
    std::int32_t getOpponentScore() const { return opponentWeeklyScore; }
    std::int32_t getGlobalUserScore() const { return userGlobalScore; }
    std::int32_t getGlobalOpponentScore() const { return opponentGlobalScore; }
    std::int32_t getUserPreviousWeeklyScore() const { return previousUserWeeklyScore; }
    std::int32_t getOpponentPreviousWeeklyScore() const { return previousOpponentWeeklyScore; }
    std::int32_t getMessagesSentCount() const { return messagesSentCount; }
    std::int32_t getMessagesReceivedCount() const { return messagesReceivedCount; }
    bool isOpponentAFriend() const { return isOpponentFriendWithUser; }
    bool getFbPostSettings() const { return canPostOnOpponentWall; }
    void setFbPostSettings(bool value) { canPostOnOpponentWall = value; }
    void setDeleterId(std::optional<std::string> userId) { deleter = std::move(userId); }
    void setIsFriend() { isOpponentFriendWithUser = true; }
    void resetUnreadMessageCount() { unreadMessagesCount = 0; }
    bool getShouldNudgeWithFacebook() const { return shouldNudgeWithFacebook; }
    std::int64_t getOpponentVipEndDate() const { return opponentVipEndDate; }
    std::int32_t getPreviousWinnerFlag() const { return previousWinnerFlag; }
    std::int32_t getPriority() const { return priority; }

    // Derived states. Without a quiz it is never the player's turn, and no nudge or spoiler.
    std::string getOpponentName() const;
    bool getIsUserTurn() const;
    bool getIsUserSecondTurn() const;
    bool isNewPvPStatus() const;
    bool isFirstChallenge() const;
    bool hasBeenDeleted() const { return deleter.has_value(); }
    bool isOpponentDeleter() const;
    bool isShownToUser(const std::optional<std::string>& userId) const;
    bool getIsOpponentVip() const;
    bool canNudge() const;
    bool hasSpoiler() const;
    std::int32_t getUserScoreWithoutSpoiler() const;
    std::int32_t getOpponentScoreWithoutSpoiler() const;
    std::int32_t getMaxScore() const;
    std::int32_t getMinScore() const;
    bool hasAlreadyChatAgainstOpponent() const;
    // The platform chat's unread count with the opponent; 0 without one.
    std::int32_t getUnreadMessageCount() const;

    void updatePlayerAndOpponentScores(bool userWon);
    void updateChatUnlockWithMatches();
    void updateLastNotification(double lastNotification);
    void setWaitingState();
    void setCompletedState();

    // Sort class 0 to 3: the player's turn (0 for a new pairing), then the opponent's turn (2 when
    // a nudge is possible). A record without a quiz takes class 3.
    std::int32_t computePriority() const;
    // Negative when `a` goes first.
    static double sortOnPriority(const PvPStatus& a, const PvPStatus& b);
    // More unread messages first, then the older notification, a pairing without one first.
    // Negative counts count as 0, and 0 or NaN times as none, so that the order is consistent.
    static double breakTie(std::int32_t aNumberMessagesUnread, std::int32_t bNumberMessagesUnread,
        double aLastNotification, double bLastNotification);
    static std::int32_t getMaxDisplayedChallenges();

    // Whether to send the opponent a Facebook nudge request; false once the player declined it.
    bool nudgeWithFacebook() const;
    // Remembers in "PvPs.file" that the player declined the nudge request for this opponent.
    void rememberDontSendInvite() const;

private:
    double quizLastNotification() const;

    std::shared_ptr<Quiz> quiz;
    std::int32_t userWeeklyScore {0};
    std::int32_t userGlobalScore {0};
    std::int32_t opponentWeeklyScore {0};
    std::int32_t opponentGlobalScore {0};
    std::optional<std::string> opponentName;
    std::optional<std::string> opponentId;
    std::optional<std::string> opponentFacebookId;
    std::optional<std::string> opponentBrimId;
    std::optional<std::string> opponentPicUrl;
    bool isOpponentFriendWithUser {false};
    bool isOpponentOnline {false};
    std::int32_t previousUserWeeklyScore {0};
    std::int32_t previousOpponentWeeklyScore {0};
    bool isRandomEncounter {false};
    std::int64_t opponentVipEndDate {0};
    std::int32_t previousWinnerFlag {0};
    std::optional<std::string> deleter;
    std::shared_ptr<ChatStatus> chatStatus;
    std::int32_t unreadMessagesCount {0};
    std::int32_t messagesSentCount {0};
    std::int32_t messagesReceivedCount {0};
    std::int32_t priority {0};
    bool shouldNudgeWithFacebook {false};
    bool canPostOnOpponentWall {false};
};

} // namespace brimble
