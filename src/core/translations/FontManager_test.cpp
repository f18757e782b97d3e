/*
 * Runs FontManager::setFormatedText() on real text fields and checks the text, font, bold flag and
 * embedding that result. The fixture registers a face for each of the game's fonts, since glyph
 * lookups need them, and collects logged errors so that a test can tell a quiet fallback from a
 * reported failure.
 */
#include "core/translations/FontManager.h"

#include "core/display/Airstream.h"
#include "core/display/Futura.h"
#include "core/display/FuturaBold.h"
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"
#include "runtime/text/Font.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class FontManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets first too, so that fonts, locale or log settings left by other tests do not
        // count.
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // Keeps only errors, and captures this, so it must not be called once the fixture is gone.
        Logger::logCallback = [this](const std::string& title, const std::string&, int level) {
            if (level == Logger::LEVEL_ERROR)
                errors.push_back(title);
        };
        TranslationManager::importTextForLocale("en");
        // The faces the program registers for the game's fonts.
        rt::Font::registerFont(std::string(FuturaBold::fontName), "DejaVuSans-Bold.ttf");
        rt::Font::registerFont(std::string(Futura::fontName), "DejaVuSans.ttf");
        rt::Font::registerFont(std::string(Airstream::fontName), "DejaVuSerif-Bold.ttf");
    }
    void TearDown() override { rt::testing::resetAll(); }

    // The field starts with the text "old" and embedded fonts on, so that both a refused text and
    // a move to the device's font can be seen. With bold left unset the field reads back false,
    // which is why the cases that never set it expect false.
    static std::shared_ptr<rt::TextField> field(const char* font, std::optional<bool> bold = {})
    {
        auto f = rt::TextField::create();
        rt::TextFormat format;
        format.font = font;
        format.size = 30;
        format.bold = bold;
        f->setDefaultTextFormat(format);
        f->setEmbedFonts(true);
        f->setText("old");
        return f;
    }
    std::vector<std::string> errors;
};

TEST_F(FontManagerTest, PicksAFontThatCanShowTheText)
{
    // The expected state is three values because the font name alone is not enough: after a move
    // to the device's font the name is unchanged and only embedded turns false.
    struct Case {
        const char* name;
        const char* font;
        const char* text;
        const char* locale;
        std::optional<std::string> endFont;
        std::optional<bool> endBold;
        bool embedded;
    };
    for (const Case& c : {
             Case {"English in bold", "Futura-Bold", "Play now", "en", "Futura-Bold", false, true},
             Case {"two lines", "Futura Medium", "first\nsecond", "en", "Futura Medium", false, true},
             Case {"Airstream lacks #", "Airstream", "#1", "en", "Futura-Bold", false, true},
             // The device's font draws it; a format without properties changes none of the field's.
             Case {"Japanese", "Futura Medium", "日本語", "en", "Futura Medium", false, false},
             Case {"Japanese in bold", "Futura-Bold", "日本語", "en", "Futura-Bold", true, false},
             Case {"Turkish bold", "Futura-Bold", "Oyna", "tr", "Futura-Bold", true, true},
         }) {
        // An empty table is enough, as only the current locale matters here; the Turkish case
        // needs it to be "tr" when the font is chosen.
        TranslationManager::setTableForTesting(c.locale, std::string("<t/>"));
        TranslationManager::importTextForLocale(c.locale);
        auto f = field(c.font);
        FontManager::setFormatedText(f, c.text);
        EXPECT_EQ(f->text(), c.text) << c.name;
        EXPECT_EQ(f->defaultTextFormat().font, c.endFont) << c.name;
        EXPECT_EQ(f->defaultTextFormat().bold, c.endBold) << c.name;
        EXPECT_EQ(f->embedFonts(), c.embedded) << c.name;
    }
    // Falling back, even to the device's font, is not an error.
    EXPECT_TRUE(errors.empty());
}

TEST_F(FontManagerTest, AnUnknownFontKeepsTheOldTextAndANullTextIsEmpty)
{
    // The font belongs to no group, so the call logs and returns before setting the text.
    auto unknown = field("Comic Sans");
    FontManager::setFormatedText(unknown, "new");
    EXPECT_EQ(unknown->text(), "old");
    EXPECT_EQ(errors, (std::vector<std::string> {"Font Comic Sans not found"}));

    auto f = field("Futura Medium");
    // A string_view with no data counts as empty text: it replaces "old" and is not ignored.
    FontManager::setFormatedText(f, {});
    EXPECT_EQ(f->text(), "");
    // A null field has nothing to check afterwards; the call only has to return.
    FontManager::setFormatedText(nullptr, "ignored");
}

} // namespace
} // namespace brimble
