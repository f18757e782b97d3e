/*
 * Packs a bitmap's pixels into words in one pass and writes them back in another. The constructor
 * alone fills the words, and their counts add up to the pixel count, which is why unpack() can
 * write without checking bounds.
 */
#include "ui/generic/PackedPixels.h"

#include "runtime/display/BitmapData.h"

#include <algorithm>

namespace brimble {

namespace {

constexpr std::uint32_t RUN = 0x80000000u;
// Shorter stretches of one value go with the differing pixels: a run costs two words.
constexpr std::size_t SHORTEST_RUN = 3;

} // namespace

PackedPixels::PackedPixels(const rt::BitmapData& picture)
    : _width(picture.width())
    , _height(picture.height())
    , _transparent(picture.transparent())
{
    const std::vector<std::uint32_t>& pixels = picture.pixels();
    const std::size_t count = pixels.size();
    std::size_t literalStart = 0;
    auto flushLiterals = [&](std::size_t end) {
        if (end > literalStart) {
            _words.push_back(std::uint32_t(end - literalStart));
            _words.insert(
                _words.end(), pixels.begin() + std::ptrdiff_t(literalStart), pixels.begin() + std::ptrdiff_t(end));
        }
    };
    // For example 5 5 7 9 9 9 packs to 3, 5, 5, 7, then RUN | 3, 9: the pair stays in the open
    // stretch, and the run of three closes it.
    for (std::size_t i = 0; i < count;) {
        std::size_t end = i + 1;
        // The limit keeps a run's length out of the top bit.
        while (end < count && pixels[end] == pixels[i] && end - i < RUN - 1)
            ++end;
        if (end - i >= SHORTEST_RUN) {
            flushLiterals(i);
            _words.push_back(RUN | std::uint32_t(end - i));
            _words.push_back(pixels[i]);
            literalStart = end;
        }
        i = end;
    }
    // Pixels after the last run are still unwritten here.
    flushLiterals(count);
    _words.shrink_to_fit();
}

std::shared_ptr<rt::BitmapData> PackedPixels::unpack() const
{
    auto picture = rt::BitmapData::create(_width, _height, _transparent, 0);
    std::vector<std::uint32_t>& pixels = picture->pixels();
    auto out = pixels.begin();
    for (std::size_t i = 0; i < _words.size();) {
        const std::uint32_t word = _words[i++];
        if (word & RUN) {
            out = std::fill_n(out, word & ~RUN, _words[i++]);
        } else {
            out = std::copy_n(_words.begin() + std::ptrdiff_t(i), word, out);
            i += word;
        }
    }
    return picture;
}

} // namespace brimble
