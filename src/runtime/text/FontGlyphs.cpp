// Glyph coverage of registered fonts, read from their files' character maps with FreeType.
#include "runtime/text/Font.h"

#include "runtime/values/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>

namespace rt {

namespace {

// Owns one FreeType library and the faces opened from it, keyed by file path. face() does not
// lock, so its caller must hold the mutex.
struct FaceCache {
    FT_Library library {nullptr};
    std::map<std::string, FT_Face, std::less<>> faces; // null: the file is not a font
    std::mutex mutex;

    FaceCache()
    {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~FaceCache()
    {
        // Faces are released first, since closing the library would destroy them and leave these
        // pointers dangling.
        for (auto& [file, face] : faces)
            if (face)
                FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    FT_Face face(const std::string& file)
    {
        auto found = faces.find(file);
        if (found != faces.end())
            return found->second;
        FT_Face face = nullptr;
        if (!library || FT_New_Face(library, file.c_str(), 0, &face) != 0)
            face = nullptr;
        // A failed open is stored as null too, so a bad file is tried once and stays without
        // glyphs.
        faces.emplace(file, face);
        return face;
    }
};

FaceCache& cache()
{
    static FaceCache c;
    return c;
}

} // namespace

bool Font::hasGlyphs(std::string_view text) const
{
    FaceCache& c = cache();
    // Held through the glyph lookups as well, because a cached face is shared between callers.
    std::lock_guard lock(c.mutex);
    FT_Face face = c.face(_fontFile);
    if (!face)
        return false;
    std::u16string units = toUtf16(text);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] < 0xE000) {
            // U+1F600 arrives as D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        // Index 0 is FreeType's answer for a character the font lacks.
        if (FT_Get_Char_Index(face, code) == 0)
            return false;
    }
    return true;
}

} // namespace rt
