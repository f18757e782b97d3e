#pragma once

#include "runtime/files/File.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class ByteArray;

// Reading and writing one file, whole values included (readObject/writeObject in AMF 3).
//
// The file is read when it is opened and written when the stream is closed (or dropped):
// a file that is replaced is written to a temporary file beside it and renamed over it, so
// it holds either the old or the new content, never a part.
//
// Only regular files are read: anything else in a file's place (a folder, a FIFO, a device) is
// unreadable (NOT_A_FILE_ID), and never opened for reading, so it cannot hold the caller.
//
// open() works at once and throws rt::IOError. openAsync() reports on later loop turns:
// "progress" and "complete" once the content of a file opened for reading is there,
// "ioError" when it cannot be opened; close() of an asynchronous stream reports "close" (or
// "ioError" when the write failed). Nothing is reported after close().
class FileStream : public EventDispatcher, public std::enable_shared_from_this<FileStream> {
public:
    static constexpr int IO_ERROR_ID = 3003;
    // The errors a failed open or write throws beside access denied (3001) and no such file (3003).
    static constexpr int INSUFFICIENT_SPACE_ID = 3004;
    static constexpr int NOT_A_FILE_ID = 3006;

    static std::shared_ptr<FileStream> create();
    ~FileStream() override;

    void open(const File& file, std::string_view fileMode);
    void openAsync(const File& file, std::string_view fileMode);
    // Writes what changed. A synchronous stream throws rt::IOError when that fails.
    void close();

    std::size_t position() const;
    void setPosition(std::size_t position);
    std::size_t bytesAvailable() const;
    // Cuts the file at the current position.
    void truncate();

    void readBytes(ByteArray& bytes, std::size_t offset = 0, std::size_t length = 0);
    std::string readUTFBytes(std::size_t length);
    std::string readUTF();
    bool readBoolean();
    std::int32_t readByte();
    std::uint32_t readUnsignedByte();
    std::int32_t readShort();
    std::uint32_t readUnsignedShort();
    std::int32_t readInt();
    std::uint32_t readUnsignedInt();
    double readDouble();
    Value readObject();

    void writeBytes(const ByteArray& bytes, std::size_t offset = 0, std::size_t length = 0);
    void writeUTFBytes(std::string_view text);
    void writeUTF(std::string_view text);
    void writeBoolean(bool value);
    void writeByte(std::int32_t value);
    void writeShort(std::int32_t value);
    void writeInt(std::int32_t value);
    void writeUnsignedInt(std::uint32_t value);
    void writeDouble(double value);
    void writeObject(const Value& value);

    // The whole content of a regular file, by the rule every stored file is read by: anything
    // else (a folder, a FIFO, a device) throws rt::IOError NOT_A_FILE_ID without being waited
    // on; a missing or unreadable file throws rt::IOError too.
    static std::vector<std::uint8_t> readRegularFile(const File& file);

    // Writes `bytes` to `file` through a temporary file and a rename. Throws rt::IOError. The
    // file gets `mode` (permission bits) when one is given; otherwise a file that is replaced
    // keeps its mode and a new one is readable by its owner only.
    static void writeFileAtomically(const File& file, const std::uint8_t* bytes, std::size_t size,
        std::optional<std::uint32_t> mode = std::nullopt);

private:
    FileStream();
    // Throws rt::IOError; returns nothing when the mode is not known.
    void openNow(const File& file, std::string_view fileMode);
    void requireReadable();
    template<typename F> decltype(auto) writing(F&& write);
    void commit();
    void postIOError(std::uint64_t token);

    std::shared_ptr<ByteArray> _buffer;
    File _file;
    std::string _mode;
    bool _open {false};
    bool _async {false};
    bool _dirty {false};
    // An asynchronous read keeps its bytes back until its "progress" turn.
    bool _holding {false};
    std::uint64_t _token {0};
};

} // namespace rt
