/*
 * Runs one HTTP transfer at a time and turns its progress into events, or into calls on an owner
 * when one is set. load() hands the request to the shared CurlDriver, whose reports are posted
 * through the channel to the loop that called load(); deliver() then fills the buffer the read
 * methods take from, and finish() or fail() ends the transfer. _token ties this together: it is
 * raised when a transfer is stopped or finished, and posted work carrying an older value does
 * nothing.
 */
#include "runtime/net/URLStream.h"

#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/IoChannel.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/net/CurlDriver.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <cctype>

namespace rt {

struct URLStream::Batch {
    std::vector<net::Report> reports;
};

namespace {

bool fetchable(std::string_view url)
{
    auto colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.substr(colon, 3) == "://";
}

} // namespace

std::shared_ptr<URLStream> URLStream::create()
{
    return std::shared_ptr<URLStream>(new URLStream());
}

URLStream::URLStream()
    : _buffer(ByteArray::create())
    , _channel(IoChannel::create())
{
}

URLStream::~URLStream()
{
    _channel->detach();
    if (_transfer)
        net::CurlDriver::shared().cancel(_transfer);
}

// Cancelling alone is not enough: reports already posted to the loop still arrive, and the raised
// token is what drops them.
void URLStream::stopTransfer()
{
    ++_token;
    clearIdle();
    if (_transfer)
        net::CurlDriver::shared().cancel(_transfer);
    _transfer = 0;
    _connected = false;
}

// Clears the last reply first, so bytes left unread from it are lost. Even a refused URL is
// reported through posted work, not during this call.
void URLStream::load(const URLRequest& request)
{
    stopTransfer();
    _buffer = ByteArray::create();
    _text.reset();
    _readText = false;
    _status = 0;
    _responseHeaders.clear();
    _loaded = 0;
    _total = 0;
    _url = request.effectiveURL();
    _channel->attachCurrentLoop();
    _loop = &Loop::current();
    _loopAlive = _loop->lifetime();
    _connected = true;
    std::uint64_t token = _token;
    std::weak_ptr<URLStream> self = weak_from_this();

    if (!fetchable(_url)) {
        // Never fetched: only the failure is reported, on a later turn.
        _channel->post([self, token] {
            auto me = self.lock();
            if (me && me->_token == token)
                me->fail();
        });
        return;
    }

    _channel->post([self, token] {
        auto me = self.lock();
        if (!me || me->_token != token)
            return;
        if (me->_owner)
            me->_owner->streamOpened();
        else
            me->dispatchEvent(std::make_shared<Event>(Event::OPEN));
    });

    net::TransferSpec transfer;
    transfer.url = _url;
    transfer.method = request.method();
    transfer.body = request.body(&transfer.hasBody);
    for (const auto& h : request.requestHeaders())
        transfer.headers.push_back({h.name, h.value});
    // A content type among the request's own headers wins, whatever its case; otherwise one is
    // added.
    if (transfer.hasBody) {
        bool typed = std::any_of(request.requestHeaders().begin(), request.requestHeaders().end(), [](const auto& h) {
            std::string n = h.name;
            std::transform(
                n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return n == "content-type";
        });
        if (!typed)
            transfer.headers.push_back({"Content-Type", request.effectiveContentType()});
    }
    transfer.followRedirects = request.followRedirects();
    transfer.maxResponseBytes = URLRequestDefaults::maxResponseBytes();
    transfer.caFile = URLRequestDefaults::caFile();
    transfer.userAgent = URLRequestDefaults::userAgent();
    _idleMs = request.idleTimeout() > 0 ? request.idleTimeout() : URLRequestDefaults::idleTimeout();

    // The callback holds the channel itself but the stream only weakly, so a running transfer does
    // not keep the stream alive.
    auto channel = _channel;
    _transfer = net::CurlDriver::shared().start(
        std::move(transfer), [channel, self, token](std::vector<net::Report>&& reports) {
            auto batch = std::make_shared<Batch>(Batch {std::move(reports)});
            channel->post([self, token, batch] {
                if (auto me = self.lock())
                    me->deliver(token, *batch);
            });
        });
    armIdle();
}

// The posted closure holds a strong pointer during this call, so a listener may drop the last
// outside reference.
void URLStream::deliver(std::uint64_t token, Batch& batch)
{
    if (_token != token)
        return;
    // The reports of a batch arrive at one moment: the idle time counts from it.
    armIdle();
    for (auto& report : batch.reports) {
        // A listener may have called close() or load() on the previous report; the rest of the
        // batch then belongs to a dropped transfer.
        if (_token != token)
            return;
        if (auto* s = std::get_if<net::StatusReport>(&report)) {
            _status = s->status;
            _total = s->contentLength > 0 ? static_cast<double>(s->contentLength) : 0;
            _responseHeaders.clear();
            for (auto& h : s->headers)
                _responseHeaders.emplace_back(std::move(h.name), std::move(h.value));
            const std::string& url = s->finalURL.empty() ? _url : s->finalURL;
            if (_owner)
                _owner->streamStatus(_status, url);
            else
                dispatchEvent(
                    std::make_shared<HTTPStatusEvent>(HTTPStatusEvent::HTTP_STATUS, false, false, _status, url));
        } else if (auto* d = std::get_if<net::DataReport>(&report)) {
            append(d->bytes);
            _loaded += static_cast<double>(d->bytes.size());
            if (_owner)
                _owner->streamProgress(_loaded, _total);
            else
                dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, _loaded, _total));
        } else {
            finish(std::get<net::DoneReport>(report));
            return;
        }
    }
}

void URLStream::finish(const net::DoneReport& done)
{
    // State is settled before any event goes out, so a listener can call load() at once without
    // the ended transfer being cancelled again.
    _transfer = 0;
    clearIdle();
    ++_token;
    _connected = false;
    // Text that was read and ended inside a character, or held bytes that are not UTF-8,
    // means the reply is not what it claims to be.
    bool badText = _readText && (_text.sawInvalid() || (_text.pending() && bytesAvailable() == 0));
    // An unfinished character counts only when no bytes are left, since the reader could still
    // complete it from the buffer. A 404 that arrived in full also ends in failure here.
    if (done.outcome == net::Outcome::Ok && _status < 400 && !badText) {
        if (_owner)
            _owner->streamComplete();
        else
            dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
        return;
    }
    // The one trace of a request sent elsewhere: the message names the status and the target's
    // origin, nothing of what the request or the redirect carried.
    if (done.outcome == net::Outcome::RedirectRefused)
        trace("URLStream: " + done.message);
    fail();
}

void URLStream::fail()
{
    _connected = false;
    std::string text = "Error #2032: Stream Error. URL: " + _url;
    if (_owner)
        _owner->streamFailed(text);
    else
        dispatchEvent(std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, STREAM_ERROR_ID));
}

// Sends no event; bytes already received stay readable.
void URLStream::close()
{
    stopTransfer();
}

void URLStream::armIdle()
{
    clearIdle();
    // The negated test also turns NaN away, along with 0 and negative times.
    if (!(_idleMs > 0) || !_loop)
        return;
    std::weak_ptr<URLStream> self = weak_from_this();
    std::uint64_t token = _token;
    _idleTimer = _loop->setTimeout(
        [self, token] {
            auto me = self.lock();
            if (!me || me->_token != token)
                return;
            // The timer has fired, so its id is dropped first; stopTransfer() would otherwise try
            // to clear it.
            me->_idleTimer = 0;
            me->stopTransfer();
            me->fail();
        },
        _idleMs);
}

void URLStream::clearIdle()
{
    // The stream can outlive the loop it loaded on, and _loop would then dangle.
    if (_idleTimer && _loop && !_loopAlive.expired())
        _loop->clearTimer(_idleTimer);
    _idleTimer = 0;
}

void URLStream::append(const std::string& bytes)
{
    compact();
    std::size_t position = _buffer->position();
    _buffer->setPosition(_buffer->length());
    _buffer->writeRaw(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    _buffer->setPosition(position);
}

// Drops bytes already read, once there are 64 KiB of them and they make up at least half the
// buffer: at 100,000 of 150,000 the last 50,000 move to a new buffer, at 70,000 of 200,000 nothing
// does. The copying thus stays in proportion to what was read.
void URLStream::compact()
{
    std::size_t position = _buffer->position();
    if (position < 64 * 1024 || position < _buffer->length() / 2)
        return;
    const auto& all = _buffer->bytes();
    _buffer
        = ByteArray::create(std::vector<std::uint8_t>(all.begin() + static_cast<std::ptrdiff_t>(position), all.end()));
}

std::size_t URLStream::bytesAvailable() const
{
    return _buffer->bytesAvailable();
}

// The view points into the buffer without a copy and holds only until the next append, load or
// other change to it.
std::string_view URLStream::takeUnread()
{
    const auto& all = _buffer->bytes();
    std::size_t position = std::min(_buffer->position(), all.size());
    std::string_view unread(reinterpret_cast<const char*>(all.data()) + position, all.size() - position);
    _buffer->setPosition(all.size());
    return unread;
}

void URLStream::readBytes(ByteArray& bytes, std::size_t offset, std::size_t length)
{
    _buffer->readBytes(bytes, offset, length);
}

// Decodes through _text, which keeps its state between calls: if a read ends after the first byte
// of a two-byte character, the next read completes it. The length counts bytes, so the string may
// hold fewer characters.
std::string URLStream::readUTFBytes(std::size_t length)
{
    if (length > _buffer->bytesAvailable())
        throw EOFError("Error #2030: End of file was encountered.", 2030);
    // finish() judges the text only if this is set, so a reader of binary data does not fail over
    // bytes that are not UTF-8.
    _readText = true;
    if (length == 0)
        return {};
    std::size_t position = _buffer->position();
    std::string out;
    _text.decode(_buffer->bytes().data() + position, length, out);
    _buffer->setPosition(position + length);
    return out;
}

std::string URLStream::readUTF()
{
    return _buffer->readUTF();
}
bool URLStream::readBoolean()
{
    return _buffer->readBoolean();
}
std::int32_t URLStream::readByte()
{
    return _buffer->readByte();
}
std::uint32_t URLStream::readUnsignedByte()
{
    return _buffer->readUnsignedByte();
}
std::int32_t URLStream::readShort()
{
    return _buffer->readShort();
}
std::uint32_t URLStream::readUnsignedShort()
{
    return _buffer->readUnsignedShort();
}
std::int32_t URLStream::readInt()
{
    return _buffer->readInt();
}
std::uint32_t URLStream::readUnsignedInt()
{
    return _buffer->readUnsignedInt();
}
double URLStream::readFloat()
{
    return _buffer->readFloat();
}
double URLStream::readDouble()
{
    return _buffer->readDouble();
}
Value URLStream::readObject()
{
    return _buffer->readObject();
}

} // namespace rt
