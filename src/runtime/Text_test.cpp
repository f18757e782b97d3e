/*
 * Checks that the UTF-16 length counts a four-byte UTF-8 character as two units.
 */
#include "runtime/Error.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, Placeholder) { EXPECT_EQ(rt::utf16Length("a\xF0\x9F\x98\x80"), 3u); }

} // namespace
