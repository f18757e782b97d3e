#include "brimsdk/server/LogMask.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(LogMask, ShowsPersonalDataAsItsLength)
{
    const MaskCase cases[] = {
        {"chat text in a form", "type=text&data=hello%20you&canNotify=true", "type=text&data=***(11)&canNotify=true"},
        {"chat text in a reply", R"x({"sentAt":1.5,"data":"hi","type":"text"})x",
            R"x({"sentAt":1.5,"data":"***(2)","type":"text"})x"},
        {"json content in json", R"x({"data":"{\"id\":3}"})x", R"x({"data":"***(10)"})x"},
        {"object content", R"x({"data":{"a":[1,2]},"n":1})x", R"x({"data":***(11),"n":1})x"},
        {"names", R"x({"firstName":"Ann","lastName":"Lee","username":"ann"})x",
            R"x({"firstName":"***(3)","lastName":"***(3)","username":"ann"})x"},
        {"device advertising ids", R"x({"deviceIds":{"IDFA":"AD-1","IDFV":"VN-12","ID":null}})x",
            R"x({"deviceIds":{"IDFA":"***(4)","IDFV":"***(5)","ID":***(4)}})x"},
        {"the device id", R"x({"deviceIds":{"ID":"0a1b2c3d"}})x", R"x({"deviceIds":{"ID":"***(8)"}})x"},
        {"identifiers anywhere", "via email_ann@x.org and phoneNumber_+331 and facebookId_77,",
            "via email_***(9) and phoneNumber_***(4) and facebookId_***(2),"},
        {"addresses anywhere", "write to bob.l@mail.test now", "write to ***(15) now"},
        {"encoded address", "to=bob%40mail.test&n=1", "to=***(15)&n=1"},
        {"an at sign alone stays", "meet @ noon, a@b", "meet @ noon, a@b"},
        {"a report's reason and a looked-up identifier", "reason=rude%20words&identifier=brimId_u1",
            "reason=***(12)&identifier=***(9)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogMask::mask(c.text), c.masked) << c.name;
    EXPECT_EQ(LogMask::hide("/home/ann/p.jpg"), "***(15)");
}

TEST(LogMask, NamesThatCountAsCredentials)
{
    for (const char* name : {"authToken", "token", "pushToken", "password", "newPassword", "passwordHash", "hash",
             "clientSecret", "pwd", "pw", "PASSWD", "userPwdHint", "pass", "ppassword", "SECRET", "userHASH", "TOKEN"})
        EXPECT_TRUE(LogMask::isSensitiveName(name)) << name;
    // Longer than any name a reply has: its end is looked at too.
    EXPECT_TRUE(LogMask::isSensitiveName(std::string(70, 'x') + "ToKen"));
    EXPECT_FALSE(LogMask::isSensitiveName(std::string(70, 'x') + "Toke"));
    for (const char* name : {"username", "email", "apiVersion", "clientVersion", "id", "passwx", "tokes", "secre",
             "passes", "has", "p", "contact", "record"})
        EXPECT_FALSE(LogMask::isSensitiveName(name)) << name;
}

} // namespace
