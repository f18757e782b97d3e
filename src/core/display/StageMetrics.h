#pragma once

#include <memory>

namespace rt {
class Stage;
}

namespace brimble {

// The stage and its full-screen size as the program found them at start-up; before that 0, 0 and
// null. The UI toolkit lays every screen out by them (UIUtils names these same values), and the
// services below it measure against them too: the soft keyboard, the ad banner. Never instantiated.
class StageMetrics {
public:
    StageMetrics() = delete;

    static inline int stageHeight {0};
    static inline int stageWidth {0};
    static inline std::shared_ptr<rt::Stage> stage;
};

} // namespace brimble
