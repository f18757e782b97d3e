#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class BitmapData;
} // namespace rt

namespace brimble {

// A picture kept while it does not show, in a fraction of its memory: its pixels as runs of one
// value and stretches of differing ones. A screen drawn on its flat background packs to a few per
// cent of its pixels, and unpacks at the speed of a copy.
//
//   PackedPixels kept(*snapshot);
//   std::shared_ptr<rt::BitmapData> again = kept.unpack();   // the same pixels, a new bitmap
class PackedPixels {
public:
    explicit PackedPixels(const rt::BitmapData& picture);

    // A new bitmap of the picture's size, transparency and pixels.
    std::shared_ptr<rt::BitmapData> unpack() const;
    // Words held, for the tests.
    std::size_t words() const { return _words.size(); }

private:
    int _width {0};
    int _height {0};
    bool _transparent {true};
    // A word with the top bit set starts a run: its low bits count the pixels, the next word is
    // their value. Otherwise it counts the differing pixels that follow it.
    std::vector<std::uint32_t> _words;
};

} // namespace brimble
