/*
 * Bundles the right answer of a quiz question with its wrong ones and a type, all fixed at
 * construction.
 */
#pragma once

#include "live/logic/model/LiveEventSong.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One question of a round.
class LiveEventQuestion {
public:
    static constexpr std::string_view TYPE_SONG = "Song";
    static constexpr std::string_view TYPE_ARTIST = "Artist";

    // Takes its arguments by value and moves them in; without a type argument the question is of
    // TYPE_SONG.
    LiveEventQuestion(std::shared_ptr<LiveEventSong> correctAnswer,
        std::vector<std::shared_ptr<LiveEventChoice>> wrongAnswers, std::string type = std::string(TYPE_SONG))
        : _type(std::move(type))
        , _correctAnswer(std::move(correctAnswer))
        , _wrongAnswers(std::move(wrongAnswers))
    {
    }

    const std::string& type() const { return _type; }
    // The reference is to the question's own pointer and ends with the question; copy the pointer
    // to keep the song longer.
    const std::shared_ptr<LiveEventSong>& correctAnswer() const { return _correctAnswer; }
    // A copy: the question's own list cannot be changed through it.
    std::vector<std::shared_ptr<LiveEventChoice>> wrongAnswers() const { return _wrongAnswers; }

private:
    std::string _type;
    std::shared_ptr<LiveEventSong> _correctAnswer;
    std::vector<std::shared_ptr<LiveEventChoice>> _wrongAnswers;
};

} // namespace brimble
