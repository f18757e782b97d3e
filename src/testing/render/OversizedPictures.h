#pragma once

// Picture files that are small, or at least far smaller than what they hold, as a broken or
// hostile host may serve them: decoded whole, each becomes a picture of the size its header
// declares, hundreds of megabytes for a screen of them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brimble::testing {

namespace oversized {

inline std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(word >> shift));
}

inline void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    putWord(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putWord(out, crc32(out.data() + start, out.size() - start));
}

} // namespace oversized

// A PNG's signature and header chunk, declaring width x height black pixels of one bit each.
inline std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> png {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    oversized::putWord(header, width);
    oversized::putWord(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0}); // 1 bit, grey, deflate, no filter choice, no interlace
    oversized::putChunk(png, "IHDR", header);
    return png;
}

// A whole, valid PNG of width x height black pixels, its rows stored without compression: about
// an eighth of a byte a pixel on the wire, four bytes a pixel decoded.
inline std::vector<std::uint8_t> blackPng(std::uint32_t width, std::uint32_t height)
{
    using namespace oversized;
    auto png = pngHeaderOnly(width, height);
    // Each row: filter 0, then the bits of its pixels, all 0.
    std::size_t raw = (1 + (std::size_t(width) + 7) / 8) * height;
    std::vector<std::uint8_t> zlib {0x78, 0x01};
    for (std::size_t done = 0; done < raw;) {
        std::size_t block = std::min<std::size_t>(raw - done, 65535);
        done += block;
        zlib.push_back(done == raw ? 1 : 0); // a stored block, the last one or not
        zlib.insert(zlib.end(),
            {std::uint8_t(block), std::uint8_t(block >> 8), std::uint8_t(~block), std::uint8_t(~block >> 8)});
        zlib.insert(zlib.end(), block, 0);
    }
    // Adler-32 over zeros: its low sum stays 1, its high sum counts the bytes.
    putWord(zlib, std::uint32_t(raw % 65521) << 16 | 1);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

// The same JPEG with its frame header rewritten to declare width x height: libjpeg decodes the
// few blocks the file holds and fills the rest, so it becomes a picture of that size whatever the
// file's own.
inline std::vector<std::uint8_t> jpegDeclaring(
    std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2) {
            jpeg[i + 5] = std::uint8_t(height >> 8), jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8), jpeg[i + 8] = std::uint8_t(width);
            break;
        }
    }
    return jpeg;
}

} // namespace brimble::testing
