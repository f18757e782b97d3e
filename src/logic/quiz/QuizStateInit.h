#pragma once

#include "logic/quiz/QuizStateBase.h"

namespace brimble {

// Where a quiz machine starts, and where an aborted download returns.
class QuizStateInit : public QuizStateBase {
public:
    using QuizStateBase::QuizStateBase;
};

} // namespace brimble
