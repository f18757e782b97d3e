/*
 * Exercises the streams against real files in a scratch directory, checking results through the
 * standard library or a second open. A manually driven loop stands in for the program's, so posted
 * events run only when a test calls runUntilIdle(), and the state before and after can be
 * compared. The cases cover replacement by rename, the open modes, round trips of values, the
 * order of events, refusal of special files and permission bits.
 */
#include "runtime/files/FileMode.h"
#include "runtime/files/FileStream.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace rt;
namespace fs = std::filesystem;

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test programs apart. A directory left by a crashed run
        // with the same id is removed first.
        root = fs::temp_directory_path() / ("brimble-stream-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Reads without FileStream, so a fault in its reading cannot hide one in its writing.
    std::string contents(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> entries()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    rt::testing::ManualLoop loop;
    fs::path root;
};

TEST_F(FileStreamTest, WritesReplaceTheFileWholeThroughARename)
{
    // The folder "sub" does not exist yet: opening for writing does not need it, and the write at
    // close creates it.
    File file = File(root.string()).resolvePath("sub/value.txt");
    auto stream = FileStream::create();
    stream->open(file, FileMode::WRITE);
    stream->writeUTFBytes("first version");
    EXPECT_FALSE(file.exists()) << "nothing is visible before close";
    stream->close();
    EXPECT_EQ(contents(file.nativePath()), "first version");

    // The same stream object is reused; opening again starts with an empty buffer.
    stream->open(file, FileMode::WRITE);
    stream->writeUTFBytes("second");
    EXPECT_EQ(contents(file.nativePath()), "first version") << "the old content stays whole until close";
    stream->close();
    EXPECT_EQ(contents(file.nativePath()), "second");
    // No temporary file is left beside it.
    std::vector<std::string> names;
    // The iterator lists hidden names too, so a leftover temporary file starting with a dot would
    // show up.
    for (const auto& e : fs::directory_iterator(root / "sub"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> {"value.txt"});

    // A stream dropped without close keeps its writes.
    {
        // The block holds the only owner, so its end runs the destructor, which commits. Appending
        // loads "second" first, and the whole "second+more" is written back.
        auto dropped = FileStream::create();
        dropped->open(file, FileMode::APPEND);
        dropped->writeUTFBytes("+more");
    }
    EXPECT_EQ(contents(file.nativePath()), "second+more");
}

TEST_F(FileStreamTest, ReadUpdateAndModes)
{
    File file = File(root.string()).resolvePath("data.bin");
    auto stream = FileStream::create();
    // A failed open leaves the stream closed but usable, as the later opens on the same object
    // show.
    EXPECT_THROW(stream->open(file, FileMode::READ), IOError) << "reading needs the file";
    EXPECT_THROW(stream->open(file, "sideways"), ArgumentError);

    stream->open(file, FileMode::WRITE);
    stream->writeInt(-2);
    // The escapes are the two UTF-8 bytes of one accented letter, so the text has two characters
    // but three bytes.
    stream->writeUTF("h\xC3\xA9");
    stream->writeDouble(1.5);
    stream->writeBoolean(true);
    EXPECT_THROW(stream->readInt(), IOError) << "a write-only stream is not read";
    stream->close();

    stream->open(file, FileMode::READ);
    // The integer takes 4 bytes, the text's length prefix 2, the text 3, the double 8 and the
    // boolean 1, 18 in all.
    EXPECT_EQ(stream->bytesAvailable(), 4u + 2 + 3 + 8 + 1);
    EXPECT_EQ(stream->readInt(), -2);
    EXPECT_EQ(stream->readUTF(), "h\xC3\xA9");
    EXPECT_EQ(stream->readDouble(), 1.5);
    EXPECT_TRUE(stream->readBoolean());
    // All 18 bytes are consumed by now, so one more read meets the end.
    EXPECT_THROW(stream->readByte(), EOFError);
    EXPECT_THROW(stream->writeByte(1), IOError) << "a read-only stream is not written";
    stream->close();

    stream->open(file, FileMode::UPDATE);
    // "update" keeps the old content, so this overwrites the first 4 bytes and leaves the other 14
    // in place.
    stream->setPosition(0);
    stream->writeInt(7);
    stream->setPosition(0);
    EXPECT_EQ(stream->readInt(), 7);
    stream->setPosition(4);
    // Cuts the buffer from 18 bytes to 4; the file on disk shrinks only with the close below.
    stream->truncate();
    stream->close();
    EXPECT_EQ(fs::file_size(file.nativePath()), 4u);
    EXPECT_THROW(stream->readInt(), IOError) << "closed";
}

// Two values are stored back to back, to show that reading the first stops exactly where the
// second begins.
TEST_F(FileStreamTest, WholeValuesRoundTrip)
{
    File file = File(root.string()).resolvePath("record.amf");
    auto out = FileStream::create();
    out->open(file, FileMode::WRITE);
    Value record
        = Value::object({{"authToken", Value("t0k")}, {"emails", Value::array({Value("a@b.c")})}, {"count", Value(3)}});
    out->writeObject(record);
    out->writeObject(Value("a stored text"));
    out->close();

    auto in = FileStream::create();
    in->open(file, FileMode::READ);
    EXPECT_TRUE(in->readObject().deepEquals(record));
    Value v = in->readObject();
    ASSERT_TRUE(v.isString());
    EXPECT_EQ(v.asString(), "a stored text");
    // Nothing is left over, so both reads took as many bytes as the writes produced.
    EXPECT_EQ(in->bytesAvailable(), 0u);
    in->close();
}

TEST_F(FileStreamTest, AsynchronousReadReportsOnLaterTurns)
{
    File file = File(root.string()).resolvePath("async.txt");
    // The temporary stream is destroyed at the end of the statement, which flushes the text before
    // the file is opened.
    std::ofstream(file.nativePath()) << "hello async";
    auto stream = FileStream::create();
    std::vector<std::string> events;
    std::string text;
    stream->addEventListener(ProgressEvent::PROGRESS, [&](ProgressEvent& e) {
        events.push_back("progress " + std::to_string(static_cast<int>(e.bytesLoaded())) + "/"
            + std::to_string(static_cast<int>(e.bytesTotal())));
    });
    // The listener captures the stream by reference. A copied shared_ptr would make the stream own
    // itself through its listener and never be destroyed.
    stream->addEventListener(Event::COMPLETE, [&] {
        events.emplace_back("complete");
        text = stream->readUTFBytes(stream->bytesAvailable());
    });
    stream->addEventListener(IOErrorEvent::IO_ERROR, [&] { events.emplace_back("ioError"); });
    stream->addEventListener(Event::CLOSE, [&] { events.emplace_back("close"); });
    stream->openAsync(file, FileMode::READ);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(stream->bytesAvailable(), 0u) << "the content arrives with its event";
    loop.runUntilIdle();
    // The text is 11 bytes long, and it is reported in a single step with loaded equal to total.
    EXPECT_EQ(events, (std::vector<std::string> {"progress 11/11", "complete"}));
    EXPECT_EQ(text, "hello async");
    stream->close();
    // Even with nothing to write, "close" waits for a loop turn, so the count is still two here.
    EXPECT_EQ(events.size(), 2u) << "a read-only stream has nothing to write";
    loop.runUntilIdle();
    EXPECT_EQ(events.back(), "close");

    events.clear();
    // A missing file does not throw from openAsync(); the failure arrives as an event on a later
    // turn.
    stream->openAsync(File(root.string()).resolvePath("missing.txt"), FileMode::READ);
    EXPECT_TRUE(events.empty());
    loop.runUntilIdle();
    EXPECT_EQ(events, std::vector<std::string> {"ioError"});

    // Closed before its events: nothing is reported.
    events.clear();
    // Closing advances the token, so the queued "progress" task finds itself out of date and
    // "close" is the only event.
    stream->openAsync(file, FileMode::READ);
    stream->close();
    loop.runUntilIdle();
    EXPECT_EQ(events, std::vector<std::string> {"close"});
}

// A FIFO in a stored file's place once held the start-up until someone wrote to it: only regular
// files are opened, and whatever else stands there is unreadable at once.
TEST_F(FileStreamTest, OnlyRegularFilesAreRead)
{
    // Each entry exists but is no regular file, and the links show that the target is judged, not
    // the link. If a FIFO were opened in the ordinary waiting way, the test would hang rather than
    // fail.
    fs::create_directories(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", root / "device");
    fs::create_symlink("fifo", root / "link-to-fifo");
    for (const char* name : {"folder", "fifo", "device", "link-to-fifo"}) {
        // "write" is left out because it never reads the old content; these three modes would load
        // it.
        for (std::string_view mode : {FileMode::READ, FileMode::UPDATE, FileMode::APPEND}) {
            SCOPED_TRACE(std::string(name) + " " + std::string(mode));
            auto stream = FileStream::create();
            try {
                stream->open(File((root / name).string()), mode);
                ADD_FAILURE() << "opened";
            } catch (const IOError& e) {
                EXPECT_EQ(e.errorID(), FileStream::NOT_A_FILE_ID);
            }
            // The same stream then takes the asynchronous path, where the refusal has to come as
            // an event instead of an exception.
            bool failed = false;
            stream->addEventListener(IOErrorEvent::IO_ERROR, [&] { failed = true; });
            stream->openAsync(File((root / name).string()), mode);
            loop.runUntilIdle();
            EXPECT_TRUE(failed);
        }
    }
    // A link to a regular file is read as the file.
    std::ofstream(root / "value.txt") << "kept";
    // A relative link target is resolved from the folder holding the link, so this finds the file
    // in the scratch directory.
    fs::create_symlink("value.txt", root / "link");
    auto stream = FileStream::create();
    stream->open(File((root / "link").string()), FileMode::READ);
    EXPECT_EQ(stream->readUTFBytes(stream->bytesAvailable()), "kept");
}

TEST_F(FileStreamTest, AsynchronousWriteReportsCloseAfterTheWrite)
{
    File file = File(root.string()).resolvePath("w.txt");
    auto stream = FileStream::create();
    bool closed = false;
    stream->addEventListener(Event::CLOSE, [&] { closed = true; });
    stream->openAsync(file, FileMode::WRITE);
    // Writing needs no wait for an event: only reads are held back, and "write" mode posts nothing
    // on opening.
    stream->writeUTFBytes("async write");
    stream->close();
    // The file is already written when close() returns; only the notice is still queued.
    EXPECT_FALSE(closed);
    loop.runUntilIdle();
    EXPECT_TRUE(closed);
    EXPECT_EQ(contents(file.nativePath()), "async write");

    // A write that cannot happen (a directory in the way) is an ioError, not a throw.
    fs::create_directories(root / "blocked");
    bool failed = false;
    stream->addEventListener(IOErrorEvent::IO_ERROR, [&] { failed = true; });
    // The directory is noticed while opening, before anything is written, so no close() is needed
    // to get the event.
    stream->openAsync(File((root / "blocked").string()), FileMode::WRITE);
    loop.runUntilIdle();
    EXPECT_TRUE(failed);
}

} // namespace

// Follows one file through three writes: an explicit mode on creation, none on replacement, then
// another explicit mode.
TEST_F(FileStreamTest, AtomicWritesTakeAnExplicitModeOrKeepTheOldOne)
{
    File file = File(root.string()).resolvePath("secret.bin");
    // The file does not exist yet, which gives no mode at all rather than a mode of 0.
    EXPECT_FALSE(file.mode().has_value());
    const std::uint8_t bytes[] = {1, 2, 3};
    // The mode is set by fchmod(), which ignores the umask, so exactly 0640 can be expected.
    FileStream::writeFileAtomically(file, bytes, sizeof bytes, 0640);
    EXPECT_EQ(file.mode(), 0640u);
    // Without a mode the replacement keeps the old file's.
    FileStream::writeFileAtomically(file, bytes, 2);
    EXPECT_EQ(file.mode(), 0640u);
    // The earlier content had 3 bytes; a size of 2 shows it was replaced, not overwritten from the
    // start.
    EXPECT_EQ(file.size(), 2u);
    FileStream::writeFileAtomically(file, bytes, 1, 0600);
    EXPECT_EQ(file.mode(), 0600u);
    // A new file without a mode is its owner's alone.
    File fresh = File(root.string()).resolvePath("fresh.bin");
    // With neither a given mode nor an old file, the permissions of the temporary file remain.
    FileStream::writeFileAtomically(fresh, bytes, 1);
    EXPECT_EQ(fresh.mode(), 0600u);
}
