#include "runtime/net/URLLoader.h"

#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/net/URLVariables.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Utf8Decoder.h"

namespace rt {

std::shared_ptr<URLLoader> URLLoader::create()
{
    return std::shared_ptr<URLLoader>(new URLLoader());
}

URLLoader::~URLLoader()
{
    if (_stream) {
        _stream->_owner = nullptr;
        _stream->close();
    }
}

void URLLoader::setDataFormat(std::string_view format)
{
    if (format != URLLoaderDataFormat::TEXT && format != URLLoaderDataFormat::BINARY
        && format != URLLoaderDataFormat::VARIABLES)
        throw ArgumentError("Error #2008: Parameter dataFormat must be one of the accepted values.", 2008);
    _dataFormat = std::string(format);
}

void URLLoader::close()
{
    if (_stream)
        _stream->close();
}

void URLLoader::load(const URLRequest& request)
{
    // One stream for every load: a new stream for each cost more than a request's own
    // bookkeeping does.
    if (!_stream) {
        _stream = URLStream::create();
        _stream->_owner = this;
    }
    _bytesLoaded = 0;
    _bytesTotal = 0;
    _url = request.effectiveURL();
    // The stream drops the transfer it still runs, and whatever of it is on its way: only this
    // load's events reach the loader.
    _stream->load(request);
}

// Each keeps the loader alive through its listeners, which may drop the last reference to it.
// An event that would reach no listener is not made: most loads are listened to for their end
// only.
void URLLoader::streamOpened()
{
    auto me = weak_from_this().lock();
    if (me && willTrigger(Event::OPEN))
        dispatchEvent(std::make_shared<Event>(Event::OPEN));
}

void URLLoader::streamStatus(int status, const std::string& url)
{
    auto me = weak_from_this().lock();
    if (me && willTrigger(HTTPStatusEvent::HTTP_STATUS))
        dispatchEvent(std::make_shared<HTTPStatusEvent>(HTTPStatusEvent::HTTP_STATUS, false, false, status, url));
}

void URLLoader::streamProgress(double loaded, double total)
{
    auto me = weak_from_this().lock();
    if (!me)
        return;
    _bytesLoaded = loaded;
    _bytesTotal = total;
    if (willTrigger(ProgressEvent::PROGRESS))
        dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
}

void URLLoader::streamComplete()
{
    auto me = weak_from_this().lock();
    if (!me)
        return;
    if (takeBody()) {
        dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
    } else {
        dispatchEvent(std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false,
            "Error #2032: Stream Error. URL: " + _url, URLStream::STREAM_ERROR_ID));
    }
}

void URLLoader::streamFailed(const std::string& text)
{
    auto me = weak_from_this().lock();
    if (!me)
        return;
    if (_stream->status() >= 400)
        takeBody();
    dispatchEvent(
        std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, URLStream::STREAM_ERROR_ID));
}

bool URLLoader::takeBody()
{
    if (_dataFormat == URLLoaderDataFormat::BINARY) {
        std::size_t n = _stream->bytesAvailable();
        auto bytes = ByteArray::create();
        if (n > 0)
            _stream->readBytes(*bytes, 0, n);
        _data = Value(bytes);
        return true;
    }
    // Text is decoded straight from what the stream holds, not from a copy of it.
    std::string_view view = _stream->takeUnread();
    Utf8Decoder decoder;
    std::string text;
    decoder.decode(view, text);
    decoder.finish(text);
    if (_dataFormat != URLLoaderDataFormat::VARIABLES) {
        _data = Value(std::move(text));
        return !decoder.sawInvalid();
    }
    _data = Value(text);
    if (decoder.sawInvalid())
        return false;
    try {
        _variables = std::make_shared<URLVariables>(text);
    } catch (const Error&) {
        _variables.reset();
        return false;
    }
    return true;
}

} // namespace rt
