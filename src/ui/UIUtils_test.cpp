/*
 * Checks the text fitting, string and number formatting, child removal, frame delays and
 * screenshots of UIUtils by their visible results. The fixture resets the shared runtime state
 * around each test body and registers the font. Text tests then build a field, call a helper and
 * read back its size, text or position, with widths from test metrics in which a character is half
 * its point size wide. Tests that wait for frames assign UIUtils::stage first and step the loop by
 * hand. Tests that depend on language load a locale before formatting.
 */
#include "ui/UIUtils.h"

#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/testing/ResetList.h"
#include "runtime/text/Font.h"
#include "ui/SoundManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace brimble {
namespace {

// The format is set before the text, so the text takes this font and size, and the box is complete
// before a helper measures it.
std::shared_ptr<rt::TextField> field(const char* font, double size, double width, double height, const char* text)
{
    auto f = rt::TextField::create();
    rt::TextFormat format;
    format.font = font;
    format.size = size;
    f->setDefaultTextFormat(format);
    f->setWidth(width);
    f->setHeight(height);
    f->setText(text);
    return f;
}

double sizeOf(const std::shared_ptr<rt::TextField>& f)
{
    // A format without a size reads as -1, which no expected size matches, so a missing size fails
    // the check instead of throwing.
    return f->getTextFormat().size.value_or(-1);
}

class UIUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that the silent console and the font set below it last for the
        // whole test body.
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        rt::Font::registerFont("Futura Medium", "DejaVuSans.ttf");
    }
    void TearDown() override { rt::testing::resetAll(); }
    // Frames advance through stepFrames, so delays and fades can be checked on an exact frame.
    rt::testing::ManualLoop loop;
};

// The box is 80 of the field's 100 units only for Futura-Bold at 66; one point less, or the other
// font, gives 95. At 66 the text is 99 wide, so it shrinks to 53 (79.5 wide) for a box of 80 and
// to 63 (94.5 wide) for one of 95.
TEST_F(UIUtilsTest, TheFittingBoxOfALargeBoldFieldLeavesAFifthFree)
{
    // Three characters are 1.5 x size wide in the test metrics.
    struct Case {
        const char* font;
        double size;
        int box;
    };
    for (const Case& c : {Case {"Futura-Bold", 66, 80}, Case {"Futura-Bold", 65, 95}, Case {"Futura Medium", 66, 95}}) {
        auto f = field(c.font, c.size, 100, 1000, "abc");
        double width = f->textWidth();
        EXPECT_TRUE(UIUtils::autosize(f)) << c.font << " " << c.size;
        EXPECT_LE(f->textWidth(), c.box) << c.font << " " << c.size;
        rt::TextFormat bigger = f->getTextFormat();
        // One point more has to overflow the box, which proves that shrinking stopped at the first
        // size that fits: 54 gives 81 against 80, and 64 gives 96 against 95.
        bigger.size = *bigger.size + 1;
        f->setTextFormat(bigger);
        EXPECT_GT(f->textWidth(), c.box) << c.font << " " << c.size << " from " << width;
        // Later text comes back at the field's own size.
        EXPECT_EQ(*f->defaultTextFormat().size, c.size);
    }
}

TEST_F(UIUtilsTest, ShrinkingStopsAtOnePoint)
{
    // No size fits a width of 0, so the loop ends at its floor of 1. The result is still true,
    // because it reports that the size changed, not that the text fits.
    auto zeroWidth = field("Futura Medium", 30, 0, 100, "never fits");
    EXPECT_TRUE(UIUtils::autosize(zeroWidth));
    EXPECT_EQ(sizeOf(zeroWidth), 1);
    EXPECT_EQ(UIUtils::autosizeReturnSize(zeroWidth).toNumber(), 1);

    // The line breaks are in the text itself, so no font size brings three lines down to one, and
    // the floor ends this loop as well.
    auto lines = field("Futura Medium", 30, 100, 100, "a\nb\nc");
    lines->setMultiline(true);
    EXPECT_TRUE(UIUtils::limitTextFieldLineCount(lines, 1));
    EXPECT_EQ(sizeOf(lines), 1);

    auto fitting = field("Futura Medium", 20, 200, 100, "fits");
    EXPECT_FALSE(UIUtils::autosize(fitting));
    EXPECT_EQ(UIUtils::autosizeReturnSize(fitting).toNumber(), 20);
    // A text that already fits is not moved either: autosizeAndCenter leaves y at 7.
    fitting->setY(7);
    UIUtils::autosizeAndCenter(fitting);
    EXPECT_EQ(fitting->y(), 7);
    EXPECT_FALSE(UIUtils::autosize(nullptr));
}

TEST_F(UIUtilsTest, TruncateCutsFromTheEndBehindDots)
{
    // At 20 points a character is 10 wide, so the 29 characters need 290 units. Within 95 there is
    // room for nine, the dots included, which leaves "a long" and "...".
    auto wide = field("Futura Medium", 20, 100, 100, "a long name that does not fit");
    EXPECT_TRUE(UIUtils::truncate(wide));
    EXPECT_LE(wide->textWidth(), 95);
    EXPECT_EQ(wide->text().substr(0, 6), "a long");
    EXPECT_EQ(wide->text().substr(wide->text().size() - 3), "...");

    auto narrow = field("Futura Medium", 20, 100, 100, "short");
    EXPECT_FALSE(UIUtils::truncate(narrow));
    EXPECT_EQ(narrow->text(), "short");
}

TEST_F(UIUtilsTest, VerticalCentring)
{
    auto f = field("Futura Medium", 40, 400, 100, "x");
    f->setY(10);
    // The positions below are worked out from this height, so the test stops here if the metrics
    // differ.
    ASSERT_EQ(f->textHeight(), 40);
    UIUtils::verticalCenterTextfield(f);
    // Half of the free height is added to y, 10 + (100 - 40) / 2 = 40, and the box then closes to
    // the text height plus 6.
    EXPECT_EQ(f->y(), 40);
    EXPECT_EQ(f->height(), 46);
    // Centring is relative to the current box, so a second call moves the field again, by (46 -
    // 40) / 2 = 3. Callers that repeat it must restore y and height first.
    UIUtils::verticalCenterTextfield(f);
    EXPECT_EQ(f->y(), 43);
    EXPECT_EQ(f->height(), 46);
}

TEST_F(UIUtilsTest, StringsAndNumbers)
{
    TranslationManager::importTextForLocale("en");
    EXPECT_EQ(UIUtils::formatAmount("1234567"), "1,234,567");
    EXPECT_EQ(UIUtils::formatAmount("1000"), "1,000");
    EXPECT_EQ(UIUtils::formatAmount("999"), "999");
    // Grouping applies to digits at the end of the string: a leading x is kept, while a trailing
    // one leaves the amount as it was.
    EXPECT_EQ(UIUtils::formatAmount("x12345"), "x12,345");
    EXPECT_EQ(UIUtils::formatAmount("1234x"), "1234x");

    // Two units are shown: 3725 seconds are 1h 2m 5s, and the seconds are dropped once there are
    // hours.
    EXPECT_EQ(UIUtils::formatTime(3725), "1h 2m");
    EXPECT_EQ(UIUtils::formatTime(125), "2m 5s");
    EXPECT_EQ(UIUtils::formatTime(0), "0m 0s");

    // A string over the limit of 5 keeps three characters before the dots, so the result is six
    // long. The Japanese case shows that characters are counted, not bytes.
    EXPECT_EQ(UIUtils::limitStringLength("abcdefgh", 5), "abc...");
    EXPECT_EQ(UIUtils::limitStringLength("abc", 5), "abc");
    EXPECT_EQ(UIUtils::limitStringLength("日本語のテキスト", 5), "日本語...");

    EXPECT_EQ(UIUtils::replaceAll("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(UIUtils::replaceAll("-a-", "-", "+"), "+a+");
    EXPECT_EQ(UIUtils::countSubstrings("a b c", " "), 2);
    EXPECT_EQ(UIUtils::countSubstrings("abc", " "), 0);

    EXPECT_EQ(UIUtils::intToRoman(0).toString(), "I");
    EXPECT_EQ(UIUtils::intToRoman(4).toString(), "V");
    EXPECT_TRUE(UIUtils::intToRoman(5).isNull());
    EXPECT_TRUE(UIUtils::intToRoman(-1).isNull());

    struct Frame {
        int value;
        int max;
        int frame;
    };
    // A value of 0 still gives frame 1, while a maximum of 0 gives frame 0 whatever the value is.
    for (const Frame& c : {Frame {0, 10, 1}, Frame {5, 10, 50}, Frame {10, 10, 100}, Frame {5, 0, 0}, Frame {0, 0, 0}})
        EXPECT_EQ(UIUtils::getTargetFrame(c.value, c.max), c.frame) << c.value << "/" << c.max;
}

TEST_F(UIUtilsTest, NumbersFormatInTheLocaleOfTheFirstCall)
{
    TranslationManager::importTextForLocale("de");
    EXPECT_EQ(UIUtils::getFormattedNumber(1234567.4), "1.234.567");
    TranslationManager::importTextForLocale("en");
    // The formatter made by the German call is kept, so the point stays as separator after the
    // switch to English until the reset drops it.
    EXPECT_EQ(UIUtils::getFormattedNumber(1234), "1.234");
    UIUtils::resetForTesting();
    EXPECT_EQ(UIUtils::getFormattedNumber(1234), "1,234");
}

TEST_F(UIUtilsTest, NumbersAndDurationsReadInTheLanguageOfTheGame)
{
    // Each language's own grouping (French and Russian group with no-break spaces; Japanese's
    // regional name is one the platform must still resolve to the language), and the duration's
    // unit letters from that language's table.
    struct Case {
        const char* locale;
        double number;
        const char* grouped;
        int seconds;
        const char* duration;
    };
    for (const Case& c : {
             Case {"en", 1234567, "1,234,567", 3725, "1h 2m"},
             Case {"de", 1234567.5, "1.234.568", 125, "2m 5s"},
             Case {"fr", 1234567, "1\u202f234\u202f567", 3725, "1h 2m"},
             Case {"ru", -25000, "-25\u00a0000", 125, "2м 5с"},
             Case {"pt", 1234, "1.234", 59, "0m 59s"},
             Case {"es", 12345, "12.345", 3600, "1h 0m"},
             Case {"ja", 1234567, "1,234,567", 3725, "1時間 2分"},
             Case {"zh", 999, "999", 0, "0分 0秒"},
         }) {
        TranslationManager::importTextForLocale(c.locale);
        // The formatter is made once a run for the language of that moment: each case is a new run.
        UIUtils::resetForTesting();
        EXPECT_EQ(UIUtils::getFormattedNumber(c.number), c.grouped) << c.locale << " " << c.number;
        EXPECT_EQ(UIUtils::formatTime(c.seconds), c.duration) << c.locale << " " << c.seconds;
    }
}

TEST_F(UIUtilsTest, TheWeekLabelUsesTheLocalDate)
{
    const char* previous = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether TZ was set.
    std::string kept = previous ? previous : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    std::tm sunday {};
    sunday.tm_year = 2025 - 1900;
    sunday.tm_mon = 2;
    sunday.tm_mday = 9;
    // -1 lets mktime work out daylight saving for the date itself. The zone must be in force by
    // then, since mktime reads these fields as local time.
    sunday.tm_isdst = -1;
    double nextSunday = static_cast<double>(std::mktime(&sunday)) * 1000;
    TranslationManager::importTextForLocale("en");
    auto f = field("Futura Medium", 20, 400, 100, "");
    // The offset counts weeks back from the given Sunday: 1 gives 2 March and 0 gives 9 March
    // itself.
    UIUtils::displayMonthAndWeekFromNextSundayTimestamp(f, 1, nextSunday);
    EXPECT_EQ(f->text(), "03/02");
    UIUtils::displayMonthAndWeekFromNextSundayTimestamp(f, 0, nextSunday);
    EXPECT_EQ(f->text(), "03/09");
    if (previous)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(UIUtilsTest, RemoveChildrenKeepsOnlyTheGivenChild)
{
    auto container = rt::Sprite::create();
    auto a = rt::Sprite::create();
    auto k = rt::Sprite::create();
    auto b = rt::Sprite::create();
    // The child to keep sits in the middle, so removal has to work on both sides of it.
    for (const auto& child : {a, k, b})
        container->addChild(child);
    UIUtils::removeChildren(container, k);
    ASSERT_EQ(container->numChildren(), 1);
    EXPECT_EQ(container->getChildAt(0), k);
    // A child to keep that is not in the container protects nothing, so the container ends up
    // empty.
    UIUtils::removeChildren(container, rt::Sprite::create());
    EXPECT_EQ(container->numChildren(), 0);
}

TEST_F(UIUtilsTest, DelayWithFramesCallsBackOnceOnTheNthFrame)
{
    UIUtils::stage = rt::Stage::create();
    int once = 0;
    int third = 0;
    UIUtils::delayWithFrames([&] { ++once; });
    UIUtils::delayWithFrames([&] { ++third; }, 3);
    loop.stepFrames(1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(third, 0);
    // Stepping well past the third frame shows that neither callback fires again.
    loop.stepFrames(5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(third, 1);
}

TEST_F(UIUtilsTest, AScreenshotFadesItsFlashAndHandsOverThePictureOnce)
{
    SoundManager sounds;
    auto& sink = rt::media::AudioOutput::nullSink();
    sink.clearStarts();
    UIUtils::stage = rt::Stage::create(320, 480);
    // The size is set apart from the stage because the capture takes its dimensions from these two
    // values.
    UIUtils::stageWidth = 320;
    UIUtils::stageHeight = 480;
    auto source = rt::Sprite::create();
    UIUtils::stage->addChild(source);
    std::vector<std::shared_ptr<rt::BitmapData>> pictures;
    UIUtils::takeScreenshot(source, [&](const std::shared_ptr<rt::BitmapData>& data) { pictures.push_back(data); });
    EXPECT_FALSE(source->visible());
    // The hidden source is still on the stage, beside two objects that last until the fade ends.
    EXPECT_EQ(UIUtils::stage->numChildren(), 3);
    EXPECT_EQ(sink.starts().size(), 1u);
    // After n frames the flash's alpha is 1 - n(n+1)/500: 0.1 or less from the 21st.
    loop.stepFrames(20);
    // Twenty frames leave an alpha of 1 - 420/500 = 0.16; the next leaves 1 - 462/500 = 0.076 and
    // ends the fade.
    EXPECT_TRUE(pictures.empty());
    loop.stepFrames(1);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->width(), 320);
    EXPECT_EQ(pictures[0]->height(), 480);
    EXPECT_TRUE(source->visible());
    EXPECT_EQ(UIUtils::stage->numChildren(), 1);
    loop.stepFrames(5);
    EXPECT_EQ(pictures.size(), 1u);
}

} // namespace
} // namespace brimble
