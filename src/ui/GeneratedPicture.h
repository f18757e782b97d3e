#pragma once

#include <memory>
#include <string_view>

namespace rt {
class BitmapData;
}

namespace brimble {

// The pictures drawn in place of the ones that cannot be had: a disc for a person, a rounded
// square with a note for a cover, in a colour of the house's palette chosen by a hash of the id,
// so that one id always shows the same picture. Drawn pixel by pixel: no renderer is needed.
class GeneratedPicture {
public:
    GeneratedPicture() = delete;

    // A person's picture: a disc with a head-and-shoulders mark, transparent outside the disc.
    static std::shared_ptr<rt::BitmapData> person(std::string_view id, int size);
    // A cover: a rounded square with a note glyph.
    static std::shared_ptr<rt::BitmapData> cover(std::string_view id, int size);
    // The palette colour (0xRRGGBB) an id draws in.
    static unsigned int colourOf(std::string_view id);
};

} // namespace brimble
