#include "runtime/net/URLRequest.h"
#include "runtime/net/URLVariables.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace {

using namespace rt;

TEST(URLVariables, EncodesPairsInInsertionOrder)
{
    URLVariables v;
    v.set("name", Value("Zoë & co"));
    v.set("count", Value(3));
    v.set("flag", Value(true));
    v.set("list", Value::array({Value("a"), Value("b c")}));
    v.set("name", Value("again")); // an existing name keeps its place
    EXPECT_EQ(v.toString(), "name=again&count=3&flag=true&list=a&list=b%20c");

    URLVariables special;
    special.set("q", Value("a+b=c&d/é"));
    EXPECT_EQ(special.toString(), "q=a%2Bb%3Dc%26d%2F%C3%A9");
}

TEST(URLVariables, DecodesQueriesAndRepeatedNames)
{
    URLVariables v("a=1&b=two+words&a=3&c=%C3%A9&d=&e=%ZZ");
    EXPECT_EQ(v.get("b").asString(), "two words");
    ASSERT_TRUE(v.get("a").isArray());
    EXPECT_EQ(v.get("a").asArray()->join(","), "1,3");
    EXPECT_EQ(v.get("c").asString(), "\xC3\xA9");
    EXPECT_EQ(v.get("d").asString(), "");
    EXPECT_EQ(v.get("e").asString(), "%ZZ") << "a broken escape is kept as it is";
    // Round trip.
    URLVariables back(v.toString());
    EXPECT_EQ(back.toString(), v.toString());

    EXPECT_THROW(URLVariables("a=1&broken"), Error);
    EXPECT_NO_THROW(URLVariables(""));
    URLVariables bad;
    bad.decode("x=%FF");
    EXPECT_EQ(bad.get("x").asString(), "\xEF\xBF\xBD") << "bytes that are not UTF-8 never enter a string";
}

TEST(URLRequest, GetCarriesDataAsQueryAndPostAsBody)
{
    auto vars = std::make_shared<URLVariables>();
    vars->set("a", Value("1 2"));
    URLRequest get("http://host/path?x=1#frag");
    get.setData(vars);
    vars->set("b", Value("later")); // held by reference
    EXPECT_EQ(get.effectiveURL(), "http://host/path?x=1&a=1%202&b=later#frag");
    bool hasBody = true;
    EXPECT_EQ(get.body(&hasBody), "");
    EXPECT_FALSE(hasBody);

    URLRequest post("http://host/api");
    post.setMethod("post");
    EXPECT_EQ(post.method(), "POST");
    post.setData(vars);
    EXPECT_EQ(post.effectiveURL(), "http://host/api");
    EXPECT_EQ(post.body(&hasBody), "a=1%202&b=later");
    EXPECT_TRUE(hasBody);
    EXPECT_EQ(post.effectiveContentType(), "application/x-www-form-urlencoded");
    post.setData("raw text");
    EXPECT_EQ(post.body(), "raw text");

    EXPECT_THROW(post.setMethod("TRACE"), ArgumentError);
}

} // namespace
