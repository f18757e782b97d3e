/*
 * Runs URLAddress::parse() over a table of URLs, comparing all three parts for accepted ones and
 * only the empty result for rejected ones.
 */
#include "runtime/net/URLAddress.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(URLAddressTest, ReadsSchemeHostAndPortOrNothing)
{
    struct Case {
        const char* url;
        bool valid;
        const char* scheme;
        const char* host;
        int port;
    };
    // 99999 has five digits, so it passes the length check and fails on the 65535 limit;
    // "host?q=1" shows that a query ends the host without a slash.
    const Case cases[] = {
        {"https://Game.Example/api/", true, "https", "game.example", 443},
        {"http://127.0.0.1:8080", true, "http", "127.0.0.1", 8080},
        {"https://[::1]:4000/x?y", true, "https", "::1", 4000},
        {"HTTPS://host?q=1", true, "https", "host", 443},
        {"ftp://host/", false, "", "", 0},
        {"https://", false, "", "", 0},
        {"https://:80/", false, "", "", 0},
        {"https://allowed.example@evil.example/", false, "", "", 0},
        {"https://host:99999/", false, "", "", 0},
        {"https://host:8a/", false, "", "", 0},
        {"https://ho st/", false, "", "", 0},
        {"quiz/get/", false, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto address = URLAddress::parse(c.url);
        // ASSERT ends the whole test at the first wrong validity, so later rows do not run.
        ASSERT_EQ(address.has_value(), c.valid);
        if (!address)
            continue;
        EXPECT_EQ(address->scheme, c.scheme);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
    }
}

} // namespace
} // namespace rt
