/*
 * Checks the grouped list through its entries, its scroll position and its letter strip, with
 * plain rectangles for rows. The shared fixture owns two pools and a builder for lists of names;
 * its helpers turn the entries into text, so that a case can compare whole lists. The item init
 * function tells loading from measuring by its doLoad argument, and the counts kept from it show
 * how many rows were built for either purpose. A derived fixture gives rows of two heights to test
 * shared measuring.
 */
#include "ui/scroll/AlphabetizedScrollList.h"

#include "async/DynamicPool.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"
#include "ui/scroll/ScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

using Element = AlphabetizedScrollList::Element;

std::shared_ptr<rt::Sprite> row(double height)
{
    auto sprite = rt::Sprite::create();
    sprite->graphics().beginFill(0xFFFFFF);
    sprite->graphics().drawRect(0, 0, 300, height);
    sprite->graphics().endFill();
    return sprite;
}

// Names are the items; headers are 30 high, items 60, in a 300 x 400 window.
class AlphabetizedScrollListTest : public ::testing::Test {
protected:
    void SetUp() override { UIUtils::scaleRatio = 1; }
    void TearDown() override
    {
        if (list)
            list->dispose();
        UIUtils::scaleRatio = std::nan("");
    }

    // Names serve as both item and sort text. A second call in one case replaces the list but goes
    // on with the same pools and the same loads count.
    void make(const std::vector<std::string>& names)
    {
        AlphabetizedScrollList::Items items;
        for (const auto& n : names)
            items.emplace_back(n);
        list = AlphabetizedScrollList::create(
            items, rt::Rectangle(0, 0, 300, 400), [](const rt::Value& item) { return item.toString(); }, elements,
            [this](const Element& e, const rt::Value& item, bool doLoad) {
                e->setName(item.toString());
                loads += doLoad;
            },
            anchors, [](const Element& e, const std::string& label) { e->setName("[" + label + "]"); });
    }

    // The list entries as text: "[A]" for a header, the name for an item.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (const auto& entry : list->scrollListData()) {
            std::string data = entry.get("data").toString();
            out.push_back(entry.get("type").toString() == "anchor" ? "[" + data + "]" : data);
        }
        return out;
    }
    // The entries under one header.
    std::vector<std::string> under(const std::string& header) const
    {
        std::vector<std::string> all = entries();
        std::vector<std::string> out;
        auto it = std::find(all.begin(), all.end(), "[" + header + "]");
        // Stops at the next header or at the end; a test name must therefore not begin with '['.
        for (++it; it < all.end() && it->front() != '['; ++it)
            out.push_back(*it);
        return out;
    }

    // Declared first and so destroyed last, after the list and the pools.
    rt::testing::ManualLoop loop;
    std::shared_ptr<DynamicPool<Element>> elements {std::make_shared<DynamicPool<Element>>([] { return row(60); })};
    std::shared_ptr<DynamicPool<Element>> anchors {std::make_shared<DynamicPool<Element>>([] { return row(30); })};
    std::shared_ptr<AlphabetizedScrollList> list;
    int loads {0};
};

// Lower-cased, "Émile" sorts before "éva", and both come after "0scar" because é lies above the
// digits. The default digits group lacks 0, which sends "0scar" to the symbols; the accented names
// go there too because no default group has É. The nameless item is expected at the head of A.
TEST_F(AlphabetizedScrollListTest, NamesGoToTheGroupOfTheirUpperCasedInitial)
{
    make({"Émile", "éva", "0scar", "!bang", "9lives", "Zoe", "zed", "", "alan", "Alice", "bob", "1st"});
    EXPECT_EQ(under("A"), (std::vector<std::string> {"", "alan", "Alice"}));
    EXPECT_EQ(under("B"), (std::vector<std::string> {"bob"}));
    EXPECT_EQ(under("Z"), (std::vector<std::string> {"zed", "Zoe"}));
    EXPECT_EQ(under("1"), (std::vector<std::string> {"1st", "9lives"}));
    EXPECT_EQ(under(std::string(AlphabetizedScrollList::SYMBOLS)),
        (std::vector<std::string> {"!bang", "0scar", "Émile", "éva"}));
    EXPECT_EQ(entries().back(), "éva") << "the symbols group comes last";
}

// 26 letters and the digits header make 27; the symbols header would be a 28th but needs at least
// one item.
TEST_F(AlphabetizedScrollListTest, AnEmptyProviderListsTheTwentySevenHeadersAndNoSymbols)
{
    make({});
    ASSERT_EQ(entries().size(), 27u);
    EXPECT_EQ(entries().front(), "[A]");
    EXPECT_EQ(entries().back(), "[1]");
    make({"alan", "Alice", "bob"});
    std::vector<std::string> all = entries();
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5),
        (std::vector<std::string> {"[A]", "alan", "Alice", "[B]", "bob"}));
}

// The three names compare as "sam", so the ids come out as 1, 2, 3 only if equal names keep their
// order. The init function takes two arguments, which exercises the wrapper in create() that drops
// doLoad.
TEST_F(AlphabetizedScrollListTest, TwoFriendsOfTheSameNameAreBothListedInProviderOrder)
{
    AlphabetizedScrollList::Items items {
        rt::Value::object({{"name", rt::Value("Sam")}, {"id", rt::Value(1)}}),
        rt::Value::object({{"name", rt::Value("sam")}, {"id", rt::Value(2)}}),
        rt::Value::object({{"name", rt::Value("Sam")}, {"id", rt::Value(3)}}),
    };
    list = AlphabetizedScrollList::create(
        items, rt::Rectangle(0, 0, 300, 400), [](const rt::Value& item) { return item.get("name").toString(); },
        elements, [](const Element&, const rt::Value&) {}, anchors, [](const Element&, const std::string&) {});
    std::vector<double> ids;
    for (const auto& entry : list->scrollListData()) {
        if (entry.get("type").toString() == "element")
            ids.push_back(entry.get("data").get("id").toNumber());
    }
    EXPECT_EQ(ids, (std::vector<double> {1, 2, 3}));
}

TEST_F(AlphabetizedScrollListTest, CustomGroupsOfTwoLettersAndOfAllDigits)
{
    make({"ann", "ben", "0scar", "5ive", "carl"});
    // A group given as text takes in names by each of its letters and is keyed by the whole text;
    // "carl" fits neither group and falls to the symbols.
    rt::Value groups = rt::Value::array(
        {rt::Value("AB"), rt::Value::object({{"label", rt::Value("0-9")}, {"data", rt::Value("0123456789")}})});
    list->setGroupBy(groups);
    EXPECT_EQ(entries(),
        (std::vector<std::string> {"[AB]", "ann", "ben", "[0-9]", "0scar", "5ive",
            "[" + std::string(AlphabetizedScrollList::SYMBOLS) + "]", "carl"}));
}

// Row tops are [A] 0, alan 30, Alice 90, [B] 150, bob 180 and [C] 240, so the three items are in
// the window and load once each.
TEST_F(AlphabetizedScrollListTest, RowsComeFromThePoolsMeasuredWithoutLoadingAndAHeaderTapNamesItsGroup)
{
    auto stage = rt::Stage::create(640, 960);
    make({"alan", "Alice", "bob"});
    stage->addChild(list);
    // Shown: [A] alan Alice [B] bob [C]... down to 400.
    EXPECT_EQ(loads, 3) << "only the shown items loaded";
    auto shown = list->scrollList()->elements();
    ASSERT_TRUE(shown[0]);
    EXPECT_EQ(shown[0]->name(), "[A]");
    EXPECT_EQ(shown[1]->name(), "alan");
    std::vector<rt::Value> taps;
    list->addEventListener(ScrollListEvent::CLICK, [&](ScrollListEvent& e) { taps.push_back(e.data); });
    stage->touchBegin(100, 10);
    stage->touchEnd(100, 10);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].get("type").toString(), "anchor");
    EXPECT_EQ(taps[0].get("data").toString(), "A");
    // Z's header starts at 25 * 30 + 180 = 930, but the content is 990 high and the window 400, so
    // scrolling ends at 590.
    list->gotoAnchor("Z");
    EXPECT_DOUBLE_EQ(list->scrollList()->scrollController()->scrollPosition().y, 30 * 27 + 60 * 3 - 400)
        << "as far as the content's end allows";
}

// Lower-cased names in UTF-16 code-unit order: past eight equal bytes, with a character beyond the
// BMP (a surrogate pair, before U+E000-U+FFFF) and equal names in provider order.
TEST_F(AlphabetizedScrollListTest, NamesSortByTheirLowerCasedCodeUnitsWithEqualNamesInProviderOrder)
{
    const std::string emoji = "a\xF0\x9F\x98\x80"; // a U+1F600
    const std::string fullWidth = "a\xEF\xBD\x81"; // a U+FF41
    const std::string eAcute = "a\xC3\xA9"; // a U+00E9
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    // The emoji's first code unit is 0xD83D, below 0xFF41, so it comes before the full-width
    // letter; by UTF-8 bytes it would come after, as 0xF0 is above 0xEF. In the first case the
    // ninth character decides, and the shorter "abcdefgh" leads.
    const std::vector<Case> cases {
        {"past eight equal bytes", {"abcdefgh2", "Abcdefgh1", "abcdefgh1", "abcdefgh"},
            {"abcdefgh", "Abcdefgh1", "abcdefgh1", "abcdefgh2"}},
        {"within the BMP", {fullWidth, eAcute, "az", "AZ"}, {"az", "AZ", eAcute, fullWidth}},
        {"beyond the BMP", {fullWidth, emoji, eAcute, "Abcdefgha", "abcdefgha"},
            {"Abcdefgha", "abcdefgha", eAcute, emoji, fullWidth}},
    };
    for (const Case& c : cases) {
        make(c.names);
        EXPECT_EQ(under("A"), c.expected) << c.name;
    }
}

// The group is matched on the whole upper-cased character, not on its first byte or its unaccented
// form: é, émile and Éva fit, while ölaf, which shares the lead byte 0xC3, and eve do not.
TEST_F(AlphabetizedScrollListTest, AnAccentedInitialFindsAGroupOfItsUpperCasedLetter)
{
    make({"\xC3\xA9mile", "eve", "\xC3\x89va", "\xC3\xB6laf", "\xC3\xA9"});
    list->setGroupBy(rt::Value::array({rt::Value("\xC3\x89")})); // "É"
    EXPECT_EQ(entries(),
        (std::vector<std::string> {"[\xC3\x89]", "\xC3\xA9", "\xC3\xA9mile", "\xC3\x89va",
            "[" + std::string(AlphabetizedScrollList::SYMBOLS) + "]", "eve", "\xC3\xB6laf"}));
}

// Counts the item rows built to be measured.
class MeasuredRowsTest : public AlphabetizedScrollListTest {
protected:
    std::shared_ptr<AlphabetizedScrollList> makeCounting(const AlphabetizedScrollList::Items& items)
    {
        return AlphabetizedScrollList::create(
            items, rt::Rectangle(0, 0, 300, 400), [](const rt::Value& item) { return item.get("name").toString(); },
            elements,
            [this](const Element& e, const rt::Value& item, bool doLoad) {
                measured += !doLoad;
                // The row's height follows its item, as the shape below says.
                auto sprite = std::static_pointer_cast<rt::Sprite>(e);
                // A reused row still has its old drawing; without the clear, a 90-high row given
                // to a short person would still measure 90.
                sprite->graphics().clear();
                sprite->graphics().beginFill(0xFFFFFF);
                sprite->graphics().drawRect(0, 0, 300, item.get("tall").toBoolean() ? 90 : 60);
                sprite->graphics().endFill();
            },
            anchors, [](const Element&, const std::string&) {});
    }
    static rt::Value person(const std::string& name, bool tall = false)
    {
        return rt::Value::object({{"name", rt::Value(name)}, {"tall", rt::Value(tall)}});
    }

    int measured {0};
};

TEST_F(MeasuredRowsTest, RowsOfOneShapeAreBuiltOnceToBeMeasuredAndGetTheSameBounds)
{
    AlphabetizedScrollList::Items items {person("amy"), person("Ann", true), person("bob"), person("Bea", true),
        person("cat"), rt::Value::object({{"name", rt::Value("dan")}})};
    auto plain = makeCounting(items);
    const std::vector<rt::Rectangle> expected = plain->scrollList()->cachedElementsBounds();
    plain->dispose();
    measured = 0;

    list = makeCounting(items);
    // Short and tall rows are two shapes; an item without the mark is measured alone.
    list->setRowShape([](bool anchor, const rt::Value& data) {
        // Headers and short items both use shape 0, which also checks that the two kinds are kept
        // apart: 30 against 60 high.
        if (anchor)
            return 0;
        return data.asObject()->has("tall") ? static_cast<int>(data.get("tall").toBoolean()) : -1;
    });
    // Creation has already measured the six items without shapes, so the count starts again just
    // before the rebuild that uses them.
    measured = 0;
    list->refresh();
    EXPECT_EQ(measured, 3) << "one short row, one tall row and the unmarked one";
    EXPECT_EQ(list->scrollList()->cachedElementsBounds(), expected);

    list->setRowShape(nullptr);
    measured = 0;
    list->refresh();
    EXPECT_EQ(measured, 6) << "without shapes every row is built";
}

TEST_F(AlphabetizedScrollListTest, ARebuildKeepsTheLetterStripAndShowsItsLettersAsNew)
{
    make({"alan", "bob"});
    auto strip = list->alphabetSelector();
    // The strip's child 0 is the background and child 1 holds the letters, so letter 1 is "B".
    auto letters = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(strip->getChildAt(1));
    ASSERT_TRUE(letters);
    auto b = std::dynamic_pointer_cast<rt::TextField>(letters->getChildAt(1));
    ASSERT_TRUE(b);
    // Acts as a finger sliding onto B: the handler turns the letter white, a state the refresh
    // must undo.
    b->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::ROLL_OVER, false));
    EXPECT_EQ(b->textColor(), 0xFFFFFFu);
    list->refresh();
    EXPECT_EQ(list->alphabetSelector(), strip);
    EXPECT_EQ(b->textColor(), 0x4C626Du);
    EXPECT_EQ(list->getChildIndex(strip), list->numChildren() - 1) << "still above the list";

    list->setGroupBy(rt::Value::array({rt::Value("AB")}));
    EXPECT_NE(list->alphabetSelector(), strip) << "other letters make a new strip";
    EXPECT_FALSE(strip->parent());
}

} // namespace
} // namespace brimble
