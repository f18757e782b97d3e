#include "runtime/display/Stage.h"
#include "runtime/display/TextEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextMetricsProvider.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

using namespace rt;

// Layouts here use FakeTextMetrics: at the default size 12 every character is 6 wide and a line is
// 12 high (ascent 9.6, descent 2.4), inside a 2-pixel gutter.
namespace {
struct TextLayout : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<TextField> field = TextField::create();
};
} // namespace

TEST_F(TextLayout, WrappedTextLinesAndWidth)
{
    field->setWidth(64); // 60 inside the gutters: ten characters
    field->setWordWrap(true);
    field->setText("aaa bbb ccc ddd");
    EXPECT_EQ(field->numLines(), 2);
    EXPECT_DOUBLE_EQ(field->textWidth(), 42);
    EXPECT_DOUBLE_EQ(field->textHeight(), 24);
    EXPECT_EQ(field->getLineText(0), "aaa bbb ");
    EXPECT_EQ(field->getLineOffset(1), 8);
    auto m = field->getLineMetrics(1);
    EXPECT_DOUBLE_EQ(m.x, 2);
    EXPECT_DOUBLE_EQ(m.width, 42);
    EXPECT_DOUBLE_EQ(m.height, 12);
    EXPECT_DOUBLE_EQ(m.ascent, 9.6);
    EXPECT_THROW(field->getLineMetrics(2), RangeError);

    // A word longer than the line breaks inside it; without wrap everything stays on one line.
    field->setText("abcdefghijklmno");
    EXPECT_EQ(field->numLines(), 2);
    field->setWordWrap(false);
    EXPECT_EQ(field->numLines(), 1);
    EXPECT_DOUBLE_EQ(field->textWidth(), 90);
    field->setText("one\ntwo\n");
    EXPECT_EQ(field->numLines(), 3);
    field->setText("");
    EXPECT_EQ(field->numLines(), 1);
    EXPECT_DOUBLE_EQ(field->textHeight(), 0);
}

TEST_F(TextLayout, TheTextSetterResetsFormats)
{
    TextFormat def;
    def.size = 20;
    def.color = 0x4C626D;
    field->setDefaultTextFormat(def);
    field->setText("hello");
    EXPECT_EQ(field->getTextFormat().size, 20);
    TextFormat bold;
    bold.bold = true;
    bold.size = 30;
    field->setTextFormat(bold, 0, 2);
    EXPECT_EQ(field->getTextFormat(0, 2).bold, true);
    EXPECT_EQ(field->getTextFormat().size, std::nullopt); // mixed
    EXPECT_DOUBLE_EQ(field->textHeight(), 30);
    field->setText("again");
    EXPECT_EQ(field->getTextFormat().bold, false);
    EXPECT_EQ(field->getTextFormat().size, 20);
    EXPECT_DOUBLE_EQ(field->textWidth(), 50);
    field->setTextColor(0x112233);
    EXPECT_EQ(field->getTextFormat().color, 0x112233u);
    EXPECT_EQ(field->defaultTextFormat().color, 0x112233u);
    field->appendText("!");
    EXPECT_EQ(field->getTextFormat(5).color, 0x112233u);
    field->replaceText(0, 5, "ok");
    EXPECT_EQ(field->text(), "ok!");
    EXPECT_EQ(field->length(), 3);
    EXPECT_THROW(field->getTextFormat(0, 9), RangeError);
}

TEST_F(TextLayout, ARangeReadKeepsWhatEveryFormatInItShares)
{
    field->setText("abcdefgh");
    TextFormat red;
    red.color = 0xFF0000;
    TextFormat big;
    big.size = 30;
    // Runs of red, default, red again, then big: each kind met, in any order, narrows the read.
    field->setTextFormat(red, 0, 2);
    field->setTextFormat(red, 4, 6);
    field->setTextFormat(big, 6, 8);
    EXPECT_EQ(field->getTextFormat(0, 2).color, 0xFF0000u);
    EXPECT_EQ(field->getTextFormat(0, 6).color, std::nullopt);
    EXPECT_EQ(field->getTextFormat(0, 6).size, field->getTextFormat(2, 4).size);
    EXPECT_EQ(field->getTextFormat(4, 8).color, std::nullopt);
    EXPECT_EQ(field->getTextFormat(4, 8).size, std::nullopt);
    EXPECT_EQ(field->getTextFormat(0, 2).size, field->getTextFormat(4, 6).size);
}

TEST_F(TextLayout, CharacterGeometryAndScrolling)
{
    field->setText("ab\ncd");
    auto r = field->getCharBoundaries(1);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->x, 8);
    EXPECT_DOUBLE_EQ(r->y, 2);
    EXPECT_DOUBLE_EQ(r->width, 6);
    EXPECT_NEAR(r->height, 12, 1e-9);
    EXPECT_EQ(field->getCharBoundaries(2), std::nullopt); // the line break
    EXPECT_EQ(field->getCharBoundaries(9), std::nullopt);
    EXPECT_EQ(field->getCharIndexAtPoint(9, 5), 1);
    EXPECT_EQ(field->getCharIndexAtPoint(3, 15), 3);
    EXPECT_EQ(field->getCharIndexAtPoint(80, 5), -1);

    field->setHeight(30); // two lines fit
    field->setText("1\n2\n3\n4\n5");
    EXPECT_EQ(field->maxScrollV(), 4);
    field->setScrollV(10);
    EXPECT_EQ(field->scrollV(), 4);
    EXPECT_EQ(field->bottomScrollV(), 5);
    EXPECT_EQ(field->getCharBoundaries(0), std::nullopt); // scrolled out of view
    ASSERT_TRUE(field->getCharBoundaries(6));
    EXPECT_DOUBLE_EQ(field->getCharBoundaries(6)->y, 2);
}

namespace {
// Metrics of a font that joins Arabic letters: in a run, each takes 4 instead of its 6 alone, and a
// run that starts with one reads from the right.
struct JoiningMetrics : FakeTextMetrics {
    static bool arabic(char16_t u) { return u >= 0x0600 && u <= 0x06FF; }
    RunShape shapeRun(std::u16string_view run, const TextFormat& format) override
    {
        RunShape shape;
        for (char16_t u : run)
            shape.advances.push_back(arabic(u) && run.size() > 1 ? 4 : advance(u, format));
        double x = 0;
        shape.lefts.assign(run.size(), 0);
        const bool rtl = !run.empty() && arabic(run[0]);
        for (std::size_t k = 0; k < run.size(); ++k) {
            std::size_t i = rtl ? run.size() - 1 - k : k;
            shape.lefts[i] = x;
            x += shape.advances[i];
        }
        return shape;
    }
};

struct ShapedLayout : TextLayout {
    ShapedLayout() { TextMetricsProvider::install(std::make_shared<JoiningMetrics>()); }
    ~ShapedLayout() override { TextMetricsProvider::install(nullptr); }
    double x(int i) const { return field->getCharBoundaries(i).value_or(Rectangle(-1, -1, 0, 0)).x; }
};
} // namespace

// A run of one format is measured as the font shapes it whole: an Arabic word takes the room of
// its joined letters and reads from its right, beside Latin text of another format as before; a
// run that wraps reads from the right of each of its lines.
TEST_F(ShapedLayout, RunsOfOneFormatAreMeasuredWholeAndReadInTheirDirection)
{
    field->setWidth(200);
    field->setText("ab\u0645\u062D\u0645");
    TextFormat bold;
    bold.bold = true;
    field->setTextFormat(bold, 2, 5);
    EXPECT_DOUBLE_EQ(field->textWidth(), 24);
    const auto& line = field->lineLayout().lines.at(0);
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[1].begin, 2);
    EXPECT_EQ(line.runs[1].end, 5);
    EXPECT_DOUBLE_EQ(line.runs[1].x, 12);
    EXPECT_DOUBLE_EQ(line.runs[1].width, 12);
    const double expected[] {2, 8, 22, 18, 14};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(x(i), expected[i]) << "character " << i;
    EXPECT_DOUBLE_EQ(field->getCharBoundaries(3)->width, 4);
    EXPECT_EQ(field->getCharIndexAtPoint(23, 5), 2);

    field->setWidth(14); // 10 inside the gutters: a joined word and its space
    field->setWordWrap(true);
    field->setText("\u0645\u062D \u0645\u062D");
    ASSERT_EQ(field->numLines(), 2);
    const double wrapped[] {12, 8, 2, 6, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(x(i), wrapped[i]) << "character " << i;
}

// The chat lays pictures over characters of wrapped, spaced-out text: each line stands its
// leading below the last, and a character on a wrapped line has its bounds on that line.
TEST_F(TextLayout, LeadingSpacesWrappedLinesAndTheirCharacters)
{
    TextFormat spaced;
    spaced.size = 20; // 10 wide, 16 + 4 high
    spaced.leading = 15;
    field->setDefaultTextFormat(spaced);
    field->setWidth(100); // nine characters inside the gutters
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setText("aaaa bbb cccc dd");
    ASSERT_EQ(field->numLines(), 2);
    EXPECT_EQ(field->getLineText(1), "cccc dd");
    EXPECT_DOUBLE_EQ(field->textHeight(), 20 + 15 + 20); // no leading after the last line
    EXPECT_DOUBLE_EQ(field->getLineMetrics(0).leading, 15);
    EXPECT_DOUBLE_EQ(field->getLineMetrics(0).height, 35);
    field->setHeight(field->textHeight() + 10);
    struct Row {
        int index;
        double x, y;
    };
    for (const Row& row : {Row {0, 2, 2}, Row {5, 52, 2}, Row {9, 2, 37}, Row {15, 62, 37}}) {
        auto r = field->getCharBoundaries(row.index);
        ASSERT_TRUE(r) << row.index;
        EXPECT_DOUBLE_EQ(r->x, row.x) << row.index;
        EXPECT_DOUBLE_EQ(r->y, row.y) << row.index;
        EXPECT_DOUBLE_EQ(r->width, 10) << row.index;
        EXPECT_DOUBLE_EQ(r->height, 20) << row.index;
    }
    EXPECT_EQ(field->getCharIndexAtPoint(23, 40), 11);
    // A blank past the line's end hangs there: the line breaks at the next word.
    field->setText("aaaa bbbb  cc");
    ASSERT_EQ(field->numLines(), 2);
    EXPECT_EQ(field->getLineText(0), "aaaa bbbb  ");
    EXPECT_EQ(field->getLineText(1), "cc");
    EXPECT_DOUBLE_EQ(field->getLineMetrics(0).width, 90);
    // A field one line high shows the first line only: the wrapped one has no bounds.
    field->setText("aaaa bbb cccc dd");
    field->setHeight(24);
    EXPECT_EQ(field->getCharBoundaries(9), std::nullopt);
}

TEST_F(TextLayout, AutoSizeAndBox)
{
    field->setX(100);
    field->setAutoSize("left");
    field->setText("abcd");
    EXPECT_DOUBLE_EQ(field->width(), 28);
    EXPECT_DOUBLE_EQ(field->height(), 16);
    EXPECT_DOUBLE_EQ(field->x(), 100);
    field->setAutoSize("center");
    field->setText("abcdef"); // 40 wide: grows 6 on each side
    EXPECT_DOUBLE_EQ(field->width(), 40);
    EXPECT_DOUBLE_EQ(field->x(), 94);
    EXPECT_THROW(field->setAutoSize("middle"), ArgumentError);
    auto plain = TextField::create();
    plain->setWidth(300);
    plain->setHeight(50);
    EXPECT_DOUBLE_EQ(plain->width(), 300);
    EXPECT_DOUBLE_EQ(plain->scaleX(), 1);
    EXPECT_EQ(plain->getBounds(plain.get()), Rectangle(0, 0, 300, 50));
}

TEST_F(TextLayout, HtmlSubsetStyleSheetAndLinks)
{
    field->setMultiline(true);
    field->setHtmlText(
        "<b>Hi</b> <font color=\"#FF0000\" size=\"20\">you</font><br>x &amp; <u>y</u><unknown>z</unknown>");
    EXPECT_EQ(field->text(), "Hi you\nx & yz");
    EXPECT_EQ(field->getTextFormat(0).bold, true);
    EXPECT_EQ(field->getTextFormat(2).bold, false);
    EXPECT_EQ(field->getTextFormat(3).color, 0xFF0000u);
    EXPECT_EQ(field->getTextFormat(3).size, 20);
    EXPECT_EQ(field->getTextFormat(11).underline, true);
    EXPECT_EQ(field->numLines(), 2);

    auto css = StyleSheet::create();
    css->parseCSS("a { color: #00A1D6; text-decoration: underline; } .big { font-size: 20 }");
    field->setStyleSheet(css);
    field->setHtmlText("go <a href=\"event:open\">here</a> <span class=\"big\">now</span>");
    EXPECT_EQ(field->getTextFormat(3).color, 0x00A1D6u);
    EXPECT_EQ(field->getTextFormat(3).underline, true);
    EXPECT_EQ(field->getTextFormat(3).url, "event:open");
    EXPECT_EQ(field->getTextFormat(8).size, 20);
    EXPECT_EQ(field->getTextFormat(0).url, "");
    // The unvisited link's pseudo-class styles links as the bare tag does.
    auto pseudo = StyleSheet::create();
    pseudo->parseCSS("a:link {color: #116785; text-decoration: underline;}");
    field->setStyleSheet(pseudo);
    field->setHtmlText("go <a href=\"event:open\">here</a>");
    EXPECT_EQ(field->getTextFormat(3).color, 0x116785u);
    EXPECT_EQ(field->getTextFormat(3).underline, true);
    EXPECT_NE(field->getTextFormat(0).color, 0x116785u);
    field->setStyleSheet(css);

    auto stage = Stage::create();
    stage->addChild(field);
    std::vector<std::string> links;
    field->addEventListener(TextEvent::LINK, [&](TextEvent& e) { links.push_back(e.text); });
    auto b = field->getCharBoundaries(4);
    ASSERT_TRUE(b);
    stage->touchBegin(b->x + 1, b->y + 1);
    stage->touchEnd(b->x + 1, b->y + 1);
    stage->touchBegin(3, 5); // "g": no link
    stage->touchEnd(3, 5);
    EXPECT_EQ(links, (std::vector<std::string> {"open"}));
    // Malformed html never throws.
    field->setHtmlText("<b>unclosed <font color=\"zz\">x</b></i> <a href=");
    EXPECT_EQ(field->text(), "unclosed x <a href=");
}

TEST_F(TextLayout, TypingHonoursRestrictAndMaxChars)
{
    field->setType("input");
    field->setRestrict("a-z");
    field->setMaxChars(3);
    field->typeText("ab1cde");
    EXPECT_EQ(field->text(), "abc");
    field->setRestrict("^ \r\n,");
    field->setMaxChars(0);
    field->typeText("x y,z");
    EXPECT_EQ(field->text(), "abcxyz");
    field->setSelection(0, 3);
    field->typeText("Q");
    EXPECT_EQ(field->text(), "Qxyz");
    EXPECT_THROW(field->setType("password"), ArgumentError);
}

// Outside text escaped into html reads back as the same plain text: no tag, no link.
TEST(TextFieldHtml, EscapedTextStaysPlainText)
{
    const std::string hostile = "<a href=\"event:steal\">Tom & 'Jerry'</a><b>x</b>";
    auto field = rt::TextField::create();
    field->setHtmlText("<p>" + rt::TextField::escapeHtml(hostile) + "</p>");
    EXPECT_EQ(field->text(), hostile);
    EXPECT_EQ(rt::TextField::escapeHtml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    EXPECT_EQ(rt::TextField::escapeHtml(""), "");
}
