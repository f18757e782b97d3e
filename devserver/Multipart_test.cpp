/*
 * Checks the multipart parser and the boundary reader on literal bodies, with no server running.
 * Well-formed bodies must give the same parts whatever surrounds them, and malformed ones must
 * give no parts and a reason.
 */
#include "Multipart.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

TEST(MultipartTest, PartsAreReadWithOrWithoutALineBreakAfterTheClosingDelimiter)
{
    // The second part's content holds a line break followed by "--x", the beginning of the
    // delimiter, and bytes above 0x7F. Both must come through unchanged.
    const std::string parts = "--xyz\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
                              "--xyz\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"p.jpg\"\r\n"
                              "Content-Type: application/octet-stream\r\n\r\n\xFF\xD8\r\n--x\xFF\xD9\r\n"
                              "--xyz--";
    for (const std::string& body : {parts, parts + "\r\n", "preamble\r\n" + parts + "\r\nepilogue"}) {
        std::string error;
        auto read = parseMultipart(body, "xyz", &error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(read->size(), 2u);
        EXPECT_EQ((*read)[0].name, "a");
        EXPECT_EQ((*read)[0].content, "1");
        EXPECT_EQ((*read)[1].name, "Filedata");
        EXPECT_EQ((*read)[1].filename, "p.jpg");
        EXPECT_EQ((*read)[1].content_type, "application/octet-stream");
        EXPECT_EQ((*read)[1].content, "\xFF\xD8\r\n--x\xFF\xD9");
    }
    // A closing delimiter alone is a well-formed body with zero parts, which differs from a
    // refusal.
    auto none = parseMultipart("--xyz--", "xyz");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(MultipartTest, MalformedBodiesAreRefused)
{
    // In order: two bodies without an opening boundary, one with no closing delimiter, a part
    // without Content-Disposition, one that isn't form data, one without a name, and a boundary
    // with no line break after it.
    for (const char* body : {"", "no boundary at all", "--xyz\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1",
             "--xyz\r\nContent-Type: text/plain\r\n\r\n1\r\n--xyz--",
             "--xyz\r\nContent-Disposition: attachment; name=\"a\"\r\n\r\n1\r\n--xyz--",
             "--xyz\r\nContent-Disposition: form-data\r\n\r\n1\r\n--xyz--", "--xyzContent-Disposition"}) {
        std::string error;
        EXPECT_FALSE(parseMultipart(body, "xyz", &error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
}

TEST(MultipartTest, TheBoundaryComesFromAMultipartContentType)
{
    EXPECT_EQ(multipartBoundary("multipart/form-data; boundary=abc"), "abc");
    EXPECT_EQ(multipartBoundary("Multipart/Form-Data; boundary=\"a b\""), "a b");
    EXPECT_FALSE(multipartBoundary("multipart/form-data"));
    EXPECT_FALSE(multipartBoundary("application/x-www-form-urlencoded; boundary=abc"));
    // 71 characters is one over the limit.
    EXPECT_FALSE(multipartBoundary("multipart/form-data; boundary=" + std::string(71, 'a')));
}

} // namespace
} // namespace devserver
