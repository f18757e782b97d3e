#pragma once

#include "runtime/display/Shape.h"

namespace brimble {

// The quiz screen's glow, painted over the whole stage once.
class QuizBackground : public rt::Shape {
public:
    static std::shared_ptr<QuizBackground> create();

protected:
    QuizBackground();
};

} // namespace brimble
