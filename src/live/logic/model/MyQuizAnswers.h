#pragma once

#include "live/logic/model/LivePlayerQuizAnswers.h"

namespace brimble {

// The local player's answers, filled during the round, one per question in question order.
class MyQuizAnswers : public LivePlayerQuizAnswers {
public:
    explicit MyQuizAnswers(std::vector<std::string> quizMods);

    // Appends the answer when the index is the next one; any other index is logged and dropped.
    void setAnswer(int indx, const LiveEventAnswer& answ);
};

} // namespace brimble
