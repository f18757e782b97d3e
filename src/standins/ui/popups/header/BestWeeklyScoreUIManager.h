#pragma once

// Stand-in of a header counter, kept to the operations the start-up calls.

#include "ui/popups/header/HeaderCounterManager.h"

namespace brimble {

class BestWeeklyScoreUIManager : public HeaderCounterManager<BestWeeklyScoreUIManager> {
public:
    static void setBestWeeklyScore(int value) { push(value); }
    static int bestWeeklyScore() { return value(); }
};

} // namespace brimble
