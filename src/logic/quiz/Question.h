#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
}

namespace brimble {

class Song;

// One question of a quiz: the song choices, the right one, and both players' recorded answers and
// points, seen from the signed-in player ("user" is the player, "opponent" the other one).
class Question {
public:
    using SongList = std::vector<std::shared_ptr<Song>>;
    using LoadCallback = std::function<void(rt::Event*)>;

    static constexpr std::string_view ARTIST_TYPE = "Artist";
    static constexpr std::string_view SONG_TYPE = "Song";
    static constexpr std::int32_t POINTS_FOR_GOOD_ANSWER = 1000;
    static constexpr std::int32_t SONG_DURATION = 10000;
    static constexpr std::int32_t PREMIUM_SONG_DURATION = 20000;
    static constexpr std::int32_t POINTS_PER_SECOND = 100;
    static constexpr double COMBO_COEFF_MULTIPLIER = 0.25;

    // `opponentIsFirstUser`: the other player created the quiz and answered first.
    explicit Question(const rt::Value& data, bool opponentIsFirstUser = false);
    virtual ~Question();

    virtual std::int32_t getAnswerPosition() const { return answerPosition; }
    virtual const std::optional<std::string>& getType() const { return type; }
    // The translation key of the type: "ARTIST" for an artist question, else "SONG".
    virtual std::string getLocalType() const;
    // Null when the question has no songs.
    virtual const std::optional<SongList>& getSongs() const;
    // The right song, or null (logged) when the answer index is past the songs.
    virtual std::shared_ptr<Song> getAnswerSong() const;
    virtual void loadSong(LoadCallback callback, bool hasVipBoost = false, bool cache = false);
    virtual void abortSong();
    virtual void checkSong();
    virtual void playSong();
    // The clip position in ms when stopped; 0 without a song.
    virtual std::int32_t stopSong();
    virtual void pauseSong();
    virtual std::int32_t getSongPosition() const;
    // Stores the player's answer; true when it is the right one.
    virtual bool setUserAnswer(std::int32_t answerPosition, std::int32_t answerTime);
    virtual std::int32_t getUserAnswerPosition() const { return userAnswerPosition; }
    virtual std::int32_t getUserAnswerTime() const { return userAnswerTime; }
    virtual std::int32_t getUserScore() const { return userScore; }
    virtual void setUserScore(std::int32_t value) { userScore = value; }
    virtual void setPowerUpUsed() { userUsedPowerUp = true; }
    virtual std::int32_t computeUserScore(std::int32_t userCombo) const;
    virtual std::int32_t computeUserCombo(std::int32_t userCombo) const;
    virtual std::int32_t getOpponentScore() const { return opponentScore; }
    virtual void setOpponentScore(std::int32_t value) { opponentScore = value; }
    virtual std::int32_t computeOpponentScore(std::int32_t opponentCombo) const;
    virtual std::int32_t computeOpponentCombo(std::int32_t opponentCombo) const;
    // The points of a right answer after `answerTime` ms with a streak of `inCombo` right answers
    // before it, by the scoring rule the server configuration selects.
    virtual std::int32_t computePoint(std::int32_t answerTime, std::int32_t inCombo = 0) const;
    virtual std::int32_t getOpponentAnswerTime() const { return opponentAnswerTime; }
    virtual std::int32_t getOpponentAnswerPosition() const { return opponentAnswerPosition; }
    // {"answerTime", "answerIndex", "usedPowerUp"}: the answer as it is saved and posted.
    virtual rt::Value toUserResult() const;

    bool getUserUsedPowerUp() const { return userUsedPowerUp; }

private:
    // The songs are made from their objects when first asked for: most quizzes of the challenge
    // list are never played, and their songs never needed.
    mutable std::optional<SongList> songs;
    rt::Value songObjects;
    std::int32_t answerPosition {0};
    std::optional<std::string> type;
    std::int32_t userAnswerTime {0};
    std::int32_t userAnswerPosition {0};
    bool userUsedPowerUp {false};
    std::int32_t opponentAnswerTime {0};
    std::int32_t opponentAnswerPosition {-1};
    std::int32_t userScore {0};
    std::int32_t opponentScore {0};
};

} // namespace brimble
