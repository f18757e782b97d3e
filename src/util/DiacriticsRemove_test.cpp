/*
 * Checks the letter table and its use through Parse, then the blank trimming of StringUtil. The
 * table test walks the real rows rather than a copy, so an added row is checked at once, but the
 * fixed row count has to be raised with it.
 */
#include "util/DiacriticsRemove.h"
#include "util/StringUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace brimble {
namespace {

TEST(DiacriticsRemove, ReducesDecoratedLettersAndLeavesOthers)
{
    DiacriticsRemove remover;
    // Besides one-to-one letters, the pairs cover letters that grow, a mixed-case digraph (ǅ gives
    // "Dz", not "DZ") and texts that must come back unchanged, among them an emoji of two UTF-16
    // units.
    const std::pair<std::string, std::string> cases[] = {
        {"Æ", "AE"},
        {"æ", "ae"},
        {"ß", "ss"},
        {"Ø", "O"},
        {"ø", "o"},
        {"Ł", "L"},
        {"ł", "l"},
        {"Ⓐⓑ", "Ab"}, // circled
        {"ＡＢｃ", "ABc"}, // full-width
        {"Rock Indé", "Rock Inde"},
        {"Éxitos de hoy (ES)", "Exitos de hoy (ES)"},
        {"ǅ", "Dz"},
        {"Ελληνικά", "Ελληνικά"}, // Greek is outside the table
        {"Рок", "Рок"},
        {"70's & 80's 😀", "70's & 80's 😀"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(remover.Parse(in), out) << in;
}

TEST(DiacriticsRemove, TableHoldsEachLetterOnceAndPlainBases)
{
    auto rows = DiacriticsRemove::defaultDiacriticsRemovalMap();
    EXPECT_EQ(rows.size(), 74u);
    std::set<char16_t> seen;
    for (const auto& row : rows) {
        // insert reports false for a letter already seen in another row, where the map would
        // quietly keep the first row's base.
        for (char16_t letter : row.letters)
            EXPECT_TRUE(seen.insert(letter).second) << std::string(row.base);
        for (char c : row.base)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    // Every base letter maps to itself, so applying the table twice changes nothing more.
    DiacriticsRemove remover;
    for (const auto& row : rows)
        EXPECT_EQ(remover.Parse(row.base), row.base);
}

TEST(StringUtil, TrimsEverythingAtOrBelowCode32)
{
    const std::pair<std::string, std::string> cases[] = {
        {"  rock  ", "rock"},
        {"\t\r\n rock 80\x01", "rock 80"},
        {"   ", ""},
        {"", ""},
        {"\xC2\xA0rock\xC2\xA0", "\xC2\xA0rock\xC2\xA0"}, // a no-break space is above 32
        {"indé ", "indé"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StringUtil::trim(in), out) << in;
    // Each one-sided trim must leave the blanks at the other end.
    EXPECT_EQ(StringUtil::ltrim("  a  "), "a  ");
    EXPECT_EQ(StringUtil::rtrim("  a  "), "  a");
}

} // namespace
} // namespace brimble
