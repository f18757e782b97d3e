/*
 * Exercises RegExp through its public methods: syntax and flags with test, captured groups with
 * exec, bounded matching, and escape. Patterns are built anew for each case, so the cases don't
 * depend on one another.
 */
#include "runtime/values/RegExp.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

TEST(RegExpTest, MatchesWithTheOriginalSyntax)
{
    struct Case {
        const char* name;
        const char* pattern;
        const char* flags;
        const char* text;
        bool matches;
    };
    // The name is printed when a row fails, since many rows share similar patterns. The dollar
    // rows belong together: a '$' matches neither before a final newline nor in the middle of the
    // text.
    for (const auto& c : {
             Case {"class and count", "(\\d{4})-(\\d{2})", "", "on 2014-07", true},
             Case {"non-capturing group", "a(?:T)b", "", "xaTb", true},
             Case {"alternation", "(L|l)ive", "", "Alive", true},
             Case {"anchor at the start", "^VEVO", "", "TheVEVO", false},
             Case {"dollar only at the very end", "end$", "", "the end\n", false},
             Case {"back-reference", "(\\d)([-/])\\d\\2\\d", "", "1-2-3", true},
             Case {"back-reference differs", "(\\d)([-/])\\d\\2\\d", "", "1-2/3", false},
             Case {"case-sensitive", "vevo", "", "VEVO", false},
             Case {"flag i", "vevo", "i", "VEVO", true},
             Case {"control characters", "[\\x00-\\x1F]", "", "a\tb", true},
             Case {"invalid pattern matches nothing", "a(b(c", "", "a(b(c", false},
             Case {"unescaped dollar matches nothing here", "Cash$VEVO", "", "Cash$VEVO", false},
             Case {"non-ASCII text", "é+", "", "caféé", true},
         }) {
        EXPECT_EQ(RegExp(c.pattern, c.flags).test(c.text), c.matches) << c.name;
    }
    // test alone can't tell a pattern that failed to compile from one that found nothing; valid
    // does.
    EXPECT_FALSE(RegExp("a(b(c").valid());
}

TEST(RegExpTest, ExecGivesTheGroupsOfTheFirstMatch)
{
    auto match = RegExp("(\\d{4})-(\\d{2})(x)?").exec("a 2014-07 and 2015-08");
    ASSERT_TRUE(match);
    // The whole match plus three groups: the optional last group took no part but still has its
    // empty place.
    ASSERT_EQ(match->size(), 4u);
    EXPECT_EQ((*match)[0], "2014-07");
    EXPECT_EQ((*match)[1], "2014");
    EXPECT_EQ((*match)[2], "07");
    EXPECT_FALSE((*match)[3]);
    EXPECT_FALSE(RegExp("\\d").exec("none"));
}

TEST(RegExpTest, RunawayBacktrackingStopsWithoutAMatch)
{
    // Neither text can match, so the point is that the calls return at all instead of trying the
    // countless ways to divide the run of 'a'.
    const std::string text = std::string(5000, 'a') + "b";
    EXPECT_FALSE(RegExp("(.*)*x").test(text));
    EXPECT_FALSE(RegExp("(a+)+$").test(std::string(40, 'a') + "!"));
}

TEST(RegExpTest, EscapedTextMatchesItselfOnly)
{
    // The samples are full of syntax characters, some not even valid as patterns unescaped. The
    // added "<" and ">" show that the match is found inside a longer text.
    for (const char* text : {"Dr. Blue (Remix)", "a(b(c", "$", "(.*)*x", "[x]{2}|^y\\z", "a-b/c"}) {
        RegExp pattern(RegExp::escape(text));
        ASSERT_TRUE(pattern.valid()) << text;
        EXPECT_TRUE(pattern.test(std::string("<") + text + ">")) << text;
    }
    EXPECT_FALSE(RegExp(RegExp::escape("a.c")).test("abc"));
}

} // namespace
} // namespace rt
