#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brimble {

// One answer choice as the quiz view builds it and hands it over when the player taps it.
class Answer {
public:
    Answer(const std::optional<std::string>& displayText, bool isCorrect, bool isOpponentAnswer, std::int32_t index,
        bool cheating)
        : displayText(displayText)
        , isCorrect(isCorrect)
        , isOpponentAnswer(isOpponentAnswer)
        , index(index)
        , cheating(cheating)
    {
    }

    // The clip position in ms rounded to the nearest 100 ms, halves up (1249 gives 1200, 1250 gives 1300).
    void setTime(std::int32_t songProgress);

    std::optional<std::string> displayText;
    bool isCorrect {false};
    bool isOpponentAnswer {false};
    std::int32_t index {0};
    // The answer time in ms; 0 until set.
    std::int32_t time {0};
    bool cheating {false};
};

} // namespace brimble
