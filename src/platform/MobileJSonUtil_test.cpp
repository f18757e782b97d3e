/*
 * Checks that the codec takes bare values as well as objects, lets the last duplicate member win,
 * and throws on near-JSON.
 */
#include "platform/MobileJSonUtil.h"

#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(MobileJSonUtilTest, DecodesWhatTheStandardAllowsAndRaisesOnTheRest)
{
    MobileJSonUtil json;
    EXPECT_EQ(json.decode("42").asNumber(), 42);
    EXPECT_EQ(json.decode("\"text\"").asString(), "text");
    EXPECT_TRUE(json.decode("null").isNull());
    rt::Value object = json.decode(R"({"a":1,"a":2,"b":[true]})");
    EXPECT_EQ(object.get("a").asNumber(), 2);
    EXPECT_TRUE(object.get("b").at(0).asBoolean());
    // In order: empty text, trailing commas in an array and an object, a comment, single quotes,
    // and an unquoted name.
    for (const char* bad : {"", "[1,]", "{\"a\":1,}", "// c\n1", "'single'", "{a:1}"})
        EXPECT_THROW(json.decode(bad), rt::JSONError) << bad;
}

} // namespace
} // namespace brimble
