/*
 * Exercises font registration with small text files in a temporary directory, and glyph coverage
 * with a DejaVu font that must be installed on the system. The fixture empties the shared registry
 * before and after a test, so registrations do not leak from one to the next.
 */
#include "runtime/text/Font.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace rt;
namespace fs = std::filesystem;

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Font::resetForTesting();
        // The process id keeps test processes that run side by side out of each other's files.
        root = fs::temp_directory_path() / ("brimble-font-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sub");
        // Plain text is enough here: registering checks that the file opens, not that it holds a
        // font.
        std::ofstream(root / "Regular.ttf") << "font";
        std::ofstream(root / "Bold.ttf") << "font";
        // Must follow the reset above, which puts the default directory back.
        Font::setFontDirectory(root.string());
    }
    void TearDown() override
    {
        Font::resetForTesting();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(FontTest, RegistersFilesOfTheFontDirectoryByName)
{
    Font::registerFont("FuturaBold", "Bold.ttf");
    Font::registerFont("Futura", "Regular.ttf");
    ASSERT_NE(Font::findFont("Futura"), nullptr);
    EXPECT_EQ(Font::findFont("Futura")->fontFile(), (root / "Regular.ttf").string());
    EXPECT_EQ(Font::findFont("futura"), nullptr); // names match exactly

    // A second registration of a name points it elsewhere and keeps its place.
    Font::registerFont("FuturaBold", (root / "Regular.ttf").string());
    auto fonts = Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].fontName(), "FuturaBold");
    EXPECT_EQ(fonts[0].fontFile(), (root / "Regular.ttf").string());
    EXPECT_EQ(fonts[1].fontName(), "Futura");
}

TEST_F(FontTest, AFileThatIsNotThereIsAnErrorNamingFontAndPath)
{
    // An absent file, a directory, and an empty name that resolves to the font directory: each
    // fails the regular-file check.
    for (const char* bad : {"Missing.ttf", "sub", ""}) {
        try {
            Font::registerFont("Futura", bad);
            ADD_FAILURE() << bad;
        } catch (const IOError& e) {
            EXPECT_NE(std::string(e.what()).find("Font \"Futura\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(root.string()), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Font::registerFont("", "Regular.ttf"), ArgumentError);
    // The failed calls must not leave an entry behind.
    EXPECT_TRUE(Font::enumerateFonts().empty());
}

TEST_F(FontTest, GlyphCoverageComesFromTheFontFile)
{
    // An absolute path, so the fixture's own directory plays no part.
    Font::registerFont("Sans", std::string(Font::DEFAULT_DIRECTORY) + "/DejaVuSans.ttf");
    Font::registerFont("Broken", "Regular.ttf");
    const Font& sans = *Font::findFont("Sans");
    struct Case {
        const char* text;
        bool covered;
    };
    // The empty text passes because there is no character to look up; a single missing glyph is
    // enough to fail a text.
    for (const Case& c : {Case {"", true}, Case {"Play #1", true}, Case {"Привет", true}, Case {"日本語", false},
             // Outside the 16-bit range: looked up as one character, not as two halves.
             Case {"a\U0001F600", true}})
        EXPECT_EQ(sans.hasGlyphs(c.text), c.covered) << c.text;
    // A file that is no font covers nothing.
    EXPECT_FALSE(Font::findFont("Broken")->hasGlyphs("a"));
}

} // namespace
