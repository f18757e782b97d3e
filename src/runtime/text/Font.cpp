/*
 * Keeps one shared list of named fonts and the directory that relative font file names are
 * resolved against. Registering resolves the file name, checks that the file opens and only then
 * changes the list, so a failed call leaves earlier registrations as they were.
 */
#include "runtime/text/Font.h"

#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace rt {

namespace {

struct Registry {
    std::string directory {Font::DEFAULT_DIRECTORY};
    std::vector<Font> fonts;
};

Registry& registry()
{
    static Registry r;
    static const rt::testing::ResetOnce resetRegistration {"rt::Font", &Font::resetForTesting};
    return r;
}

} // namespace

const std::string& Font::fontDirectory()
{
    return registry().directory;
}

void Font::setFontDirectory(std::string directory)
{
    registry().directory = std::move(directory);
}

std::string Font::resolveFontFile(std::string_view file)
{
    // An empty name counts as relative and resolves to the font directory itself, which
    // registerFont then refuses because it is not a regular file.
    fs::path path(file);
    if (path.is_relative())
        path = fs::path(registry().directory) / path;
    return path.lexically_normal().string();
}

void Font::registerFont(std::string fontName, std::string_view file)
{
    if (fontName.empty())
        throw ArgumentError("A font needs a name.");
    std::string path = resolveFontFile(file);
    // With an error code the check answers false for a missing path instead of throwing a
    // filesystem exception, so callers see the IOError below.
    std::error_code ec;
    bool regular = fs::is_regular_file(path, ec);
    // Opening proves it readable; the bytes are read by whoever draws with the font.
    if (!regular || !std::ifstream(path, std::ios::binary).is_open())
        throw IOError("Font \"" + fontName + "\": no readable font file at " + path);
    auto& fonts = registry().fonts;
    auto same = std::find_if(fonts.begin(), fonts.end(), [&](const Font& f) { return f._fontName == fontName; });
    if (same != fonts.end())
        same->_fontFile = std::move(path);
    else
        fonts.push_back(Font(std::move(fontName), std::move(path)));
}

// The pointer leads into the registry's vector: registering a further name may move the fonts, and
// a reset destroys them, so it must not be kept across either.
const Font* Font::findFont(std::string_view fontName)
{
    for (const Font& f : registry().fonts) {
        if (f._fontName == fontName)
            return &f;
    }
    return nullptr;
}

std::vector<Font> Font::enumerateFonts()
{
    return registry().fonts;
}

void Font::resetForTesting()
{
    registry() = Registry {};
}

} // namespace rt
