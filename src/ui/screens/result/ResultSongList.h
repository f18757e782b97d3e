#pragma once

#include "ui/generic/Part.h"
#include "ui/generic/Subscriptions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
class DisplayObject;
class Event;
class MovieClip;
} // namespace rt

namespace brimble {

class BandsInTownEvent;
class BandsInTownInterface;
class BandsInTownSearchResults;
class BubbleSpeech;
class PvPStatus;
class Question;
class QuizPresenter;

// The round's songs on the quiz result: the list's title (or the card of an earlier round before
// it), the opponent's message, and the five rows coming in one by one with both players' answers,
// times and pictures, the cover, the concert badge and, once the review is over, the play button.
// A row's tap opens the song's page once the likes have dropped.
class ResultSongList : public Part {
public:
    // What the list tells the screen and asks of it.
    struct Wiring {
        // The points of a row as it comes in, the player's and the opponent's.
        std::function<void(std::int32_t user, std::int32_t opponent)> scored;
        // Whether the likes have dropped, after which the rows open their songs.
        std::function<bool()> likesDone;
    };

    // `result` is the result's art, which holds the list and the part; `outro` holds the result.
    static std::shared_ptr<ResultSongList> create(std::shared_ptr<QuizPresenter> presenter,
        std::shared_ptr<PvPStatus> pvpStatus, const std::shared_ptr<rt::MovieClip>& result,
        const std::shared_ptr<rt::MovieClip>& outro, bool chatEnabled, Wiring wiring);

    // Asks for the concerts of the round's artists, when concerts are on.
    void findConcerts();
    // The list's title, then the rows coming in, or first the card of an earlier round.
    void build();
    void cleanup();
    // Sets up the row the list's timeline has brought in, once.
    void setupCurrentAnswerIfNeeded();
    // The opponent's message leaves as the review closes.
    void removeBubbleSpeach();
    // The review is over: each row's play button shows.
    void showPlayButtons();
    void stopSongPlayback();
    void pauseSongPlayback();

    // The rows set up so far, of five.
    int rowsIn() const { return _count; }
    const std::shared_ptr<rt::MovieClip>& previousRoundCard() const { return _previousRoundCard; }
    const std::shared_ptr<BubbleSpeech>& message() const { return _message; }
    const std::shared_ptr<BandsInTownInterface>& concerts() const { return _concerts; }

private:
    ResultSongList(std::shared_ptr<QuizPresenter> presenter, std::shared_ptr<PvPStatus> pvpStatus,
        const std::shared_ptr<rt::MovieClip>& result, const std::shared_ptr<rt::MovieClip>& outro, bool chatEnabled,
        Wiring wiring);
    std::shared_ptr<rt::MovieClip> gameResult() const { return _result.lock(); }
    std::shared_ptr<rt::MovieClip> songRow(int index) const;
    void onBandsInTownCallOver(const BandsInTownEvent& event);
    void onPreviousOverlayClicked();
    void createBubbleSpeach();
    void showSongListResult();
    void songAdded();
    void setupCurrentAnswerTexts(const std::shared_ptr<rt::MovieClip>& currentSong,
        const std::shared_ptr<Question>& currentQuestion, const std::shared_ptr<BandsInTownSearchResults>& results);
    void showBandsInTownBadgeAndUpdateTextField(const std::shared_ptr<BandsInTownSearchResults>& results,
        const std::string* artistName, const std::shared_ptr<rt::MovieClip>& songInfoMC);
    void setupCurrentAnswerPictures(
        const std::shared_ptr<rt::MovieClip>& currentSong, const std::shared_ptr<Question>& currentQuestion);
    void onSongClicked(rt::Event& event);
    void onArtworkLoaded(
        const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container);

    std::shared_ptr<QuizPresenter> _presenter;
    std::shared_ptr<PvPStatus> _pvpStatus;
    // Weak: the outro holds the result, which holds the part.
    std::weak_ptr<rt::MovieClip> _result;
    std::weak_ptr<rt::MovieClip> _outro;
    bool _chatEnabled {false};
    Wiring _wiring;
    int _count {0};
    std::array<bool, 5> _rowSetUp {};
    std::shared_ptr<rt::MovieClip> _previousRoundCard;
    std::shared_ptr<BubbleSpeech> _message;
    std::shared_ptr<BandsInTownInterface> _concerts;
    // The list's listeners, heard across stays as the screen's flow is.
    Subscriptions _heard;
};

} // namespace brimble
