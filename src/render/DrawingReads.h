#pragma once

#include <cstdint>
#include <vector>

namespace rt {
struct ColorTransform;
class DisplayObject;
struct Matrix;
class Stage;
class TextField;
} // namespace rt

namespace brimble {

class BitmapSurfaces;
class DisplayKinds;

// Everything drawing a subtree reads, as words: the same words, the same pixels. Objects and
// bitmaps count by identities a freed one cannot hand on (serials, the bitmaps' own), so that
// words kept from one frame never match a subtree made since where another stood.
class DrawingReads {
public:
    DrawingReads(BitmapSurfaces& bitmaps, const DisplayKinds& kinds)
        : _bitmaps(bitmaps)
        , _kinds(kinds)
    {
    }

    // The words of the subtree under `o`, less o's own place and colours (the caller compares
    // those); false for what a bitmap of it cannot stand for: a blend, a mask or a filter inside
    // (they composite with what lies under the subtree, or stand elsewhere in the tree), pixels
    // that may change unseen, more than `budget` objects (counted down).
    // With `ownFilters`, o's own filters are the caller's to compare.
    bool subtree(
        const rt::DisplayObject& o, bool top, std::vector<std::uint64_t>& out, int& budget, bool ownFilters = false);

    // Everything drawing the whole stage through `toDevice` reads: its colour and size, the display
    // list (blends, masks, filters and bitmap fills included, which a subtree's words refuse), the
    // native text boxes, web views and device views. Two frames with the same words show the same
    // pixels, so a window need not draw the second.
    void stage(const rt::Stage& stage, const rt::Matrix& toDevice, std::vector<std::uint64_t>& out);
    // The same for one child of the stage, its own place, colours and blend with it, appended to
    // `out`: two frames with the same words draw it alike over the same pixels.
    void stageLayer(const rt::DisplayObject& layer, std::vector<std::uint64_t>& out);
    // The same for one object of the stage's list, appended to `out`; without `withChildren`
    // its children are left out but for their number, for a caller that reads each child apart.
    void stageObject(const rt::DisplayObject& o, bool withChildren, std::vector<std::uint64_t>& out);
    // What drawing the stage reads besides its list: its place on the device, its colour and
    // size, the native text boxes, web views and device views.
    void stageFrame(const rt::Stage& stage, const rt::Matrix& toDevice, std::vector<std::uint64_t>& out);
    // A place on the device and the colours drawn with, appended to `out`.
    static void place(const rt::Matrix& m, const rt::ColorTransform& colors, std::vector<std::uint64_t>& out);

private:
    void stageViews(const rt::Stage& stage, std::vector<std::uint64_t>& out);
    // What drawing a field reads of it.
    static void fieldReads(const rt::TextField& field, std::vector<std::uint64_t>& out);

    BitmapSurfaces& _bitmaps;
    const DisplayKinds& _kinds;
    // Reading the whole stage: what a subtree's words refuse is read too.
    bool _whole {false};
    // The object whose children stageObject leaves out.
    const rt::DisplayObject* _childrenLeftOut {nullptr};
};

} // namespace brimble
