#include "runtime/text/LocaleCompare.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(LocaleCompare, OrdersByCollationNotByBytes)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] {
        {"apple", "Banana", -1}, // bytes would put "B" first
        {"été", "ete", 1}, // accents after the plain letters
        {"été", "f", -1},
        {"Rock", "Rock", 0},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        const int order = localeCompare(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(localeCompare(c.b, c.a), -order) << c.b << " / " << c.a;
    }
}

} // namespace
} // namespace rt
