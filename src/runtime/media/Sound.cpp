#include "runtime/media/Sound.h"

#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/IoChannel.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/media/AudioOutput.h"
#include "runtime/media/MediaDecoder.h"
#include "runtime/media/PcmTrack.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <algorithm>

namespace rt {

std::shared_ptr<Sound> Sound::create()
{
    return std::shared_ptr<Sound>(new Sound());
}

Sound::Sound()
    : _channel(IoChannel::create())
{
}

Sound::~Sound()
{
    _channel->detach();
    if (_stream)
        _stream->close();
}

void Sound::reset()
{
    if (_stream)
        _stream->close();
    _stream.reset();
    _decoder.reset();
    _track.reset();
    _loaded = 0;
    _total = 0;
    _loading = false;
    _downloadDone = false;
    _decodeDone = false;
    _failed = false;
    _ended = false;
}

void Sound::startDecoder()
{
    _channel->attachCurrentLoop();
    std::weak_ptr<Sound> self = weak_from_this();
    _decoder = std::make_unique<media::MediaDecoder>(_channel, [self](const media::DecodeReport& r) {
        if (auto me = self.lock())
            me->report(r);
    });
    _track = _decoder->track();
}

void Sound::load(const URLRequest& request)
{
    reset();
    _url = request.url();
    _loading = true;
    startDecoder();
    _stream = URLStream::create();
    std::weak_ptr<Sound> self = weak_from_this();
    _stream->addEventListener(Event::OPEN, self, [self] {
        if (auto me = self.lock())
            me->dispatchEvent(std::make_shared<Event>(Event::OPEN));
    });
    _stream->addEventListener(ProgressEvent::PROGRESS, self, [self](ProgressEvent& e) {
        auto me = self.lock();
        if (!me)
            return;
        me->_loaded = e.bytesLoaded();
        me->_total = std::max(e.bytesTotal(), e.bytesLoaded());
        me->takeBytes();
        if (!me->_failed)
            me->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, me->_loaded, me->_total));
    });
    _stream->addEventListener(Event::COMPLETE, self, [self] {
        if (auto me = self.lock())
            me->downloadEnded(true);
    });
    _stream->addEventListener(IOErrorEvent::IO_ERROR, self, [self] {
        if (auto me = self.lock())
            me->downloadEnded(false);
    });
    _stream->load(request);
}

void Sound::loadCompressedDataFromByteArray(const ByteArray& bytes, std::size_t length)
{
    reset();
    _url.clear();
    _loading = true;
    startDecoder();
    std::size_t n = length == 0 ? bytes.length() : std::min(length, bytes.length());
    _decoder->feed(bytes.bytes().data(), n);
    _decoder->endOfInput();
    _loaded = _total = static_cast<double>(n);
    _downloadDone = true;
}

void Sound::takeBytes()
{
    if (_stream && _decoder)
        _decoder->feedFrom(*_stream);
}

void Sound::downloadEnded(bool ok)
{
    if (_failed || _ended)
        return;
    takeBytes();
    _downloadDone = true;
    _stream.reset();
    if (!ok) {
        fail();
        return;
    }
    _total = _loaded;
    if (_decoder)
        _decoder->endOfInput();
    maybeComplete();
}

void Sound::report(const media::DecodeReport& r)
{
    if (r.kind != media::DecodeReport::Kind::End || _failed || _ended)
        return;
    _decodeDone = true;
    if (r.failure != media::DecodeFailure::None) {
        fail();
        return;
    }
    maybeComplete();
}

void Sound::maybeComplete()
{
    if (!_downloadDone || !_decodeDone || _failed || _ended)
        return;
    _ended = true;
    _loading = false;
    dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
}

void Sound::fail()
{
    if (_failed)
        return;
    _failed = true;
    _loading = false;
    if (_stream)
        _stream->close();
    _stream.reset();
    // Nothing of a failed body is played.
    _decoder.reset();
    _track.reset();
    dispatchEvent(std::make_shared<IOErrorEvent>(
        IOErrorEvent::IO_ERROR, false, false, "Error #2032: Stream Error. URL: " + _url, STREAM_ERROR_ID));
}

void Sound::close()
{
    if (!_stream)
        throw IOError("Error #2029: This URLStream object does not have a stream opened.", 2029);
    _stream->close();
    _stream.reset();
    _loading = false;
    _downloadDone = true;
    if (_decoder)
        _decoder->endOfInput();
}

double Sound::length() const
{
    return _track ? _track->lengthMs() : 0;
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform)
{
    if (!_track || _failed)
        return nullptr;
    SoundTransform t = transform ? *transform : SoundTransform();
    auto channel = SoundChannel::create(t);
    std::weak_ptr<SoundChannel> weak = channel;
    channel->attach(media::AudioOutput::current().start(_track, startTime, loops, t, [weak] {
        if (auto c = weak.lock())
            c->completed();
    }));
    return channel;
}

} // namespace rt
