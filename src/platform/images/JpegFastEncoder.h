#pragma once

#include "platform/images/BitString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class BitmapData;
class ByteArray;
} // namespace rt

namespace brimble {

// Baseline sequential JFIF encoder: one interleaved scan, no chroma subsampling (4:4:4), the
// example quantisation and Huffman tables of T.81 Annex K. Every table is made once per encoder,
// so that coding a block is lookups and multiplications only; one encoder may encode any number
// of images at its quality.
class JpegFastEncoder {
public:
    // Quality is clamped to 1..100.
    explicit JpegFastEncoder(int quality = 50);

    // A new byte array holding the whole file. Alpha never reaches the file; the edge blocks of a
    // size that is not a multiple of 8 repeat the last column and row.
    std::shared_ptr<rt::ByteArray> encode(const rt::BitmapData& image);
    // The same bytes as a plain buffer.
    std::vector<std::uint8_t> encodeToBytes(const rt::BitmapData& image);

    int quality() const { return _quality; }
    // The quantisation tables as written to the file (zig-zag order).
    const std::array<int, 64>& luminanceTable() const { return YTable; }
    const std::array<int, 64>& chrominanceTable() const { return UVTable; }

private:
    void init();
    void initQuantTables(int scale);
    void initHuffmanTbl();
    static void computeHuffmanTbl(const std::uint8_t* nrcodes, const std::uint8_t* std_table, BitString* table);
    void initCategoryNumber();

    void writeAPP0();
    void writeDQT();
    void writeSOF0(int width, int height);
    void writeDHT();
    void writeSOS();

    void RGB2YUV(const rt::BitmapData& image, int xpos, int ypos);
    void fDCTQuant(double* data, const double* fdtbl);
    int processDU(double* CDU, const double* fdtbl, int DC, const BitString* HTDC, const BitString* HTAC);

    void writeBits(const BitString& bs);
    // A Huffman code and the additional bits after it, in one write.
    void writeCode(const BitString& code, const BitString& bits);
    void writeByte(int value);
    void writeWord(int value);
    void flushBits();

    int _quality;
    int sf {0};
    std::array<int, 64> YTable {};
    std::array<int, 64> UVTable {};
    std::array<double, 64> fdtbl_Y {};
    std::array<double, 64> fdtbl_UV {};

    std::array<BitString, 251> YDC_HT {};
    std::array<BitString, 251> UVDC_HT {};
    std::array<BitString, 251> YAC_HT {};
    std::array<BitString, 251> UVAC_HT {};

    // Indexed by value + 32767: the bit count of each value's magnitude and its additional bits.
    std::vector<int> category;
    std::vector<BitString> bitcode;

    std::array<double, 64> YDU {};
    std::array<double, 64> UDU {};
    std::array<double, 64> VDU {};
    std::array<int, 64> outputfDCTQuant {};
    std::array<int, 64> DU {};

    std::vector<std::uint8_t> byteout;
    // The bit writer keeps pending bits in an accumulator rather than one byte at a time; the bytes
    // it emits are those of the one-byte writer.
    std::uint64_t _bitBuffer {0};
    int _bitCount {0};
};

} // namespace brimble
