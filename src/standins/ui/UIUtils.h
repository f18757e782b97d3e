#pragma once

// Stand-in of the layout helpers, kept to the operations the start-up calls.

#include <memory>

namespace rt {
class DisplayObject;
class Stage;
} // namespace rt

namespace brimble {

// The screen metrics every layout reads: the design size, the stage size and the scale between them.
class UIUtils {
public:
    UIUtils() = delete;

    static constexpr double DEFAULT_WIDTH = 640;
    static constexpr double DEFAULT_HEIGHT = 960;

    // The smaller of the two stage-to-design ratios.
    static inline double scaleRatio {1};
    static inline std::shared_ptr<rt::Stage> stage;
    // The layout size in pixels.
    static inline int stageWidth {0};
    static inline int stageHeight {0};

    // Removes the object from its parent container when it has one.
    static void removeFromParent(const std::shared_ptr<rt::DisplayObject>& obj);

    static void resetForTesting();
};

} // namespace brimble
