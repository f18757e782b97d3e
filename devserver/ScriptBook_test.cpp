#include "ScriptBook.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

Script parse(const char* text)
{
    return scriptFromJson(nlohmann::json::parse(text));
}

TEST(ScriptBook, ReadsEveryMemberOfAScript)
{
    Script script = parse(R"({"service":"game","path":"/quiz/get/","method":"post","status":503,
        "headers":{"Retry-After":"3"},"bodyBase64":"aMOp","delayMs":20,"chunks":[1,2],"chunkDelayMs":5,
        "chunked":true,"times":0})");
    EXPECT_EQ(script.service, "game");
    EXPECT_EQ(script.method, "POST");
    EXPECT_EQ(script.status, 503);
    ASSERT_EQ(script.headers.size(), 1u);
    EXPECT_EQ(script.headers[0].second, "3");
    EXPECT_EQ(script.body, "h\xC3\xA9");
    EXPECT_EQ(script.delayMs, 20);
    EXPECT_EQ(script.chunks, (std::vector<size_t> {1, 2}));
    EXPECT_TRUE(script.chunkedEncoding);
    EXPECT_EQ(script.times, 0);

    EXPECT_EQ(parse(R"({"service":"game","path":"/x","body":"{}"})").status, 200);
    EXPECT_EQ(parse(R"({"service":"game","path":"/x","delayMs":5})").status, std::nullopt);
    EXPECT_EQ(parse(R"({"service":"game","path":"/x"})").times, 1);
}

TEST(ScriptBook, RefusesBadScripts)
{
    const char* bad[] = {
        R"([])",
        R"({"path":"/x"})",
        R"({"service":"game"})",
        R"({"service":"game","path":"x"})",
        R"({"service":"game","path":"/x","status":99})",
        R"({"service":"game","path":"/x","status":"500"})",
        R"({"service":"game","path":"/x","status":1e10})",
        R"({"service":"game","path":"/x","delayMs":-1})",
        R"({"service":"game","path":"/x","times":-1})",
        R"({"service":"game","path":"/x","drop":"yes"})",
        R"({"service":"game","path":"/x","chunks":[0]})",
        R"({"service":"game","path":"/x","chunks":5})",
        R"({"service":"game","path":"/x","body":"a","bodyBase64":"YQ=="})",
        R"({"service":"game","path":"/x","bodyBase64":"#"})",
        R"({"service":"game","path":"/x","headers":{"Bad Name":"v"}})",
        R"({"service":"game","path":"/x","headers":{"X":"a\r\nInjected: 1"}})",
        R"({"service":"game","path":"/x","stauts":500})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse(text), ScriptError);
    }
}

TEST(ScriptBook, RequestsTakeTheFirstMatchingScriptUntilItsUsesRunOut)
{
    ScriptBook book;
    int64_t twice = book.add(parse(R"({"service":"game","path":"/a","status":500,"times":2})"));
    int64_t later = book.add(parse(R"({"service":"game","path":"/a","status":404})"));
    int64_t onlyPost = book.add(parse(R"({"service":"game","path":"/b","method":"POST","status":201})"));
    int64_t prefix = book.add(parse(R"({"service":"storage","path":"/samples/*","times":0,"drop":true})"));

    EXPECT_EQ(book.take("platform", "GET", "/a"), std::nullopt);
    EXPECT_EQ(book.take("game", "GET", "/a")->id, twice);
    EXPECT_EQ(book.take("game", "POST", "/a")->id, twice);
    EXPECT_EQ(book.take("game", "GET", "/a")->id, later);
    EXPECT_EQ(book.take("game", "GET", "/a"), std::nullopt);

    EXPECT_EQ(book.take("game", "GET", "/b"), std::nullopt);
    EXPECT_EQ(book.take("game", "POST", "/b")->id, onlyPost);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(book.take("storage", "GET", "/samples/12.m4a")->id, prefix);
    EXPECT_EQ(book.take("storage", "GET", "/sample"), std::nullopt);
    EXPECT_EQ(book.list().size(), 1u);
    EXPECT_EQ(book.clear("storage"), 1u);
    EXPECT_EQ(book.take("storage", "GET", "/samples/12.m4a"), std::nullopt);
}

TEST(ScriptBook, DecodesBase64WithOrWithoutPadding)
{
    EXPECT_EQ(decodeBase64(""), "");
    EXPECT_EQ(decodeBase64("YQ=="), "a");
    EXPECT_EQ(decodeBase64("YWI"), "ab");
    EXPECT_EQ(decodeBase64("YWJj"), "abc");
    EXPECT_EQ(decodeBase64("_-8"), "\xFF\xEF");
    EXPECT_EQ(decodeBase64("Y"), std::nullopt);
    EXPECT_EQ(decodeBase64("Y Q"), std::nullopt);
}

} // namespace
} // namespace devserver
