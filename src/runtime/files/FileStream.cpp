/*
 * Keeps a whole file in memory between open and close. Opening loads the content into a buffer,
 * the typed reads and writes work on that buffer, and a commit writes it back only when it is
 * marked dirty. Asynchronous streams do the same work at once and defer just the events to later
 * loop turns. Each open or close advances a token, and a posted task whose token is out of date
 * does nothing, which is how events of an earlier open are dropped.
 */
#include "runtime/files/FileStream.h"

#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rt {

namespace {

[[noreturn]] void accessDenied()
{
    throw IOError("Error #3001: File or directory access denied.", 3001);
}
[[noreturn]] void missing()
{
    throw IOError("Error #3003: File or directory does not exist.", 3003);
}
[[noreturn]] void noSpace()
{
    throw IOError("Error #3004: Insufficient file space.", FileStream::INSUFFICIENT_SPACE_ID);
}
[[noreturn]] void notAFile()
{
    throw IOError("Error #3006: Not a file.", FileStream::NOT_A_FILE_ID);
}
// A write that failed for want of room says so; any other failure is a denied access.
[[noreturn]] void writeFailed(int error)
{
    // An exhausted quota and the file size limit count as lack of room, just like a full disk.
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        noSpace();
    accessDenied();
}

// Only a regular file is read. It is opened without waiting and looked at before any read: a
// FIFO in a stored file's place would otherwise hold the program until someone writes to it.
std::vector<std::uint8_t> readWhole(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        accessDenied();
    struct stat st { };
    // Checks the opened descriptor rather than the path, so what was examined is what gets read,
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        notAFile();
    }
    std::vector<std::uint8_t> bytes;
    // The size is only a hint for the allocation. The loop reads until the end is reported, so a
    // file that grows or shrinks meanwhile is still read to its actual end.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the call before any byte arrived; reading simply goes on.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            accessDenied();
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> FileStream::readRegularFile(const File& file)
{
    if (file.nativePath().empty() || !file.exists())
        missing();
    return readWhole(file.nativePath());
}

// The constructor is private, out of reach of std::make_shared. The object must be owned by a
// shared_ptr, because the posted tasks take weak references to it.
std::shared_ptr<FileStream> FileStream::create()
{
    return std::shared_ptr<FileStream>(new FileStream());
}

FileStream::FileStream()
    : _buffer(ByteArray::create())
{
}

FileStream::~FileStream()
{
    // A stream dropped without close() still keeps what was written, as a closed file would.
    try {
        // A failed write goes unreported here, since a destructor must not throw; close() is the
        // way to learn of it.
        if (_open)
            commit();
    } catch (const Error&) {
    }
}

// The temporary file is made in the target's own directory because rename() works only within one
// file system. The first error is kept in a local variable, as the clean-up calls may overwrite
// errno.
void FileStream::writeFileAtomically(
    const File& file, const std::uint8_t* bytes, std::size_t size, std::optional<std::uint32_t> mode)
{
    fs::path target(file.nativePath());
    if (target.empty())
        accessDenied();
    if (file.isDirectory())
        notAFile();
    std::error_code ec;
    fs::path dir = target.parent_path();
    // The error code is not looked at: if the directory is still missing, mkstemp() fails and its
    // errno decides which error is thrown.
    if (!dir.empty())
        fs::create_directories(dir, ec);
    // Appended piece by piece: the optimiser's overlap check misreads the chained operator+ here.
    std::string leaf = ".";
    // For "/d/value.txt" the pattern is "/d/.value.txt.XXXXXX", a hidden name beside the target.
    leaf += target.filename().string();
    leaf += ".XXXXXX";
    std::string pattern = (dir / leaf).string();
    // mkstemp() overwrites the X characters in place, so it needs a writable buffer ending in a
    // zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        writeFailed(errno);
    // The temporary file is the owner's alone until it takes its final mode, so a secret never
    // lies in a file others may read.
    struct stat existing { };
    bool ok = true;
    // A requested mode that cannot be set fails the whole write. Carrying over the old file's mode
    // is only attempted, and a new file keeps the 0600 that mkstemp() gives.
    if (mode)
        ok = ::fchmod(fd, static_cast<mode_t>(*mode & 07777)) == 0;
    else if (::stat(target.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    int error = ok ? 0 : errno;
    std::size_t done = 0;
    // write() may take fewer bytes than offered, so the loop continues from where it stopped. A
    // result of zero is treated as a full disk, as errno says nothing then.
    while (ok && done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The content must reach the disk before the rename; otherwise a crash could leave the final
    // name on an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    // The descriptor is closed after a failure too, but an earlier error takes precedence over one
    // from close().
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    // Replaces the name in one step. A link at the target is itself replaced, not the file it
    // points to.
    if (ok && ::rename(name.data(), target.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(name.data());
        writeFailed(error);
    }
}

// An unknown mode is refused before anything changes, so the file currently open stays open. After
// that, unsaved changes of the previous file are written before its buffer is dropped.
void FileStream::openNow(const File& file, std::string_view fileMode)
{
    if (fileMode != "read" && fileMode != "write" && fileMode != "append" && fileMode != "update")
        throw ArgumentError("Error #2008: Parameter fileMode must be one of the accepted values.", 2008);
    if (_open)
        commit();
    _open = false;
    _dirty = false;
    _holding = false;
    // Silences tasks still queued for the previous open.
    ++_token;
    _buffer = ByteArray::create();
    _file = file;
    _mode = std::string(fileMode);
    if (file.nativePath().empty())
        missing();
    if (file.isDirectory())
        notAFile();
    bool exists = file.exists();
    // Whatever stands in a file's place and is not one (a FIFO, a socket, a device) is neither
    // read nor replaced.
    if (exists && !file.isRegularFile())
        notAFile();
    if (_mode == "read" && !exists)
        missing();
    // "write" starts from an empty buffer, so the old content is never loaded.
    if (_mode != "write" && exists)
        _buffer = ByteArray::create(readWhole(file.nativePath()));
    if (_mode == "append")
        _buffer->setPosition(_buffer->length());
    // Opening for writing makes (or empties) the file, even if nothing is written.
    _dirty = _mode == "write" || (_mode != "read" && !exists);
    // Set last, so that a throw above leaves the stream closed. An existing file opened with
    // "update" or "append" starts clean and is not rewritten unless something is written.
    _open = true;
}

void FileStream::open(const File& file, std::string_view fileMode)
{
    // Decides how close() reports a failed write: by throwing here, by an event after openAsync().
    _async = false;
    openNow(file, fileMode);
}

// The task holds only a weak reference, so a pending event does not keep a dropped stream alive.
// The event is the same whatever made the open fail.
void FileStream::postIOError(std::uint64_t token)
{
    std::weak_ptr<FileStream> self = weak_from_this();
    Loop::current().postTask([self, token] {
        auto me = self.lock();
        if (me && me->_token == token)
            me->dispatchEvent(std::make_shared<IOErrorEvent>(
                IOErrorEvent::IO_ERROR, false, false, "Error #3003: File or directory does not exist.", IO_ERROR_ID));
    });
}

// The file is already read inside openNow(). An unknown mode still throws at once, because only
// IOError is turned into an event.
void FileStream::openAsync(const File& file, std::string_view fileMode)
{
    _async = true;
    try {
        openNow(file, fileMode);
    } catch (const IOError&) {
        postIOError(_token);
        return;
    }
    if (_mode != "read" && _mode != "update")
        return;
    // Until the first task runs, reads throw EOFError and bytesAvailable() is 0, although the
    // bytes are in the buffer.
    _holding = true;
    std::weak_ptr<FileStream> self = weak_from_this();
    std::uint64_t token = _token;
    double size = static_cast<double>(_buffer->length());
    Loop::current().postTask([self, token, size] {
        auto me = self.lock();
        if (!me || me->_token != token)
            return;
        // Released before dispatching, so a "progress" listener can already read.
        me->_holding = false;
        me->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, size, size));
        // Posted from inside the first task so that "complete" gets a turn of its own. The token
        // is checked again because a "progress" listener may have closed or reopened the stream.
        Loop::current().postTask([self, token] {
            auto again = self.lock();
            if (again && again->_token == token)
                again->dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
        });
    });
}

void FileStream::commit()
{
    if (!_open || !_dirty)
        return;
    // Cleared before the write, so a failed write is not tried again by the destructor or the next
    // open.
    _dirty = false;
    writeFileAtomically(_file, _buffer->bytes().data(), _buffer->length());
}

void FileStream::close()
{
    if (!_open)
        return;
    // Cancels pending "progress" and "complete" events. The "close" event carries the new token,
    // so reopening before it runs cancels it in turn.
    std::uint64_t token = ++_token;
    bool failed = false;
    try {
        commit();
    } catch (const IOError&) {
        if (!_async) {
            _open = false;
            throw;
        }
        failed = true;
    }
    _open = false;
    _holding = false;
    if (!_async)
        return;
    std::weak_ptr<FileStream> self = weak_from_this();
    Loop::current().postTask([self, token, failed] {
        auto me = self.lock();
        if (!me || me->_token != token)
            return;
        if (failed)
            me->dispatchEvent(std::make_shared<IOErrorEvent>(
                IOErrorEvent::IO_ERROR, false, false, "Error #3001: File or directory access denied.", 3001));
        else
            me->dispatchEvent(std::make_shared<Event>(Event::CLOSE));
    });
}

void FileStream::requireReadable()
{
    if (!_open)
        throw IOError("Error #2029: This FileStream object does not have a stream opened.", 2029);
    if (_mode == "write" || _mode == "append")
        accessDenied();
    // Held-back content looks like a file with no bytes yet.
    if (_holding)
        throw EOFError("Error #2030: End of file was encountered.", 2030);
}

// The gate for all changes: checks the state, marks the buffer dirty, then runs the given
// operation on it. In "append" mode it moves to the end before each write, so setPosition() cannot
// redirect one.
template<typename F> decltype(auto) FileStream::writing(F&& write)
{
    if (!_open)
        throw IOError("Error #2029: This FileStream object does not have a stream opened.", 2029);
    if (_mode == "read")
        accessDenied();
    if (_mode == "append")
        _buffer->setPosition(_buffer->length());
    _dirty = true;
    return write(*_buffer);
}

// Needs no open stream, as a buffer exists from construction on.
std::size_t FileStream::position() const
{
    return _buffer->position();
}
void FileStream::setPosition(std::size_t position)
{
    _buffer->setPosition(position);
}
std::size_t FileStream::bytesAvailable() const
{
    return _holding ? 0 : _buffer->bytesAvailable();
}

void FileStream::truncate()
{
    // The minimum keeps a position past the end from lengthening the file. In "append" mode the
    // position has just moved to the end, so nothing is cut.
    writing([](ByteArray& b) { b.setLength(std::min(b.position(), b.length())); });
}

// Like the typed reads below, checks the state first and leaves decoding to the buffer, whose
// EOFError at the end of the content passes through.
void FileStream::readBytes(ByteArray& bytes, std::size_t offset, std::size_t length)
{
    requireReadable();
    _buffer->readBytes(bytes, offset, length);
}
std::string FileStream::readUTFBytes(std::size_t length)
{
    requireReadable();
    return _buffer->readUTFBytes(length);
}
std::string FileStream::readUTF()
{
    requireReadable();
    return _buffer->readUTF();
}
bool FileStream::readBoolean()
{
    requireReadable();
    return _buffer->readBoolean();
}
std::int32_t FileStream::readByte()
{
    requireReadable();
    return _buffer->readByte();
}
std::uint32_t FileStream::readUnsignedByte()
{
    requireReadable();
    return _buffer->readUnsignedByte();
}
std::int32_t FileStream::readShort()
{
    requireReadable();
    return _buffer->readShort();
}
std::uint32_t FileStream::readUnsignedShort()
{
    requireReadable();
    return _buffer->readUnsignedShort();
}
std::int32_t FileStream::readInt()
{
    requireReadable();
    return _buffer->readInt();
}
std::uint32_t FileStream::readUnsignedInt()
{
    requireReadable();
    return _buffer->readUnsignedInt();
}
double FileStream::readDouble()
{
    requireReadable();
    return _buffer->readDouble();
}
Value FileStream::readObject()
{
    requireReadable();
    return _buffer->readObject();
}

void FileStream::writeBytes(const ByteArray& bytes, std::size_t offset, std::size_t length)
{
    writing([&](ByteArray& b) { b.writeBytes(bytes, offset, length); });
}
void FileStream::writeUTFBytes(std::string_view text)
{
    writing([&](ByteArray& b) { b.writeUTFBytes(text); });
}
// Stores a two-byte length before the text, which writeUTFBytes() does not: a text of 3 bytes
// takes 5.
void FileStream::writeUTF(std::string_view text)
{
    writing([&](ByteArray& b) { b.writeUTF(text); });
}
void FileStream::writeBoolean(bool value)
{
    writing([&](ByteArray& b) { b.writeBoolean(value); });
}
void FileStream::writeByte(std::int32_t value)
{
    writing([&](ByteArray& b) { b.writeByte(value); });
}
void FileStream::writeShort(std::int32_t value)
{
    writing([&](ByteArray& b) { b.writeShort(value); });
}
void FileStream::writeInt(std::int32_t value)
{
    writing([&](ByteArray& b) { b.writeInt(value); });
}
void FileStream::writeUnsignedInt(std::uint32_t value)
{
    writing([&](ByteArray& b) { b.writeUnsignedInt(value); });
}
void FileStream::writeDouble(double value)
{
    writing([&](ByteArray& b) { b.writeDouble(value); });
}
// Values follow one another in the buffer, and readObject() returns them in the order they were
// written.
void FileStream::writeObject(const Value& value)
{
    writing([&](ByteArray& b) { b.writeObject(value); });
}

} // namespace rt
