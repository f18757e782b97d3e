#include "brimsdk/utils/GUID.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Random.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brim::GUID;

// Groups of eight, four, four, four and twelve upper-case hexadecimal digits joined by hyphens.
bool hasGuidShape(const std::string& id)
{
    if (id.size() != 36)
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

TEST(GUID, CalculateIsTheSha1OfTheLowByteOfEachCharacter)
{
    EXPECT_EQ(GUID::calculate(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(GUID::calculate("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // U+20AC keeps its low byte 0xAC, the same byte as U+00AC.
    EXPECT_EQ(GUID::calculate("\xE2\x82\xAC"), GUID::calculate("\xC2\xAC"));
    EXPECT_NE(GUID::calculate("\xC2\xAC"), GUID::calculate("\xC2\xAD"));
}

TEST(GUID, CreateGivesGroupedUpperCaseHexThatDiffersOnEveryCallEvenWithinOneMillisecond)
{
    rt::testing::ManualLoop loop; // the clock stands still
    rt::seedRandom(7);
    const std::string first = GUID::create();
    rt::seedRandom(7); // the same noise: only the counter tells the two apart
    const std::string second = GUID::create();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_TRUE(hasGuidShape(first)) << first;
    EXPECT_TRUE(hasGuidShape(second)) << second;
    EXPECT_NE(first, second);
}

} // namespace
