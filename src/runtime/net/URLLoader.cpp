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
    if (_stream)
        _stream->close();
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
    if (!_stream)
        listen();
    _bytesLoaded = 0;
    _bytesTotal = 0;
    _url = request.effectiveURL();
    // The stream drops the transfer it still runs, and whatever of it is on its way: only this
    // load's events reach the listeners below.
    _stream->load(request);
}

void URLLoader::listen()
{
    // One stream for every load: a new stream and its listeners for each cost more than a
    // request's own bookkeeping does.
    _stream = URLStream::create();
    std::weak_ptr<URLLoader> self = weak_from_this();
    // An event that would reach no listener is not made: most loads are listened to for their
    // end only, and each copy costs about what the request's own bookkeeping does.
    _stream->addEventListener(Event::OPEN, [self] {
        if (auto me = self.lock(); me && me->willTrigger(Event::OPEN))
            me->dispatchEvent(std::make_shared<Event>(Event::OPEN));
    });
    _stream->addEventListener(HTTPStatusEvent::HTTP_STATUS, [self](HTTPStatusEvent& e) {
        if (auto me = self.lock(); me && me->willTrigger(HTTPStatusEvent::HTTP_STATUS))
            me->dispatchEvent(e.clone());
    });
    _stream->addEventListener(ProgressEvent::PROGRESS, [self](ProgressEvent& e) {
        if (auto me = self.lock()) {
            me->_bytesLoaded = e.bytesLoaded();
            me->_bytesTotal = e.bytesTotal();
            if (me->willTrigger(ProgressEvent::PROGRESS))
                me->dispatchEvent(e.clone());
        }
    });
    _stream->addEventListener(Event::COMPLETE, [self] {
        auto me = self.lock();
        if (!me)
            return;
        if (me->takeBody()) {
            me->dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
        } else {
            me->dispatchEvent(std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false,
                "Error #2032: Stream Error. URL: " + me->_url, URLStream::STREAM_ERROR_ID));
        }
    });
    _stream->addEventListener(IOErrorEvent::IO_ERROR, [self](IOErrorEvent& e) {
        auto me = self.lock();
        if (!me)
            return;
        if (me->_stream->status() >= 400)
            me->takeBody();
        me->dispatchEvent(e.clone());
    });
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
