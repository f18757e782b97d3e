#pragma once

#include "render/CairoHelpers.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace rt {
class DisplayObject;
class Stage;
struct Matrix;
} // namespace rt

namespace brimble {

class DrawingReads;

// Where drawing the stage now could show otherwise than the frame taken before, so that a
// window still showing that frame draws only there: a turning wheel or a counting score then
// costs its own few pixels, not the stage's millions. Each object the list draws stands for
// what it reads, its place and colours on the device, and the device box it can touch; a
// container that draws its children through something of its own (a mask, a blend, a bitmap
// kept of it) stands with them as one. What changed, came or went is the area of its boxes
// before and now.
class ChangedArea {
public:
    // The device pixels drawing `o` through `m` can touch: its own drawing alone (a clip of its
    // own counting as its children's), or with its children's too.
    using ReachOf
        = std::function<void(const rt::DisplayObject& o, const rt::Matrix& m, bool children, draw::Reach& out)>;

    ChangedArea(DrawingReads& reads, ReachOf reach);

    // Takes the stage through `toDevice` as the frame to compare with next. Returns the device
    // box outside which it shows as the frame taken before did, or none where the change could
    // lie anywhere: the first frame, a change of the stage's own (its place, colour, native
    // views), objects drawn in another order, a change over most of the stage.
    std::optional<draw::Reach> take(const rt::Stage& stage, const rt::Matrix& toDevice);

private:
    struct Record {
        std::uint64_t serial {0};
        std::uint64_t hash {0};
        draw::Reach box;
    };

    void walk(const rt::DisplayObject& o, const rt::Matrix& parent, const rt::ColorTransform& colors);
    std::optional<draw::Reach> compare(const rt::Stage& stage, const rt::Matrix& toDevice) const;
    std::uint64_t hashOfWords() const;

    DrawingReads& _reads;
    ReachOf _reach;
    std::vector<Record> _last, _now;
    std::uint64_t _lastFrame {0}, _nowFrame {0};
    bool _seen {false};
    std::vector<std::uint64_t> _words;
};

} // namespace brimble
