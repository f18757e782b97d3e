// The storage host's drawn pictures: decoded here with zlib alone, so the test sees the pixels the
// client will show (shape, colour, transparency), and through the routes for the same-id rule.
#include "AppTest.h"
#include "Pictures.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using devserver::Pictures::badge;
using devserver::Pictures::colourOf;
using devserver::Pictures::cover;
using devserver::Pictures::initialsOf;
using devserver::Pictures::person;

struct Decoded {
    int width = 0, height = 0;
    std::string rgba; // rows without their filter bytes
    std::uint32_t at(int x, int y) const // 0xAARRGGBB
    {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        auto byte = [&](size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(rgba[i + k])); };
        return byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
    }
};

std::uint32_t u32(const std::string& s, size_t at)
{
    std::uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        v = v << 8 | static_cast<unsigned char>(s[at + k]);
    return v;
}

// Enough of PNG for what the host writes: RGBA, 8 bits, one IDAT, every row unfiltered.
Decoded decode(const std::string& png)
{
    Decoded out;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string packed;
    for (size_t at = 8; at + 8 <= png.size();) {
        std::uint32_t length = u32(png, at);
        std::string type = png.substr(at + 4, 4);
        std::string data = png.substr(at + 8, length);
        if (type == "IHDR") {
            out.width = static_cast<int>(u32(data, 0));
            out.height = static_cast<int>(u32(data, 4));
            EXPECT_EQ(data.substr(8, 2), std::string("\x08\x06", 2)) << "8-bit RGBA";
        } else if (type == "IDAT") {
            packed += data;
        }
        at += 12 + length;
    }
    const size_t stride = 1 + 4 * static_cast<size_t>(out.width);
    std::string raw(stride * static_cast<size_t>(out.height), '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                  static_cast<uLong>(packed.size())),
        Z_OK);
    for (int y = 0; y < out.height; ++y) {
        EXPECT_EQ(raw[static_cast<size_t>(y) * stride], 0) << "row " << y << " is filtered";
        out.rgba += raw.substr(static_cast<size_t>(y) * stride + 1, stride - 1);
    }
    return out;
}

std::uint32_t opaque(std::uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

TEST(Pictures, ShapesAreClearOutsideAndPaletteColouredInside)
{
    struct Case {
        const char* what;
        std::string png;
        int width, height;
        int edgeX, edgeY; // a point on the shape, away from its mark
    };
    const Case cases[] = {
        {"a person is a disc", person("p1", "MF", 70, 70), 70, 70, 35, 3},
        {"a person on a wide area stays round", person("p1", "", 120, 60), 120, 60, 60, 2},
        {"a cover fills its area but its corners", cover("cover-disco", 100, 100), 100, 100, 50, 3},
        {"a wide image keeps its rounded corners", cover("panel", 120, 80), 120, 80, 5, 40},
        {"a badge is a disc", badge("achievement-quizzer-1", 80, 80), 80, 80, 40, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded d = decode(c.png);
        ASSERT_EQ(d.width, c.width);
        ASSERT_EQ(d.height, c.height);
        EXPECT_EQ(d.at(0, 0) >> 24, 0u) << "the corner shows what lies behind";
        EXPECT_EQ(d.at(d.width - 1, d.height - 1) >> 24, 0u);
        std::uint32_t edge = d.at(c.edgeX, c.edgeY);
        EXPECT_EQ(edge >> 24, 0xFFu);
        bool fromPalette = false;
        for (const char* key : {"p1", "cover-disco", "panel", "achievement-quizzer-1"})
            fromPalette |= edge == opaque(colourOf(key));
        EXPECT_TRUE(fromPalette) << std::hex << edge;
    }
    EXPECT_EQ(decode(person("p1", "", 120, 60)).at(10, 30) >> 24, 0u) << "beside the disc";
    // A backdrop lies under the game's own texts: every pixel its one opaque colour, no mark.
    Decoded backdrop = decode(devserver::Pictures::backdrop("panel", 120, 80));
    for (auto [x, y] : {std::pair {0, 0}, {60, 40}, {119, 79}, {30, 20}})
        EXPECT_EQ(backdrop.at(x, y), opaque(colourOf("panel"))) << x << "," << y;
}

TEST(Pictures, TheMarkIsWhiteAndTheInitialsShow)
{
    // The middle of the disc is on the initials' strokes or between them: the two pictures differ
    // there, and each holds some white.
    Decoded plain = decode(person("p1", "", 70, 70));
    Decoded lettered = decode(person("p1", "HW", 70, 70));
    EXPECT_NE(plain.rgba, lettered.rgba);
    auto whites = [](const Decoded& d) {
        int n = 0;
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                n += d.at(x, y) == 0xFFFFFFFFu;
        return n;
    };
    EXPECT_GT(whites(plain), 100);
    EXPECT_GT(whites(lettered), 100);
    EXPECT_GT(whites(decode(cover("cover-disco", 100, 100))), 100) << "the note";
    // Only letters and digits count; the rest draws no glyph.
    EXPECT_EQ(person("p1", "h-w", 70, 70), person("p1", "HW", 70, 70));
}

TEST(Pictures, InitialsOfNames)
{
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"Margot", "Fournier"}, "MF"},
        {{"Margot F.", ""}, "MF"},
        {{"theo", ""}, "T"},
        {{"  ", ""}, ""},
        {{"", "Lena"}, "L"},
        {{"Jean Luc Picard", ""}, "JP"},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(initialsOf(in.first, in.second), want) << in.first << " / " << in.second;
}

class PictureRoutesTest : public devserver::testing::AppTest {
protected:
    PictureRoutesTest()
        : AppTest("devserver-pictures")
    {
    }
    std::string get(const std::string& target, int status = 200) const
    {
        auto result = client(app->service("storage")->url()).Get(target);
        EXPECT_TRUE(result) << target;
        if (!result)
            return {};
        EXPECT_EQ(result->status, status) << target;
        return result->body;
    }
};

TEST_F(PictureRoutesTest, OneIdGivesTheSameBytesAndTwoIdsDiffer)
{
    control("/users", {{"userId", "u-margot"}, {"firstName", "Margot"}, {"lastName", "Fournier"}});
    for (const char* route : {"/pictures/", "/images/facebook/"}) {
        SCOPED_TRACE(route);
        std::string a = get(std::string(route) + "u-margot");
        EXPECT_EQ(get(std::string(route) + "u-margot"), a);
        EXPECT_NE(get(std::string(route) + "u-theo"), a);
    }
    // The account's initials are drawn: an unknown id of the same colour would show the plain mark.
    EXPECT_EQ(get("/pictures/u-margot"), person("u-margot", "MF", 70, 70));
    EXPECT_EQ(decode(get("/pictures/u-margot?size=400")).width, 400);
    EXPECT_EQ(decode(get("/graph/fb7/picture?width=50&height=30")).height, 30);
    get("/pictures/missing1", 404);
    get("/graph/a%2Fb/picture", 400);
}

// A game playlist's cover file is drawn for the playlist's id, small and big alike, whatever the
// name's spelling; other names keep their own picture.
TEST_F(PictureRoutesTest, APlaylistsCoverIsDrawnForItsId)
{
    EXPECT_EQ(get("/images/facebook/cover7.png"), cover("7", 100, 100));
    EXPECT_EQ(get("/images/facebook/7.png"), cover("7", 100, 100));
    EXPECT_EQ(get("/images/facebookBig/cover7.png"), cover("7", 400, 400));
    EXPECT_NE(get("/images/facebook/cover8.png"), get("/images/facebook/cover7.png"));
    EXPECT_EQ(get("/images/facebook/opengraph/disco.png"), cover("disco", 100, 100));
}

} // namespace
