#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Utf8Decoder.h"
#include "runtime/values/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class ByteArray;
class IoChannel;
class Loop;
class URLRequest;
namespace net {
struct DoneReport;
struct Header;
} // namespace net

// An HTTP(S) download read as it arrives. After load(), on later loop turns and in this order:
// "open", "httpStatus" (once the final reply's headers are in), "progress" for each piece of
// the body (bytesLoaded/bytesTotal; bytesTotal 0 when unknown), then "complete" or "ioError".
// A status of 400 or more still delivers its body, then ends in "ioError" instead of
// "complete". Only http and https URLs are fetched. A redirect is followed to the request's own
// origin only (see URLRequest::followRedirects); one elsewhere ends in "ioError" and one trace line.
//
// Text read with readUTFBytes is decoded across piece boundaries: a character cut at the end
// of the available bytes comes out with the next read. A body whose text turns out not to be
// UTF-8 ends in "ioError".
class URLStream : public EventDispatcher, public std::enable_shared_from_this<URLStream> {
public:
    static constexpr int STREAM_ERROR_ID = 2032;

    static std::shared_ptr<URLStream> create();
    ~URLStream() override;

    // A transfer still running is dropped first, and what it left unread is discarded.
    void load(const URLRequest& request);
    // Stops the transfer; nothing more of it is delivered. Bytes already received stay readable.
    void close();
    bool connected() const { return _connected; }
    // The status of the final reply; 0 before the headers arrive.
    int status() const { return _status; }
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return _responseHeaders; }

    std::size_t bytesAvailable() const;
    // Reading past the available bytes throws rt::EOFError.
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
    double readFloat();
    double readDouble();
    Value readObject();

private:
    friend class URLLoader;

    // The loader whose stream this is, told of each of the stream's events directly in place of
    // the event: nothing else listens to that stream, and an event made and dispatched for the
    // loader alone cost about as much as the loader's own work on a reply.
    class Owner {
    public:
        virtual void streamOpened() = 0;
        virtual void streamStatus(int status, const std::string& url) = 0;
        virtual void streamProgress(double loaded, double total) = 0;
        virtual void streamComplete() = 0;
        virtual void streamFailed(const std::string& text) = 0;

    protected:
        ~Owner() = default;
    };

    URLStream();
    // The bytes not read yet, which count as read from now on; valid until the stream next
    // receives or loads.
    std::string_view takeUnread();
    struct Batch;
    void deliver(std::uint64_t token, Batch& batch);
    void finish(const net::DoneReport& done);
    void fail();
    void stopTransfer();
    void armIdle();
    void clearIdle();
    void append(const std::string& bytes);
    void compact();

    std::shared_ptr<ByteArray> _buffer;
    Utf8Decoder _text;
    bool _readText {false};
    std::string _url;
    int _status {0};
    std::vector<std::pair<std::string, std::string>> _responseHeaders;
    double _loaded {0};
    double _total {0};
    bool _connected {false};
    std::uint64_t _token {0};
    std::uint64_t _transfer {0};
    double _idleMs {0};
    std::uint32_t _idleTimer {0};
    Loop* _loop {nullptr};
    // A stream held past its loop (by a static, until the program's exit) is closed after the
    // loop is gone: its idle timer then has no loop to be cleared from.
    std::weak_ptr<const void> _loopAlive;
    std::shared_ptr<IoChannel> _channel;
    Owner* _owner {nullptr};
};

} // namespace rt
