/*
 * Implements a byte buffer in which typed reads and writes share one position. Reads go through
 * take(), which checks the remaining length before it advances, or through readBytes(), which does
 * its own check. Writes end in writeRaw(), which grows the buffer as needed. Multi-byte numbers
 * pass through readNumber() and writeNumber(), which apply the chosen byte order, so changing the
 * order affects later calls and not the bytes already stored.
 */
#include "runtime/values/ByteArray.h"

#include "runtime/values/Error.h"

#include <bit>
#include <cstring>

namespace rt {

namespace {

[[noreturn]] void throwEOF()
{
    throw EOFError("Error #2030: End of file was encountered.", 2030);
}

// Moves the lowest byte of value to the low end of out on each turn: 0x1234 gives 0x34, then
// 0x3412. Unsigned types only, so that the right shift brings in zeros.
template<typename T> T byteSwap(T value)
{
    static_assert(std::is_unsigned_v<T>);
    T out = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out = static_cast<T>((out << 8) | (value & 0xFF));
        value = static_cast<T>(value >> 8);
    }
    return out;
}

// Picks the unsigned type as wide as a number, so that floats and signed integers can be swapped
// as plain bits. Other sizes have no definition and fail to compile.
template<std::size_t N> struct UnsignedOf;
template<> struct UnsignedOf<2> {
    using type = std::uint16_t;
};
template<> struct UnsignedOf<4> {
    using type = std::uint32_t;
};
template<> struct UnsignedOf<8> {
    using type = std::uint64_t;
};

} // namespace

void ByteArray::setLength(std::size_t length)
{
    _bytes.resize(length, 0);
    if (_position > length)
        _position = length;
}

void ByteArray::setEndian(std::string_view endian)
{
    if (endian == bigEndian)
        _endian = Endian::Big;
    else if (endian == littleEndian)
        _endian = Endian::Little;
    else
        throw ArgumentError("Error #2008: Parameter endian must be one of the accepted values.", 2008);
}

void ByteArray::setObjectEncoding(unsigned encoding)
{
    if (encoding != AMF3)
        throw ArgumentError("Only AMF 3 object encoding is supported.");
}

// Grows the array when the index lies past the end, filling the gap with zeros. The read/write
// position does not move.
void ByteArray::setAt(std::size_t index, std::uint8_t byte)
{
    if (index >= _bytes.size())
        _bytes.resize(index + 1, 0);
    _bytes[index] = byte;
}

// Returns a pointer into the buffer, valid only until the buffer is next resized, so callers use
// it at once. On failure it throws before moving the position, which is why a failed fixed-size
// read consumes nothing.
const std::uint8_t* ByteArray::take(std::size_t size)
{
    if (bytesAvailable() < size)
        throwEOF();
    const std::uint8_t* p = _bytes.data() + _position;
    _position += size;
    return p;
}

template<typename T> T ByteArray::readNumber()
{
    using U = typename UnsignedOf<sizeof(T)>::type;
    U raw;
    // Copied rather than read through a cast pointer, since the position may not be aligned for
    // the type.
    std::memcpy(&raw, take(sizeof(T)), sizeof(T));
    // True when the chosen order differs from the machine's: big-endian data on a little-endian
    // machine is swapped, little-endian data there is not.
    const bool swap = (_endian == Endian::Big) != (std::endian::native == std::endian::big);
    if (swap)
        raw = byteSwap(raw);
    return std::bit_cast<T>(raw);
}

template<typename T> void ByteArray::writeNumber(T value)
{
    using U = typename UnsignedOf<sizeof(T)>::type;
    U raw = std::bit_cast<U>(value);
    const bool swap = (_endian == Endian::Big) != (std::endian::native == std::endian::big);
    if (swap)
        raw = byteSwap(raw);
    std::uint8_t buf[sizeof(T)];
    std::memcpy(buf, &raw, sizeof(T));
    writeRaw(buf, sizeof(T));
}

bool ByteArray::readBoolean()
{
    return *take(1) != 0;
}
std::int32_t ByteArray::readByte()
{
    // The cast to a signed byte extends the sign: 0xFF reads as -1, where readUnsignedByte gives
    // 255.
    return static_cast<std::int8_t>(*take(1));
}
std::uint32_t ByteArray::readUnsignedByte()
{
    return *take(1);
}
std::int32_t ByteArray::readShort()
{
    return readNumber<std::int16_t>();
}
std::uint32_t ByteArray::readUnsignedShort()
{
    return readNumber<std::uint16_t>();
}
std::int32_t ByteArray::readInt()
{
    return readNumber<std::int32_t>();
}
std::uint32_t ByteArray::readUnsignedInt()
{
    return readNumber<std::uint32_t>();
}
double ByteArray::readFloat()
{
    return readNumber<float>();
}
double ByteArray::readDouble()
{
    return readNumber<double>();
}

// Two reads make up this one, so a failure in the second must undo the first: when the text is cut
// short, the position returns to before the length prefix.
std::string ByteArray::readUTF()
{
    const std::size_t start = _position;
    const std::size_t length = readUnsignedShort();
    if (bytesAvailable() < length) {
        _position = start;
        throwEOF();
    }
    return readUTFBytes(length);
}

std::string ByteArray::readUTFBytes(std::size_t length)
{
    const auto* p = reinterpret_cast<const char*>(take(length));
    return length == 0 ? std::string() : std::string(p, length);
}

void ByteArray::readBytes(ByteArray& bytes, std::size_t offset, std::size_t length)
{
    // Zero means the rest of the array, so a request for no bytes cannot be expressed here.
    if (length == 0)
        length = bytesAvailable();
    if (bytesAvailable() < length)
        throwEOF();
    // Copy before touching the target: it may be this very array.
    std::vector<std::uint8_t> chunk(_bytes.begin() + static_cast<std::ptrdiff_t>(_position),
        _bytes.begin() + static_cast<std::ptrdiff_t>(_position + length));
    _position += length;
    // The target only grows. Bytes beyond the copied range stay, and a gap before offset is filled
    // with zeros; the target's own position is untouched.
    if (bytes._bytes.size() < offset + length)
        bytes._bytes.resize(offset + length, 0);
    if (length > 0)
        std::memcpy(bytes._bytes.data() + offset, chunk.data(), length);
}

void ByteArray::writeRaw(const std::uint8_t* data, std::size_t size)
{
    // An empty write leaves a position past the end as it is and does not pad up to it.
    if (size == 0)
        return;
    // Growing from the position, not the end, also zero-fills a gap: one byte written at position
    // 5 of a 3-byte array gives length 6, with zeros at 3 and 4.
    if (_bytes.size() < _position + size)
        _bytes.resize(_position + size, 0);
    std::memmove(_bytes.data() + _position, data, size);
    _position += size;
}

void ByteArray::writeBoolean(bool value)
{
    const std::uint8_t b = value ? 1 : 0;
    writeRaw(&b, 1);
}

void ByteArray::writeByte(std::int32_t value)
{
    const auto b = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
    writeRaw(&b, 1);
}

void ByteArray::writeShort(std::int32_t value)
{
    writeNumber(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF));
}

void ByteArray::writeInt(std::int32_t value)
{
    writeNumber(static_cast<std::uint32_t>(value));
}
void ByteArray::writeUnsignedInt(std::uint32_t value)
{
    writeNumber(value);
}
void ByteArray::writeFloat(double value)
{
    // Narrowed to single precision first, so a value such as 0.1 does not read back exactly.
    writeNumber(static_cast<float>(value));
}
void ByteArray::writeDouble(double value)
{
    writeNumber(value);
}

void ByteArray::writeUTF(std::string_view text)
{
    // Checked before anything is written, so a refused text leaves the array unchanged. The limit
    // counts bytes, not characters, because the prefix holds 16 bits.
    if (text.size() > 0xFFFF)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    writeNumber(static_cast<std::uint16_t>(text.size()));
    writeUTFBytes(text);
}

void ByteArray::writeUTFBytes(std::string_view text)
{
    writeRaw(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void ByteArray::writeBytes(const ByteArray& bytes, std::size_t offset, std::size_t length)
{
    const std::size_t size = bytes._bytes.size();
    // Must come before the subtractions below: with offset beyond size, the unsigned size - offset
    // would wrap to a huge number. An offset equal to size is allowed and writes nothing when
    // length is 0.
    if (offset > size)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    if (length == 0)
        length = size - offset;
    if (length > size - offset)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    // The source may be this array, whose buffer moves when it grows.
    std::vector<std::uint8_t> chunk(bytes._bytes.begin() + static_cast<std::ptrdiff_t>(offset),
        bytes._bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
    writeRaw(chunk.data(), chunk.size());
}

// The byte order survives a clear; only the contents and the position are reset.
void ByteArray::clear()
{
    _bytes.clear();
    _bytes.shrink_to_fit();
    _position = 0;
}

std::string ByteArray::toString() const
{
    if (_bytes.empty())
        return {};
    std::size_t start = 0;
    // The mark is skipped only when all three of its bytes are present. Zero bytes inside the data
    // are kept, as the string is built with an explicit size.
    if (_bytes.size() >= 3 && _bytes[0] == 0xEF && _bytes[1] == 0xBB && _bytes[2] == 0xBF)
        start = 3;
    return std::string(reinterpret_cast<const char*>(_bytes.data()) + start, _bytes.size() - start);
}

} // namespace rt
