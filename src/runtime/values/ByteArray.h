#pragma once

#include "runtime/values/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A growable byte buffer with a read/write position, as the original runtime's ByteArray:
// numbers in the chosen byte order (big-endian by default), UTF-8 text, and whole values in
// AMF 3. Reading past the end throws rt::EOFError ("Error #2030"); writing past the end grows it.
class ByteArray {
public:
    enum class Endian : std::uint8_t { Big, Little };
    static constexpr std::string_view bigEndian = "bigEndian";
    static constexpr std::string_view littleEndian = "littleEndian";
    static constexpr unsigned AMF3 = 3;

    ByteArray() = default;
    explicit ByteArray(std::vector<std::uint8_t> bytes)
        : _bytes(std::move(bytes))
    {
    }
    static std::shared_ptr<ByteArray> create() { return std::make_shared<ByteArray>(); }
    static std::shared_ptr<ByteArray> create(std::vector<std::uint8_t> bytes)
    {
        return std::make_shared<ByteArray>(std::move(bytes));
    }

    std::size_t length() const { return _bytes.size(); }
    // Truncates or pads with zeros; a position past the new end moves to the end.
    void setLength(std::size_t length);
    std::size_t position() const { return _position; }
    // May lie past the end: reads there fail, writes there pad the gap with zeros.
    void setPosition(std::size_t position) { _position = position; }
    std::size_t bytesAvailable() const { return _position < _bytes.size() ? _bytes.size() - _position : 0; }

    std::string_view endian() const { return _endian == Endian::Big ? bigEndian : littleEndian; }
    // Throws rt::ArgumentError for a text other than "bigEndian" or "littleEndian".
    void setEndian(std::string_view endian);
    void setEndian(Endian endian) { _endian = endian; }
    // Only AMF 3 is spoken; asking for another encoding throws rt::ArgumentError.
    unsigned objectEncoding() const { return AMF3; }
    void setObjectEncoding(unsigned encoding);

    const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    // byteArray[i]; undefined past the end in the original, 0 here.
    std::uint8_t at(std::size_t index) const { return index < _bytes.size() ? _bytes[index] : 0; }
    void setAt(std::size_t index, std::uint8_t byte);

    bool readBoolean();
    std::int32_t readByte();
    std::uint32_t readUnsignedByte();
    std::int32_t readShort();
    std::uint32_t readUnsignedShort();
    std::int32_t readInt();
    std::uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    // A 16-bit byte length, then that many bytes of UTF-8.
    std::string readUTF();
    std::string readUTFBytes(std::size_t length);
    // Copies `length` bytes (0: all that are available) into `bytes` at `offset`.
    void readBytes(ByteArray& bytes, std::size_t offset = 0, std::size_t length = 0);
    // One AMF 3 value. Malformed or truncated input throws an rt::Error (rt::EOFError when it
    // ends early) and leaves the position where it was.
    Value readObject();

    void writeBoolean(bool value);
    // The low 8, 16 or 32 bits of the value.
    void writeByte(std::int32_t value);
    void writeShort(std::int32_t value);
    void writeInt(std::int32_t value);
    void writeUnsignedInt(std::uint32_t value);
    void writeFloat(double value);
    void writeDouble(double value);
    // Throws rt::RangeError for text longer than 65535 bytes.
    void writeUTF(std::string_view text);
    void writeUTFBytes(std::string_view text);
    // Writes `length` bytes (0: all from `offset` on) of `bytes`, which may be this array.
    void writeBytes(const ByteArray& bytes, std::size_t offset = 0, std::size_t length = 0);
    // One value in AMF 3, with references to strings, objects and traits within the value.
    void writeObject(const Value& value);

    // Empties the array and sets the position to 0.
    void clear();
    // The bytes as UTF-8 text (a leading byte-order mark skipped).
    std::string toString() const;

    // Raw access for the serialiser: appends or overwrites at the position and advances it.
    void writeRaw(const std::uint8_t* data, std::size_t size);

private:
    const std::uint8_t* take(std::size_t size);
    template<typename T> T readNumber();
    template<typename T> void writeNumber(T value);

    std::vector<std::uint8_t> _bytes;
    std::size_t _position {0};
    Endian _endian {Endian::Big};
};

} // namespace rt
