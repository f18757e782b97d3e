#include "platform/images/JpegFastEncoder.h"

#include "platform/images/LibjpegReference.h"

#include "render/JpegDecoder.h"
#include "runtime/display/BitmapData.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>

namespace brimble {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::libjpegFile;

// A picture with what screenshots hold: smooth gradients, hard edges, text-like stripes and
// saturated colours, the same for every run.
std::shared_ptr<rt::BitmapData> picture(int width, int height)
{
    auto image = rt::BitmapData::create(width, height, true, 0);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            int r = (x * 255) / std::max(1, width - 1);
            int g = (y * 255) / std::max(1, height - 1);
            int b = ((x / 16 + y / 16) % 2) ? 230 : 40;
            if ((y / 3) % 9 == 0 && x % 40 < 30)
                r = g = b = 250;
            r = std::clamp(r + static_cast<int>((seed >> 24) % 9) - 4, 0, 255);
            image->setPixel32(
                x, y, 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b));
        }
    }
    return image;
}

double psnr(const rt::BitmapData& original, const rt::BitmapData& decoded)
{
    double squares = 0;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            std::uint32_t a = original.getPixel32(x, y), b = decoded.getPixel32(x, y);
            for (int shift : {16, 8, 0}) {
                double d = double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF);
                squares += d * d;
            }
        }
    }
    double mse = squares / (3.0 * original.width() * original.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The segment that starts with marker 0xFF `code` at or after `from`, marker included; empty if none.
Bytes segment(const Bytes& file, std::uint8_t code)
{
    for (std::size_t i = 2; i + 3 < file.size();) {
        if (file[i] != 0xFF)
            return {};
        std::size_t length = (std::size_t(file[i + 2]) << 8) | file[i + 3];
        if (file[i + 1] == code)
            return Bytes(file.begin() + static_cast<long>(i), file.begin() + static_cast<long>(i + 2 + length));
        if (file[i + 1] == 0xDA)
            return {};
        i += 2 + length;
    }
    return {};
}

// The entropy-coded data between the scan header and EOI.
Bytes scanData(const Bytes& file)
{
    Bytes sos = segment(file, 0xDA);
    auto start = std::search(file.begin(), file.end(), sos.begin(), sos.end()) + static_cast<long>(sos.size());
    return Bytes(start, file.end() - 2);
}

TEST(JpegFastEncoderTest, SegmentsAreWrittenByteForByte)
{
    JpegFastEncoder encoder(90);
    Bytes file = encoder.encodeToBytes(*picture(13, 9));
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 2), (Bytes {0xFF, 0xD8}));
    EXPECT_EQ(Bytes(file.end() - 2, file.end()), (Bytes {0xFF, 0xD9}));
    EXPECT_EQ(segment(file, 0xE0), (Bytes {0xFF, 0xE0, 0, 16, 0x4A, 0x46, 0x49, 0x46, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(segment(file, 0xC0), (Bytes {0xFF, 0xC0, 0, 17, 8, 0, 9, 0, 13, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}));
    EXPECT_EQ(segment(file, 0xDA), (Bytes {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 0x3F, 0}));

    // The tables are libjpeg's own at quality 90: the same scaling of the same example tables.
    Bytes reference = libjpegFile(*picture(13, 9), 90);
    Bytes dqt = segment(file, 0xDB);
    ASSERT_EQ(dqt.size(), 134u);
    EXPECT_EQ(Bytes(dqt.begin(), dqt.begin() + 4), (Bytes {0xFF, 0xDB, 0, 132}));
    Bytes theirs;
    for (std::size_t i = 2; i + 3 < reference.size() && reference[i + 1] != 0xDA;) {
        std::size_t length = (std::size_t(reference[i + 2]) << 8) | reference[i + 3];
        if (reference[i + 1] == 0xDB)
            theirs.insert(theirs.end(), reference.begin() + static_cast<long>(i + 4),
                reference.begin() + static_cast<long>(i + 2 + length));
        i += 2 + length;
    }
    EXPECT_EQ(Bytes(dqt.begin() + 4, dqt.end()), theirs);

    Bytes dht = segment(file, 0xC4);
    ASSERT_EQ(dht.size(), 2u + 0x01A2);
    EXPECT_EQ(Bytes(dht.begin(), dht.begin() + 4), (Bytes {0xFF, 0xC4, 0x01, 0xA2}));
    // Four tables in one segment, in this order, each with its counts matching its symbols.
    std::size_t at = 4;
    for (std::uint8_t classId : {0x00, 0x10, 0x01, 0x11}) {
        ASSERT_LT(at, dht.size());
        EXPECT_EQ(dht[at], classId);
        std::size_t symbols = 0;
        for (std::size_t i = 1; i <= 16; ++i)
            symbols += dht[at + i];
        EXPECT_EQ(symbols, (classId & 0x10) ? 162u : 12u);
        at += 17 + symbols;
    }
    EXPECT_EQ(at, dht.size());
}

TEST(JpegFastEncoderTest, FilesDecodeAsCloseToTheOriginalAsLibjpegsOwn)
{
    struct Case {
        int width;
        int height;
    };
    for (const Case c : {Case {1, 1}, Case {8, 8}, Case {13, 9}, Case {640, 640}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto image = picture(c.width, c.height);
        JpegFastEncoder encoder(90);
        auto ours = encoder.encode(*image);
        auto decoded = JpegDecoder::decode(ours->bytes());
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width(), c.width);
        ASSERT_EQ(decoded->height(), c.height);
        auto reference = JpegDecoder::decode(libjpegFile(*image, 90));
        ASSERT_TRUE(reference);
        const double mine = psnr(*image, *decoded);
        const double theirs = psnr(*image, *reference);
        EXPECT_GE(mine, theirs - 0.5) << "ours " << mine << " dB, libjpeg " << theirs << " dB";
    }
}

TEST(JpegFastEncoderTest, QualityIsClampedToOneAndAHundred)
{
    struct Case {
        int quality;
        int asQuality;
        int first;
        int last;
    };
    // Quality 1: scale 5000, every quantiser at most 255; quality 100: scale 0, every one clamped up to 1.
    for (const Case c : {Case {0, 1, 255, 255}, Case {-7, 1, 255, 255}, Case {101, 100, 1, 1}, Case {50, 50, 16, 99},
             Case {90, 90, 3, 20}}) {
        SCOPED_TRACE(c.quality);
        JpegFastEncoder encoder(c.quality);
        EXPECT_EQ(encoder.quality(), c.asQuality);
        EXPECT_EQ(encoder.luminanceTable().front(), c.first);
        EXPECT_EQ(encoder.chrominanceTable().back(), c.last);
        auto decoded = JpegDecoder::decode(encoder.encodeToBytes(*picture(16, 16)));
        EXPECT_TRUE(decoded);
    }
    auto disposed = picture(8, 8);
    disposed->dispose();
    EXPECT_THROW(JpegFastEncoder(90).encode(*disposed), rt::ArgumentError);
    EXPECT_EQ(JpegFastEncoder(0).encodeToBytes(*picture(9, 9)), JpegFastEncoder(1).encodeToBytes(*picture(9, 9)));
    EXPECT_EQ(JpegFastEncoder(101).encodeToBytes(*picture(9, 9)), JpegFastEncoder(100).encodeToBytes(*picture(9, 9)));
}

TEST(JpegFastEncoderTest, EveryFFInTheScanIsStuffedAndTheLastByteIsPaddedWithOnes)
{
    // Noise at full quality makes a scan of thousands of bytes, some of them 0xFF.
    Bytes file = JpegFastEncoder(100).encodeToBytes(*picture(64, 64));
    Bytes scan = scanData(file);
    std::size_t ffs = 0;
    for (std::size_t i = 0; i < scan.size(); ++i) {
        if (scan[i] == 0xFF) {
            ++ffs;
            ASSERT_LT(i + 1, scan.size());
            EXPECT_EQ(scan[i + 1], 0x00) << "at " << i;
            ++i;
        }
    }
    EXPECT_TRUE(JpegDecoder::decode(file));
    EXPECT_GT(ffs, 0u);

    // Black at quality 50: Y is -128 everywhere, so the first block's DC is -8192 / (16 x 8) = -64,
    // category 7 ("11110") with bits 0111111, then EOB ("1010"); Cb and Cr each DC 0 ("00") and EOB
    // ("00"). 24 bits: the scan ends on a byte boundary and nothing is added.
    auto black = rt::BitmapData::create(8, 8, false, 0xFF000000);
    EXPECT_EQ(scanData(JpegFastEncoder(50).encodeToBytes(*black)), (Bytes {0xF3, 0xFA, 0x00}));
    // A second black block adds DC 0 ("00") and EOB for Y and 0000 0000 for Cb and Cr: 14 more bits,
    // so the last byte is filled with two 1-bits.
    auto twoBlacks = rt::BitmapData::create(16, 8, false, 0xFF000000);
    EXPECT_EQ(scanData(JpegFastEncoder(50).encodeToBytes(*twoBlacks)), (Bytes {0xF3, 0xFA, 0x00, 0x28, 0x03}));
}

TEST(JpegFastEncoderTest, EdgeBlocksRepeatTheLastColumnAndRowAndAlphaIsIgnored)
{
    // A 9x1 picture codes as two blocks, like the 16x8 picture that repeats its last column and row.
    auto narrow = rt::BitmapData::create(9, 1, true, 0x00000000);
    auto padded = rt::BitmapData::create(16, 8, true, 0xFF000000);
    auto colour = [](int x) { return 0x102030u + std::uint32_t(x) * 0x0A0A0Au; };
    for (int x = 0; x < 9; ++x)
        narrow->setPixel32(x, 0, 0x01000000u | colour(x)); // nearly transparent: the colour still counts
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            padded->setPixel32(x, y, 0xFF000000u | colour(std::min(x, 8)));
    }
    JpegFastEncoder encoder(90);
    EXPECT_EQ(scanData(encoder.encodeToBytes(*narrow)), scanData(encoder.encodeToBytes(*padded)));
    Bytes sof = segment(encoder.encodeToBytes(*narrow), 0xC0);
    ASSERT_EQ(sof.size(), 19u);
    EXPECT_EQ((Bytes {sof[5], sof[6], sof[7], sof[8]}), (Bytes {0, 1, 0, 9})) << "the true height and width";
}

} // namespace
} // namespace brimble
