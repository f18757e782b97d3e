/*
 * Checks ByteArray through its public methods, mostly by comparing the whole buffer with expected
 * bytes and then rewinding to read the values back. The cases cover byte order, narrowing and
 * sign, failed reads, text, resizing, and copies between arrays or onto the same one.
 */
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using rt::ByteArray;
using Bytes = std::vector<std::uint8_t>;

TEST(ByteArray, NumbersAreBigEndianByDefaultAndLittleOnRequest)
{
    ByteArray b;
    EXPECT_EQ(b.endian(), "bigEndian");
    b.writeShort(0x1234);
    b.writeInt(-2);
    b.writeUnsignedInt(0x89ABCDEF);
    b.writeDouble(1.5);
    b.writeFloat(0.5);
    // -2 is FF FF FF FE in two's complement, 1.5 as a double starts 3F F8, and 0.5 as a float is
    // 3F 00 00 00. Together the five writes make 22 bytes.
    EXPECT_EQ(b.bytes(),
        (Bytes {
            0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE, 0x89, 0xAB, 0xCD, 0xEF, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0}));

    b.setPosition(0);
    EXPECT_EQ(b.readShort(), 0x1234);
    EXPECT_EQ(b.readInt(), -2);
    EXPECT_EQ(b.readUnsignedInt(), 0x89ABCDEFu);
    EXPECT_EQ(b.readDouble(), 1.5);
    EXPECT_EQ(b.readFloat(), 0.5);
    EXPECT_EQ(b.bytesAvailable(), 0u);

    ByteArray little;
    little.setEndian("littleEndian");
    little.writeShort(0x1234);
    little.writeInt(0x01020304);
    EXPECT_EQ(little.bytes(), (Bytes {0x34, 0x12, 0x04, 0x03, 0x02, 0x01}));
    little.setPosition(0);
    EXPECT_EQ(little.readUnsignedShort(), 0x1234u);
    EXPECT_EQ(little.readInt(), 0x01020304);

    EXPECT_THROW(little.setEndian("middleEndian"), rt::ArgumentError);
}

// 0x1FF keeps only 0xFF, which reads as -1 when signed; 0x18000 keeps 0x8000, which reads as
// -32768. The byte for -128 is read unsigned to show its raw bits, 0x80.
TEST(ByteArray, BytesKeepTheirLowBitsAndSign)
{
    ByteArray b;
    b.writeByte(0x1FF);
    b.writeByte(-128);
    b.writeBoolean(true);
    b.writeBoolean(false);
    b.writeShort(0x18000);
    b.setPosition(0);
    EXPECT_EQ(b.readByte(), -1);
    EXPECT_EQ(b.readUnsignedByte(), 0x80u);
    EXPECT_TRUE(b.readBoolean());
    EXPECT_FALSE(b.readBoolean());
    EXPECT_EQ(b.readShort(), -32768);
}

TEST(ByteArray, ReadingPastTheEndThrowsEOFErrorAndConsumesNothing)
{
    ByteArray b(Bytes {1, 2, 3});
    // Each read asks for more than the three bytes present. readUTF is the special case: its
    // two-byte prefix can be read, so it has to put the position back itself.
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"readInt", [&] { b.readInt(); }}, {"readDouble", [&] { b.readDouble(); }},
        {"readUTFBytes", [&] { b.readUTFBytes(4); }},
        {"readUTF", [&] { b.readUTF(); }}, // length 0x0102 but one byte left
    };
    for (const auto& [name, read] : reads) {
        b.setPosition(0);
        try {
            read();
            ADD_FAILURE() << name << " did not throw";
        } catch (const rt::EOFError& e) {
            EXPECT_EQ(e.errorID(), 2030) << name;
            EXPECT_STREQ(e.what(), "Error #2030: End of file was encountered.") << name;
            EXPECT_EQ(b.position(), 0u) << name;
        }
    }
    // A position beyond the end is accepted when set; it must report nothing available instead of
    // wrapping below zero.
    b.setPosition(10);
    EXPECT_EQ(b.bytesAvailable(), 0u);
    EXPECT_THROW(b.readByte(), rt::EOFError);
}

// The accented letter takes two bytes in UTF-8, so the prefix is 3 for a text of two characters.
// The 65536-byte text is one over what the prefix can hold.
TEST(ByteArray, UtfTextWithAndWithoutLengthPrefix)
{
    ByteArray b;
    b.writeUTF("h\xC3\xA9");
    b.writeUTFBytes("xy");
    EXPECT_EQ(b.bytes(), (Bytes {0, 3, 'h', 0xC3, 0xA9, 'x', 'y'}));
    b.setPosition(0);
    EXPECT_EQ(b.readUTF(), "h\xC3\xA9");
    EXPECT_EQ(b.readUTFBytes(2), "xy");
    EXPECT_THROW(b.writeUTF(std::string(65536, 'a')), rt::RangeError);
}

TEST(ByteArray, LengthPositionAndWritingPastTheEnd)
{
    ByteArray b(Bytes {1, 2, 3, 4});
    b.setPosition(4);
    b.setLength(2);
    EXPECT_EQ(b.position(), 2u);
    // Growing again after the cut must give a zero, not the old 3.
    b.setLength(3);
    EXPECT_EQ(b.bytes(), (Bytes {1, 2, 0}));
    // Position 5 lies two past the end, so the write pads indexes 3 and 4 before storing the 9.
    b.setPosition(5);
    b.writeByte(9);
    EXPECT_EQ(b.bytes(), (Bytes {1, 2, 0, 0, 0, 9}));
    b.setPosition(1);
    b.writeByte(7); // overwrites in place
    EXPECT_EQ(b.bytes(), (Bytes {1, 7, 0, 0, 0, 9}));
    b.clear();
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.position(), 0u);
}

// The second read starts at offset 0 and brings only two bytes, so the last two bytes of dst must
// survive.
TEST(ByteArray, ReadBytesAndWriteBytesIncludingOntoItself)
{
    ByteArray src(Bytes {1, 2, 3, 4, 5});
    ByteArray dst(Bytes {9});
    src.setPosition(1);
    src.readBytes(dst, 2, 2);
    EXPECT_EQ(dst.bytes(), (Bytes {9, 0, 2, 3}));
    EXPECT_EQ(src.position(), 3u);
    src.readBytes(dst); // the rest
    EXPECT_EQ(dst.bytes(), (Bytes {4, 5, 2, 3}));
    EXPECT_THROW(src.readBytes(dst, 0, 1), rt::EOFError);

    ByteArray self(Bytes {1, 2, 3});
    self.setPosition(3);
    // The whole array is appended to itself, which makes the buffer grow while it is also the
    // source. The next call then adds the single byte at index 1.
    self.writeBytes(self);
    self.writeBytes(self, 1, 1);
    EXPECT_EQ(self.bytes(), (Bytes {1, 2, 3, 1, 2, 3, 2}));
    // The source holds five bytes: offset 6 is beyond its end, while offset 4 is valid but leaves
    // one byte, not two.
    EXPECT_THROW(self.writeBytes(src, 6), rt::RangeError);
    EXPECT_THROW(self.writeBytes(src, 4, 2), rt::RangeError);
}

TEST(ByteArray, OnlyAmf3ObjectEncoding)
{
    ByteArray b;
    EXPECT_EQ(b.objectEncoding(), 3u);
    EXPECT_NO_THROW(b.setObjectEncoding(3));
    EXPECT_THROW(b.setObjectEncoding(0), rt::ArgumentError);
}

} // namespace
