#pragma once

#include <cstdint>

namespace brimble {

// A small record shared across the parts of one game: the player's right answers in the current
// quiz, and whether a played quiz's results are being posted.
class PropertiesOfGlobalInterestToBeUsedSparingly {
public:
    std::int32_t numberCorrectAnswers {0};
    bool areQuizResultsBeingSent {false};
};

} // namespace brimble
