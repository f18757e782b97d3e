#include "brimsdk/utils/BrimUtils.h"

#include "runtime/values/Value.h"

#include <gtest/gtest.h>

using namespace brim;

TEST(BrimUtils, EmailAddresses)
{
    struct Row {
        std::string email;
        bool valid;
    };
    const Row rows[] = {
        {"a@b.cd", true},
        {"first.last@mail.example.com", true},
        {"x@y.info", true},
        {"1@2.c_d", true},
        {"a@b@c.de", true},
        {"@b.cd", false},
        {"a@b.c", false},
        {"a@b.toolong", false},
        {"a@.cd", false},
        {"a@bcd", false},
        {"a.b@cd", false},
        {".a@b.cd", false},
        {"a@b.c-d", false},
        {"a@b.cd\n", false},
        {"a\n@b.cd", false},
        {"a\u2028@b.cd", false},
        {"\u00e9@b.cd", false},
        {"", false},
    };
    BrimUtils utils;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.email);
        EXPECT_EQ(BrimUtils::static_isValidEmailAddress(row.email), row.valid);
        EXPECT_EQ(utils.isValidEmailAddress(row.email), row.valid);
    }
    // Long input is scanned, not backtracked.
    EXPECT_TRUE(BrimUtils::static_isValidEmailAddress("a" + std::string(200000, 'x') + "@b.cd"));
}

TEST(BrimUtils, PhoneNumbers)
{
    struct Row {
        const char* number;
        bool valid;
    };
    const Row rows[] = {
        {"+41 (44) 123-45-67", true},
        {"123", true},
        {"12", false},
        {"+12", false},
        {"++123", false},
        {"123a", false},
        {" 1 ", true},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(BrimUtils::static_isValidPhoneNumber(row.number), row.valid);
    }
}

TEST(BrimUtils, KeysAndArrays)
{
    EXPECT_FALSE(BrimUtils::hasKeys(rt::Value::null()));
    EXPECT_FALSE(BrimUtils::hasKeys(rt::Value::newObject()));
    EXPECT_TRUE(BrimUtils::hasKeys(rt::Value::object({{"a", rt::Value::null()}})));
    EXPECT_FALSE(BrimUtils::hasKeys("text"));
    EXPECT_TRUE(BrimUtils::hasKeys(rt::Value::array({1})));

    rt::Value source = rt::Value::array({1, "two"});
    rt::Value copy = BrimUtils::static_toArray(source);
    EXPECT_TRUE(copy.deepEquals(source));
    EXPECT_NE(copy.asArray(), source.asArray());
    EXPECT_TRUE(
        BrimUtils::static_toArray(rt::Value::object({{"a", 1}, {"b", 2}})).deepEquals(rt::Value::array({1, 2})));
    EXPECT_TRUE(BrimUtils::static_toArray(rt::Value::null()).deepEquals(rt::Value::newArray()));
}

TEST(BrimUtils, ParameterObjectsBecomeFormVariables)
{
    rt::Value params = rt::Value::object({{"name", "Ada Lovelace"}, {"count", 3}, {"gone", rt::Value::null()},
        {"list", rt::Value::array({1, 2})}, {"flag", true}, {"info", rt::Value::object({{"k", "v"}})}});
    rt::URLVariables variables = BrimUtils::static_objectToURLVariables(params);
    EXPECT_EQ(variables.get("name"), rt::Value("Ada Lovelace"));
    EXPECT_EQ(variables.get("count"), rt::Value("3"));
    EXPECT_FALSE(variables.has("gone"));
    EXPECT_EQ(variables.get("list"), rt::Value("[1,2]"));
    EXPECT_EQ(variables.get("flag"), rt::Value("true"));
    EXPECT_EQ(variables.get("info"), rt::Value("{\"k\":\"v\"}"));
    EXPECT_EQ(variables.variables().keys(), (std::vector<std::string> {"name", "count", "list", "flag", "info"}));
}
