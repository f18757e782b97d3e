#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A font the application registered under the name its text formats use, backed by a font file
// on this system. Text metrics and the renderer look the file up by that name.
class Font {
public:
    // Where font files given without a directory are found; set at start-up from the program's
    // settings. Debian's DejaVu folder until then.
    static constexpr std::string_view DEFAULT_DIRECTORY = "/usr/share/fonts/truetype/dejavu";
    static const std::string& fontDirectory();
    static void setFontDirectory(std::string directory);
    // A file name resolved against the font directory; an absolute path stays as it is.
    static std::string resolveFontFile(std::string_view file);

    // Registers the font file `file` (resolved as above) under `fontName`, replacing an earlier
    // registration of that name. Throws rt::ArgumentError for an empty name and rt::IOError,
    // naming the font and the path, when the file is not a readable regular file.
    static void registerFont(std::string fontName, std::string_view file);
    // The registered font of that name, null when there is none.
    static const Font* findFont(std::string_view fontName);
    // The registered fonts, in the order of their first registration.
    static std::vector<Font> enumerateFonts();
    // Tests: no fonts, the default directory.
    static void resetForTesting();

    const std::string& fontName() const { return _fontName; }
    // The absolute path of the font file.
    const std::string& fontFile() const { return _fontFile; }
    // Whether the font file has a glyph for every character of the UTF-8 text (the empty text
    // included); false when the file cannot be read as a font.
    bool hasGlyphs(std::string_view text) const;

private:
    Font(std::string fontName, std::string fontFile)
        : _fontName(std::move(fontName))
        , _fontFile(std::move(fontFile))
    {
    }

    std::string _fontName;
    std::string _fontFile;
};

} // namespace rt
