#include "platform/images/JpegFastEncoder.h"

#include "runtime/display/BitmapData.h"
#include "runtime/values/ByteArray.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// The zig-zag position of each coefficient, in natural (row-major) order.
constexpr std::array<int, 64> ZigZag {0, 1, 5, 6, 14, 15, 27, 28, 2, 4, 7, 13, 16, 26, 29, 42, 3, 8, 12, 17, 25, 30, 41,
    43, 9, 11, 18, 24, 31, 40, 44, 53, 10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60, 21, 34, 37, 47,
    50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

// The example quantisation tables for luminance and chrominance, natural order.
constexpr std::array<int, 64> YQT {16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40,
    57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49,
    64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> UVQT {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99,
    99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The AAN fast DCT leaves each output scaled by these per row and column.
constexpr std::array<double, 8> aasf {
    1.0, 1.387039845, 1.306562965, 1.175875602, 1.0, 0.785694958, 0.541196100, 0.275899379};

// The example Huffman tables: a leading 0, the code counts of lengths 1 to 16, then the symbols.
constexpr std::uint8_t std_dc_luminance_nrcodes[17] {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t std_dc_luminance_values[12] {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::uint8_t std_ac_luminance_nrcodes[17] {0, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr std::uint8_t std_ac_luminance_values[162] {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41,
    0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78,
    0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2,
    0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr std::uint8_t std_dc_chrominance_nrcodes[17] {0, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr std::uint8_t std_dc_chrominance_values[12] {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::uint8_t std_ac_chrominance_nrcodes[17] {0, 0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr std::uint8_t std_ac_chrominance_values[162] {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12,
    0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27,
    0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77,
    0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98,
    0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9,
    0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

constexpr int CATEGORY_OFFSET = 32767;

} // namespace

JpegFastEncoder::JpegFastEncoder(int quality)
    : _quality(std::clamp(quality, 1, 100))
    , category(65535, 0)
    , bitcode(65535)
{
    init();
}

void JpegFastEncoder::init()
{
    sf = _quality < 50 ? 5000 / _quality : 200 - _quality * 2;
    initHuffmanTbl();
    initCategoryNumber();
    initQuantTables(sf);
}

void JpegFastEncoder::initQuantTables(int scale)
{
    for (int i = 0; i < 64; ++i) {
        YTable[ZigZag[i]] = std::clamp((YQT[i] * scale + 50) / 100, 1, 255);
        UVTable[ZigZag[i]] = std::clamp((UVQT[i] * scale + 50) / 100, 1, 255);
    }
    for (int row = 0, k = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col, ++k) {
            fdtbl_Y[k] = 1.0 / (YTable[ZigZag[k]] * aasf[row] * aasf[col] * 8.0);
            fdtbl_UV[k] = 1.0 / (UVTable[ZigZag[k]] * aasf[row] * aasf[col] * 8.0);
        }
    }
}

void JpegFastEncoder::computeHuffmanTbl(const std::uint8_t* nrcodes, const std::uint8_t* std_table, BitString* table)
{
    int codevalue = 0;
    int pos = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int j = 0; j < nrcodes[length]; ++j) {
            table[std_table[pos]] = BitString {length, codevalue};
            ++pos;
            ++codevalue;
        }
        codevalue *= 2;
    }
}

void JpegFastEncoder::initHuffmanTbl()
{
    computeHuffmanTbl(std_dc_luminance_nrcodes, std_dc_luminance_values, YDC_HT.data());
    computeHuffmanTbl(std_dc_chrominance_nrcodes, std_dc_chrominance_values, UVDC_HT.data());
    computeHuffmanTbl(std_ac_luminance_nrcodes, std_ac_luminance_values, YAC_HT.data());
    computeHuffmanTbl(std_ac_chrominance_nrcodes, std_ac_chrominance_values, UVAC_HT.data());
}

void JpegFastEncoder::initCategoryNumber()
{
    int nrlower = 1;
    int nrupper = 2;
    for (int cat = 1; cat <= 15; ++cat) {
        for (int nr = nrlower; nr < nrupper; ++nr) {
            category[static_cast<std::size_t>(CATEGORY_OFFSET + nr)] = cat;
            bitcode[static_cast<std::size_t>(CATEGORY_OFFSET + nr)] = BitString {cat, nr};
        }
        for (int nrneg = -(nrupper - 1); nrneg <= -nrlower; ++nrneg) {
            category[static_cast<std::size_t>(CATEGORY_OFFSET + nrneg)] = cat;
            bitcode[static_cast<std::size_t>(CATEGORY_OFFSET + nrneg)] = BitString {cat, nrupper - 1 + nrneg};
        }
        nrlower <<= 1;
        nrupper <<= 1;
    }
}

void JpegFastEncoder::writeByte(int value)
{
    byteout.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void JpegFastEncoder::writeWord(int value)
{
    writeByte((value >> 8) & 0xFF);
    writeByte(value & 0xFF);
}

void JpegFastEncoder::writeBits(const BitString& bs)
{
    // Fewer than 8 bits wait between calls and a call brings at most 31, so 64 bits never overflow.
    _bitBuffer = (_bitBuffer << bs.len)
        | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(bs.val)) & ((std::uint64_t(1) << bs.len) - 1));
    _bitCount += bs.len;
    while (_bitCount >= 8) {
        _bitCount -= 8;
        const auto byte = static_cast<std::uint8_t>(_bitBuffer >> _bitCount);
        byteout.push_back(byte);
        if (byte == 0xFF)
            byteout.push_back(0);
    }
}

void JpegFastEncoder::writeCode(const BitString& code, const BitString& bits)
{
    writeBits(BitString {code.len + bits.len,
        static_cast<int>((static_cast<std::uint32_t>(code.val) << bits.len) | static_cast<std::uint32_t>(bits.val))});
}

void JpegFastEncoder::flushBits()
{
    if (_bitCount % 8 != 0) {
        const int fill = 8 - _bitCount % 8;
        writeBits(BitString {fill, (1 << fill) - 1});
    }
    _bitBuffer = 0;
    _bitCount = 0;
}

void JpegFastEncoder::writeAPP0()
{
    writeWord(0xFFE0);
    writeWord(16);
    for (int b : {0x4A, 0x46, 0x49, 0x46, 0})
        writeByte(b);
    writeByte(1); // version 1.1
    writeByte(1);
    writeByte(0); // no density units: an aspect ratio
    writeWord(1);
    writeWord(1);
    writeByte(0); // no thumbnail
    writeByte(0);
}

void JpegFastEncoder::writeDQT()
{
    writeWord(0xFFDB);
    writeWord(132);
    writeByte(0);
    for (int v : YTable)
        writeByte(v);
    writeByte(1);
    for (int v : UVTable)
        writeByte(v);
}

void JpegFastEncoder::writeSOF0(int width, int height)
{
    writeWord(0xFFC0);
    writeWord(17);
    writeByte(8);
    writeWord(height);
    writeWord(width);
    writeByte(3);
    for (int id = 1; id <= 3; ++id) {
        writeByte(id);
        writeByte(0x11);
        writeByte(id == 1 ? 0 : 1);
    }
}

void JpegFastEncoder::writeDHT()
{
    writeWord(0xFFC4);
    writeWord(0x01A2);
    auto table = [this](int classId, const std::uint8_t* nrcodes, const std::uint8_t* values, int count) {
        writeByte(classId);
        for (int i = 1; i <= 16; ++i)
            writeByte(nrcodes[i]);
        for (int i = 0; i < count; ++i)
            writeByte(values[i]);
    };
    table(0x00, std_dc_luminance_nrcodes, std_dc_luminance_values, 12);
    table(0x10, std_ac_luminance_nrcodes, std_ac_luminance_values, 162);
    table(0x01, std_dc_chrominance_nrcodes, std_dc_chrominance_values, 12);
    table(0x11, std_ac_chrominance_nrcodes, std_ac_chrominance_values, 162);
}

void JpegFastEncoder::writeSOS()
{
    writeWord(0xFFDA);
    writeWord(12);
    writeByte(3);
    writeByte(1);
    writeByte(0x00);
    writeByte(2);
    writeByte(0x11);
    writeByte(3);
    writeByte(0x11);
    writeByte(0); // spectral selection 0..63, no successive approximation
    writeByte(0x3F);
    writeByte(0);
}

void JpegFastEncoder::RGB2YUV(const rt::BitmapData& image, int xpos, int ypos)
{
    const std::vector<std::uint32_t>& pixels = image.pixels();
    const int width = image.width();
    const int height = image.height();
    const bool inside = xpos + 8 <= width && ypos + 8 <= height;
    // The edge blocks are completed by repeating the last column and row: black there would ring
    // into the visible pixels beside it.
    int pos = 0;
    for (int y = 0; y < 8; ++y) {
        const std::size_t row
            = static_cast<std::size_t>(std::min(ypos + y, height - 1)) * static_cast<std::size_t>(width);
        const std::uint32_t* line = pixels.data() + row;
        for (int x = 0; x < 8; ++x, ++pos) {
            const std::uint32_t p = line[inside ? xpos + x : std::min(xpos + x, width - 1)];
            const double r = static_cast<double>((p >> 16) & 0xFF);
            const double g = static_cast<double>((p >> 8) & 0xFF);
            const double b = static_cast<double>(p & 0xFF);
            YDU[pos] = 0.29900 * r + 0.58700 * g + 0.11400 * b - 128.0;
            UDU[pos] = -0.16874 * r - 0.33126 * g + 0.50000 * b;
            VDU[pos] = 0.50000 * r - 0.41869 * g - 0.08131 * b;
        }
    }
}

namespace {

// One 8-point pass of the Arai-Agui-Nakajima scaled DCT over the samples at d[0], d[S], ... d[7S];
// a fixed stride lets the compiler unroll it and run the column pass over several columns at once.
template<int S> inline void aan(double* d)
{
    const double tmp0 = d[0] + d[7 * S];
    const double tmp7 = d[0] - d[7 * S];
    const double tmp1 = d[1 * S] + d[6 * S];
    const double tmp6 = d[1 * S] - d[6 * S];
    const double tmp2 = d[2 * S] + d[5 * S];
    const double tmp5 = d[2 * S] - d[5 * S];
    const double tmp3 = d[3 * S] + d[4 * S];
    const double tmp4 = d[3 * S] - d[4 * S];

    double tmp10 = tmp0 + tmp3;
    const double tmp13 = tmp0 - tmp3;
    double tmp11 = tmp1 + tmp2;
    double tmp12 = tmp1 - tmp2;
    d[0] = tmp10 + tmp11;
    d[4 * S] = tmp10 - tmp11;
    const double z1 = (tmp12 + tmp13) * 0.707106781;
    d[2 * S] = tmp13 + z1;
    d[6 * S] = tmp13 - z1;

    tmp10 = tmp4 + tmp5;
    tmp11 = tmp5 + tmp6;
    tmp12 = tmp6 + tmp7;
    const double z5 = (tmp10 - tmp12) * 0.382683433;
    const double z2 = 0.541196100 * tmp10 + z5;
    const double z4 = 1.306562965 * tmp12 + z5;
    const double z3 = tmp11 * 0.707106781;
    const double z11 = tmp7 + z3;
    const double z13 = tmp7 - z3;
    d[5 * S] = z13 + z2;
    d[3 * S] = z13 - z2;
    d[1 * S] = z11 + z4;
    d[7 * S] = z11 - z4;
}

} // namespace

void JpegFastEncoder::fDCTQuant(double* data, const double* fdtbl)
{
    for (int row = 0; row < 8; ++row)
        aan<1>(data + row * 8);
    for (int column = 0; column < 8; ++column)
        aan<8>(data + column);
    for (int i = 0; i < 64; ++i) {
        // Halves away from zero (0.5 added to a positive value, taken from any other), without a
        // branch; the magnitudes stay far inside an int.
        const double v = data[i] * fdtbl[i];
        outputfDCTQuant[i] = static_cast<int>(v + std::copysign(0.5, v));
    }
}

int JpegFastEncoder::processDU(double* CDU, const double* fdtbl, int DC, const BitString* HTDC, const BitString* HTAC)
{
    const BitString EOB = HTAC[0x00];
    const BitString M16zeroes = HTAC[0xF0];

    fDCTQuant(CDU, fdtbl);
    for (int i = 0; i < 64; ++i)
        DU[ZigZag[i]] = outputfDCTQuant[i];

    // Quantised coefficients of 8-bit samples stay far inside the table; the clamp only guards it.
    auto index = [](int value) {
        return static_cast<std::size_t>((value < -32767 ? -32767 : value > 32767 ? 32767 : value) + CATEGORY_OFFSET);
    };

    const int diff = DU[0] - DC;
    if (diff == 0) {
        writeBits(HTDC[0]);
    } else {
        const std::size_t pos = index(diff);
        writeCode(HTDC[category[pos]], bitcode[pos]);
    }

    int end0pos = 63;
    while (end0pos > 0 && DU[end0pos] == 0)
        --end0pos;
    if (end0pos == 0) {
        writeBits(EOB);
        return DU[0];
    }
    int i = 1;
    while (i <= end0pos) {
        const int startpos = i;
        while (DU[i] == 0 && i <= end0pos)
            ++i;
        int nrzeroes = i - startpos;
        if (nrzeroes >= 16) {
            for (int groups = nrzeroes >> 4; groups > 0; --groups)
                writeBits(M16zeroes);
            nrzeroes &= 0xF;
        }
        const std::size_t pos = index(DU[i]);
        writeCode(HTAC[(nrzeroes << 4) + category[pos]], bitcode[pos]);
        ++i;
    }
    if (end0pos != 63)
        writeBits(EOB);
    return DU[0];
}

std::vector<std::uint8_t> JpegFastEncoder::encodeToBytes(const rt::BitmapData& image)
{
    // A disposed bitmap has a size but no pixels: reading one throws as it would anywhere.
    (void)image.getPixel32(0, 0);
    byteout.clear();
    // Roughly what a screenshot at high quality takes, so that the buffer seldom grows.
    byteout.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) / 2 + 1024);
    _bitBuffer = 0;
    _bitCount = 0;

    writeWord(0xFFD8);
    writeAPP0();
    writeDQT();
    writeSOF0(image.width(), image.height());
    writeDHT();
    writeSOS();

    int DCY = 0;
    int DCU = 0;
    int DCV = 0;
    _bitBuffer = 0;
    _bitCount = 0;
    const int width = image.width();
    const int height = image.height();
    for (int ypos = 0; ypos < height; ypos += 8) {
        for (int xpos = 0; xpos < width; xpos += 8) {
            RGB2YUV(image, xpos, ypos);
            DCY = processDU(YDU.data(), fdtbl_Y.data(), DCY, YDC_HT.data(), YAC_HT.data());
            DCU = processDU(UDU.data(), fdtbl_UV.data(), DCU, UVDC_HT.data(), UVAC_HT.data());
            DCV = processDU(VDU.data(), fdtbl_UV.data(), DCV, UVDC_HT.data(), UVAC_HT.data());
        }
    }
    flushBits();
    writeWord(0xFFD9);
    std::vector<std::uint8_t> out;
    out.swap(byteout);
    return out;
}

std::shared_ptr<rt::ByteArray> JpegFastEncoder::encode(const rt::BitmapData& image)
{
    return rt::ByteArray::create(encodeToBytes(image));
}

} // namespace brimble
