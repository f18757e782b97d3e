#include "util/net/URI.h"

#include "runtime/values/Error.h"
#include "util/net/URIEncodingBitmap.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

struct ParseCase {
    const char* name;
    const char* text;
    const char* scheme;
    const char* authority;
    const char* username;
    const char* password;
    const char* port;
    const char* path;
    const char* query;
    const char* fragment;
    const char* nonHierarchical;
    bool valid;
    bool relative;
    bool hierarchical;
    const char* toString;
};

TEST(URITest, ParsesEveryComponent)
{
    const ParseCase cases[] = {
        {"ftp", "ftp://ftp.is.co.za/rfc/rfc1808.txt", "ftp", "ftp.is.co.za", "", "", "", "/rfc/rfc1808.txt", "", "", "",
            true, false, true, "ftp://ftp.is.co.za/rfc/rfc1808.txt"},
        {"http", "http://www.ietf.org/rfc/rfc2396.txt", "http", "www.ietf.org", "", "", "", "/rfc/rfc2396.txt", "", "",
            "", true, false, true, "http://www.ietf.org/rfc/rfc2396.txt"},
        // Unlike RFC 3986 no bracketed IPv6 literal: the port starts at the host part's first ":".
        {"ldap with IPv6 host", "ldap://[2001:db8::7]/c=GB?objectClass?one", "ldap", "[2001", "", "", "db8::7]",
            "/c=GB", "objectClass?one", "", "", true, false, true, "ldap://[2001:db8::7]/c=GB?objectClass?one"},
        {"mailto", "mailto:John.Doe@example.com", "mailto", "", "", "", "", "", "", "", "John.Doe@example.com", true,
            false, false, "mailto:John.Doe@example.com"},
        {"news", "news:comp.infosystems.www.servers.unix", "news", "", "", "", "", "", "", "",
            "comp.infosystems.www.servers.unix", true, false, false, "news:comp.infosystems.www.servers.unix"},
        {"tel", "tel:+1-816-555-1212", "tel", "", "", "", "", "", "", "", "+1-816-555-1212", true, false, false,
            "tel:+1-816-555-1212"},
        {"telnet", "telnet://192.0.2.16:80/", "telnet", "192.0.2.16", "", "", "80", "/", "", "", "", true, false, true,
            "telnet://192.0.2.16:80/"},
        {"urn", "urn:example:animal:ferret:nose", "urn", "", "", "", "", "", "", "", "example:animal:ferret:nose", true,
            false, false, "urn:example:animal:ferret:nose"},
        {"user information", "ftp://me:secret@host:21/x", "ftp", "host", "me", "secret", "21", "/x", "", "", "", true,
            false, true, "ftp://me:secret@host:21/x"},
        {"game link", "brimble://challenge/42?userId=7&appId=x", "brimble", "challenge", "", "", "", "/42",
            "userId=7&appId=x", "", "", true, false, true, "brimble://challenge/42?userId=7&appId=x"},
        // RFC 3986 scheme syntax: "-" is allowed, so the premium edition's links keep their query.
        {"premium game link", "brimble-premium://challenge/42?userId=7", "brimble-premium", "challenge", "", "", "",
            "/42", "userId=7", "", "", true, false, true, "brimble-premium://challenge/42?userId=7"},
        {"scheme with digits, plus and dot", "a1+b.c://h/p", "a1+b.c", "h", "", "", "", "/p", "", "", "", true, false,
            true, "a1+b.c://h/p"},
        {"relative path", "/challenge/42", "", "", "", "", "", "/challenge/42", "", "", "", true, true, true,
            "/challenge/42"},
        {"capitals in scheme and host", "HTTP://WWW.Example.COM/Some/Path", "http", "www.example.com", "", "", "",
            "/Some/Path", "", "", "", true, false, true, "http://www.example.com/Some/Path"},
        {"capitals past ASCII in host", "http://\xC3\x89T\xC3\x89.FR/x", "http", "\xC3\xA9t\xC3\xA9.fr", "", "", "",
            "/x", "", "", "", true, false, true, "http://\xC3\xA9t\xC3\xA9.fr/x"},
        {"# before ?", "http://a/b#frag?x", "http", "a", "", "", "", "/b", "", "frag?x", "", true, false, true,
            "http://a/b#frag?x"},
        // The two-character minimum stays: a one-letter scheme is invalid, and an invalid URI keeps nothing.
        {"one-letter scheme", "g:h", "unknown", "", "", "", "", "", "", "", "", false, false, true, "unknown:"},
        {"scheme starting with a digit", "1a://h/p", "unknown", "", "", "", "", "", "", "", "", false, false, true,
            "unknown:"},
        {"backslash in path", "http://h/a\\b", "unknown", "", "", "", "", "", "", "", "", false, false, true,
            "unknown:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        URI uri(c.text);
        EXPECT_EQ(uri.scheme(), c.scheme);
        EXPECT_EQ(uri.authority(), c.authority);
        EXPECT_EQ(uri.username(), c.username);
        EXPECT_EQ(uri.password(), c.password);
        EXPECT_EQ(uri.port(), c.port);
        EXPECT_EQ(uri.path(), c.path);
        EXPECT_EQ(uri.query(), c.query);
        EXPECT_EQ(uri.fragment(), c.fragment);
        EXPECT_EQ(uri.nonHierarchical(), c.nonHierarchical);
        EXPECT_EQ(uri.isValid(), c.valid);
        EXPECT_EQ(uri.isRelative(), c.relative);
        EXPECT_EQ(uri.isHierarchical(), c.hierarchical);
        EXPECT_EQ(uri.toString(), c.toString);
    }
}

TEST(URITest, ChdirFollowsReferencesFromABase)
{
    struct Case {
        const char* reference;
        const char* result;
    };
    const Case cases[] = {
        // Normal examples. Differences from RFC 3986: "?y" and "#s" move to the directory, and the
        // one-letter scheme of "g:h" makes the result invalid.
        {"g:h", "unknown:"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        // Abnormal examples.
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        URI uri("http://a/b/c/d;p?q");
        const bool changed = uri.chdir(c.reference);
        EXPECT_EQ(uri.toString(), c.result);
        EXPECT_TRUE(changed);
    }
    URI uri("http://a/b");
    EXPECT_FALSE(uri.chdir("//bad\\path/x\\y"));
}

TEST(URITest, QueryMap)
{
    URI uri("http://h/p?a=1&&b=&c");
    rt::Value map = uri.getQueryByMap();
    EXPECT_EQ(map.get("a").toString(), "1");
    EXPECT_EQ(map.get("b").toString(), "");
    EXPECT_TRUE(map.hasOwn("c"));
    EXPECT_EQ(map.get("c").toString(), "");
    EXPECT_EQ(map.asObject()->size(), 3u);

    EXPECT_EQ(URI("http://h/?a=1&a=2").getQueryValue("a"), "2");
    EXPECT_EQ(URI("http://h/?a=1&b=2&a=3").getQueryByMap().asObject()->keys(), (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(URI("http://h/?a=b=c").getQueryValue("a"), "b");
    EXPECT_EQ(URI("http://h/?x=%41+%42").getQueryValue("x"), "A+B");
    // What follows a second "=" is dropped unread, a malformed escape too.
    EXPECT_EQ(URI("http://h/?a=b=%G1&c=d").getQueryValue("c"), "d");
    // A name or value with an escape or a byte past ASCII is decoded; one with neither stands.
    rt::Value decoded = URI("http://h/?%41b=caf\xC3\xA9&n\xC3\xA9=1&s=\xFF&p=a+b").getQueryByMap();
    EXPECT_EQ(decoded.get("Ab").toString(), "caf\xC3\xA9");
    EXPECT_EQ(decoded.get("n\xC3\xA9").toString(), "1");
    EXPECT_EQ(decoded.get("s").toString(), "\xEF\xBF\xBD"); // a stray byte reads as U+FFFD
    EXPECT_EQ(decoded.get("p").toString(), "a+b");
    EXPECT_EQ(decoded.asObject()->keys(), (std::vector<std::string> {"Ab", "n\xC3\xA9", "s", "p"}));
    EXPECT_THROW(URI("http://h/?%G1=x").getQueryByMap(), rt::URIError);

    // A later pair of a name replaces the value in the earlier one's place, among a few pairs and
    // among many.
    std::string query = "?n1=a&n%32=b";
    std::vector<std::string> names {"n1", "n2"};
    for (int i = 3; i < 20; ++i) {
        query += "&n" + std::to_string(i) + "=" + std::to_string(i);
        names.push_back("n" + std::to_string(i));
    }
    rt::Value many = URI("http://h/" + query + "&n2=d&n18=e&n1=f").getQueryByMap();
    EXPECT_EQ(many.asObject()->keys(), names);
    EXPECT_EQ(many.get("n1").toString(), "f");
    EXPECT_EQ(many.get("n2").toString(), "d");
    EXPECT_EQ(many.get("n18").toString(), "e");
    EXPECT_EQ(many.get("n19").toString(), "19");
    EXPECT_EQ(URI("http://h/?x=1").getQueryValue("missing"), "");
    EXPECT_TRUE(URI("http://h/p").getQueryByMap().asObject()->empty());
    EXPECT_TRUE(URI("g:h?x=1").getQueryByMap().asObject()->empty());
    EXPECT_THROW(URI("http://h/?x=%E0%A4").getQueryByMap(), rt::URIError);
    EXPECT_THROW(URI("http://h/?x=%G1").getQueryByMap(), rt::URIError);

    URI built("http://h/p");
    rt::Value values = rt::Value::object(
        {{"a", rt::Value("1")}, {"b", rt::Value("")}, {"n", rt::Value::null()}, {"c d", rt::Value("x&y=%")}});
    built.setQueryByMap(values);
    EXPECT_EQ(built.queryRaw(), "a=1&b&n&c%20d=x%26y%3D%25");
    built.setQueryValue("a", "2");
    EXPECT_EQ(built.toString(), "http://h/p?a=2&b&n&c%20d=x%26y%3D%25");
}

TEST(URITest, ShouldEscape)
{
    URIEncodingBitmap bitmap(URI::URIbaselineEscape);
    EXPECT_EQ(bitmap.length(), 16u);
    EXPECT_EQ(bitmap.ShouldEscape("\x01"), 0x01);
    EXPECT_EQ(bitmap.ShouldEscape("\x1F"), 0); // only through the bitmap, which never holds it
    EXPECT_EQ(bitmap.ShouldEscape("\x7F"), 0x7F);
    EXPECT_EQ(bitmap.ShouldEscape(" "), 0x20);
    EXPECT_EQ(bitmap.ShouldEscape("%"), 0x25);
    EXPECT_EQ(bitmap.ShouldEscape("/"), '/');
    EXPECT_EQ(bitmap.ShouldEscape("a"), 0);
    EXPECT_EQ(bitmap.ShouldEscape("\xC3\xA9"), 0); // é
    EXPECT_EQ(URI::escapeChars("a b/%\xC3\xA9"), "a%20b%2F%25\xC3\xA9");
    EXPECT_EQ(URI::unescapeChars("a%20b%2F"), "a b/");
}

TEST(URITest, Relations)
{
    struct Case {
        const char* a;
        const char* b;
        int relation;
    };
    const Case cases[] = {
        {"http://a/b/", "http://a/b/c", URI::PARENT},
        {"http://a/b/c", "http://a/b/", URI::CHILD},
        {"http://a:80/b", "http://a/b", URI::EQUAL},
        {"http://a/b", "http://x/b", URI::NOT_RELATED},
        {"http://a/b/c", "http://a/b/d", URI::NOT_RELATED},
        {"mailto:x@y", "mailto:x@y", URI::EQUAL},
        {"mailto:x@y", "http://a/", URI::NOT_RELATED},
        {"/b", "/b", URI::NOT_RELATED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(URI(c.a).getRelation(URI(c.b)), c.relation);
    }
    EXPECT_EQ(URI("http://a/B/").getRelation(URI("http://a/b/c"), false), URI::PARENT);

    auto parent = URI("http://a/b/c/d").getCommonParent(URI("http://a/b/e"));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->toString(), "http://a/b/");
    EXPECT_EQ(URI("http://a/b").getCommonParent(URI("http://x/b")), nullptr);
}

TEST(URITest, RelativeAndAbsolute)
{
    struct Case {
        const char* uri;
        const char* base;
        bool result;
        const char* after;
    };
    const Case cases[] = {
        {"http://a/b/c/g?x", "http://a/b/c/d", true, "g?x"},
        {"http://a/b/c/g#f", "http://a/b/e/f", true, "../c/g#f"},
        {"http://a/b/c/", "http://a/b/c/d", true, "./"},
        {"http://a/b/c", "http://x/b/c", false, "http://a/b/c"},
        {"g", "http://a/b", true, "g"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        URI uri(c.uri);
        EXPECT_EQ(uri.makeRelativeURI(URI(c.base)), c.result);
        EXPECT_EQ(uri.toString(), c.after);
    }
    URI relative("../g?q");
    EXPECT_TRUE(relative.makeAbsoluteURI(URI("http://a/b/c/d")));
    EXPECT_EQ(relative.toString(), "http://a/b/g?q");
    EXPECT_FALSE(URI("http://a/").makeAbsoluteURI(URI("http://b/")));
}

TEST(URITest, UnknownToURI)
{
    struct Case {
        const char* input;
        bool result;
        const char* after;
    };
    const Case cases[] = {
        {"www.example.com/x y", true, "http://www.example.com/x%20y"},
        {"//host/p", true, "http://host/p"},
        {"://host/p", true, "http://host/p"},
        {"..\\up", true, "../up"},
        {"file:///tmp/a", true, "file:///tmp/a"},
        {"mailto:x@y", true, "mailto:x@y"},
        {"", false, "unknown:"},
        {"ftp://", false, "ftp:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        URI uri;
        EXPECT_EQ(uri.unknownToURI(c.input), c.result);
        EXPECT_EQ(uri.toString(), c.after);
    }
}

TEST(URITest, FilesAndSetters)
{
    URI uri("http://a/dir/file.tar.GZ");
    EXPECT_EQ(uri.getExtension(), ".GZ");
    EXPECT_EQ(uri.getExtension(true), "GZ");
    EXPECT_EQ(uri.getFilename(), "file.tar.GZ");
    EXPECT_EQ(uri.getFilename(true), "file.tar");
    EXPECT_TRUE(uri.isOfFileType("gz"));
    EXPECT_TRUE(uri.isOfFileType("x.gz"));
    EXPECT_FALSE(URI("http://a/.hidden").isOfFileType("hidden"));
    EXPECT_EQ(URI("http://a/dir/").getFilename(), "");
    EXPECT_TRUE(URI("http://a/dir/").isDirectory());
    EXPECT_EQ(URI("ftp://a/").getDefaultPort(), "21");
    EXPECT_EQ(URI("file:///x").getDefaultPort(), "");
    EXPECT_TRUE(URI("HTTP://a").isOfType("Http"));

    URI built;
    built.setParts("HTTP", "Host", "8080", "/a b", "q=1 2", "f g");
    EXPECT_TRUE(built.isValid());
    EXPECT_EQ(built.toString(), "http://host:8080/a%20b?q=1%202#f%20g");
    EXPECT_EQ(built.toDisplayString(), "http://host:8080/a b?q=1 2#f g");
    built.setNonHierarchical("x/y");
    EXPECT_FALSE(built.isHierarchical());
    EXPECT_EQ(built.toString(), "http:x%2Fy?q=1%202#f%20g");
}

} // namespace
} // namespace brimble
