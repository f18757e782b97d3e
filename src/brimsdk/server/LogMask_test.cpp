#include "brimsdk/server/LogMask.h"

#include <gtest/gtest.h>

namespace {

using brim::LogMask;

struct MaskCase {
    const char* name;
    const char* text;
    const char* masked;
};

TEST(LogMask, HidesCredentialValuesInJsonAndFormText)
{
    const MaskCase cases[] = {
        {"json token", R"({"authToken":"abc","user":"ann"})", R"({"authToken":"***","user":"ann"})"},
        {"json password with blanks", R"({"password" : "p\"w", "x":1})", R"({"password" : "***", "x":1})"},
        {"password hash number", R"({"passwordHash":12345})", R"({"passwordHash":***})"},
        {"nested object", R"({"fbToken":{"a":"b"},"k":2})", R"({"fbToken":***,"k":2})"},
        {"escaped json inside json", R"("{\"password\":\"pw1\",\"a\":1}")", R"("{\"password\":\"***\",\"a\":1}")"},
        {"form text", "user=ann&authToken=t0k&pw=secret1", "user=ann&authToken=***&pw=***"},
        {"query of a url", "https://h/api/x?token=abc&n=1", "https://h/api/x?token=***&n=1"},
        {"plain words stay", "token expired for password reset", "token expired for password reset"},
        {"other members stay", R"({"username":"ann","count":3})", R"({"username":"ann","count":3})"},
        {"unterminated string", R"({"authToken":"abc)", R"({"authToken":"***)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogMask::mask(c.text), c.masked) << c.name;
}

TEST(LogMask, NamesThatCountAsCredentials)
{
    for (const char* name : {"authToken", "token", "pushToken", "password", "newPassword", "passwordHash", "hash",
             "clientSecret", "pwd", "pw"})
        EXPECT_TRUE(LogMask::isSensitiveName(name)) << name;
    for (const char* name : {"username", "email", "apiVersion", "clientVersion", "id"})
        EXPECT_FALSE(LogMask::isSensitiveName(name)) << name;
}

} // namespace
