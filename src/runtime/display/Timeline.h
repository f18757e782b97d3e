#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class DisplayObject;

struct FrameLabel {
    std::string name;
    int frame {1};
};

// What a clip's timeline holds: its length, its labels and the children each frame shows. A child
// placed over a span of frames is one and the same object across the span; it is built when the
// playhead enters the span and removed when it leaves it.
struct Timeline {
    struct Placement {
        std::string name; // instance name; may be empty
        int firstFrame {1};
        int lastFrame {1};
        std::function<std::shared_ptr<DisplayObject>()> create;
    };

    int totalFrames {1};
    std::vector<FrameLabel> labels; // in frame order
    std::vector<Placement> placements; // back to front
};

} // namespace rt
