/*
 * Runs one download, one decoder and one voice at a time: play() wires them together, progress
 * events move bytes into the decoder, and the voice reads the track while it grows. Decoder
 * reports turn into the metadata callback or a failure, and close() or fail() takes the three
 * down. A token raised by close() and again by play() lets callbacks of an earlier playback
 * recognise that they are stale. While a voice exists it owns the position; _positionMs holds it
 * otherwise.
 */
#include "runtime/media/NetStream.h"

#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/IoChannel.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/media/AsyncErrorEvent.h"
#include "runtime/media/AudioOutput.h"
#include "runtime/media/MediaDecoder.h"
#include "runtime/media/NetConnection.h"
#include "runtime/media/NetStatusEvent.h"
#include "runtime/media/PcmTrack.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <exception>

namespace rt {

std::shared_ptr<NetStream> NetStream::create(const std::shared_ptr<NetConnection>& connection)
{
    if (!connection || !connection->connected())
        throw ArgumentError("Error #2126: NetConnection object must be connected.", 2126);
    // The constructor is private, so make_shared cannot reach it. The destructor uses _channel
    // unchecked, which is why it is set before anyone gets the stream.
    auto stream = std::shared_ptr<NetStream>(new NetStream());
    stream->_channel = IoChannel::create();
    return stream;
}

NetStream::~NetStream()
{
    _channel->detach();
    if (_stream)
        _stream->close();
    if (_voice)
        _voice->stop();
}

void NetStream::status(const char* code, const char* level)
{
    dispatchEvent(std::make_shared<NetStatusEvent>(
        NetStatusEvent::NET_STATUS, false, false, Value::object({{"code", Value(code)}, {"level", Value(level)}})));
}

void NetStream::play(const std::string& url)
{
    close();
    _url = url;
    _open = true;
    _failed = false;
    _paused = false;
    _positionMs = 0;
    _loaded = _total = 0;
    _headerRead = false;
    std::uint64_t token = ++_token;
    _channel->attachCurrentLoop();
    std::weak_ptr<NetStream> self = weak_from_this();
    // Needs no token check: replacing or resetting the decoder already ends its reports.
    _decoder = std::make_unique<media::MediaDecoder>(_channel, [self](const media::DecodeReport& r) {
        if (auto me = self.lock())
            me->report(r);
    });
    _track = _decoder->track();
    _stream = URLStream::create();
    _stream->addEventListener(ProgressEvent::PROGRESS, self, [self, token](ProgressEvent& e) {
        auto me = self.lock();
        if (!me || me->_token != token)
            return;
        me->_loaded = e.bytesLoaded();
        // A total below the bytes already loaded cannot be right and counts as unknown: 500 loaded
        // of 0 gives 0.
        me->_total = e.bytesTotal() >= e.bytesLoaded() ? e.bytesTotal() : 0;
        me->takeBytes();
    });
    _stream->addEventListener(Event::COMPLETE, self, [self, token] {
        if (auto me = self.lock(); me && me->_token == token)
            me->downloadEnded(true);
    });
    _stream->addEventListener(IOErrorEvent::IO_ERROR, self, [self, token] {
        if (auto me = self.lock(); me && me->_token == token)
            me->downloadEnded(false);
    });
    _stream->load(URLRequest(url));
    // Posted rather than sent at once, so a listener added right after play() still hears it. A
    // close, a new play or a failure before that turn suppresses it.
    _channel->post([self, token] {
        if (auto me = self.lock(); me && me->_token == token && !me->_failed)
            me->status("NetStream.Play.Start", "status");
    });
    startVoice();
}

void NetStream::takeBytes()
{
    if (_stream && _decoder)
        _decoder->feedFrom(*_stream);
}

void NetStream::downloadEnded(bool ok)
{
    if (_failed)
        return;
    // Bytes may have arrived since the last progress event, so they are drained before the stream
    // is dropped.
    takeBytes();
    _stream.reset();
    if (!ok) {
        fail("NetStream.Play.StreamNotFound");
        return;
    }
    _total = _loaded;
    if (_decoder)
        _decoder->endOfInput();
}

void NetStream::report(const media::DecodeReport& r)
{
    if (_failed || !_open)
        return;
    if (r.kind == media::DecodeReport::Kind::Header) {
        _headerRead = true;
        if (client.onMetaData) {
            try {
                client.onMetaData(Value::object({{"duration", Value(r.durationMs / 1000.0)}}));
            } catch (const std::exception& e) {
                dispatchEvent(std::make_shared<AsyncErrorEvent>(AsyncErrorEvent::ASYNC_ERROR, false, false,
                    std::string("Error #2095: flash.net.NetStream was unable to invoke callback onMetaData. ")
                        + e.what(),
                    2095));
            }
        }
        return;
    }
    if (r.kind != media::DecodeReport::Kind::End)
        return;
    // A clean end of decoding is silent, because playback may still be running; the voice's
    // completion sends the Stop status.
    switch (r.failure) {
    case media::DecodeFailure::None:
        return;
    case media::DecodeFailure::NoAudio:
        fail("NetStream.Play.NoSupportedTrackFound");
        return;
    default:
        fail("NetStream.Play.FileStructureInvalid");
        return;
    }
}

void NetStream::stopLoading()
{
    if (_stream)
        _stream->close();
    _stream.reset();
    // Must come before the track and decoder go, and saves the position reached, so time() still
    // reports it after a failure.
    stopVoice();
    _decoder.reset();
    _track.reset();
}

void NetStream::fail(const char* code)
{
    // Set before the teardown and the event. The event goes last, so a listener that calls play()
    // starts from a stream already taken down, and nothing here undoes its work.
    _failed = true;
    stopLoading();
    status(code, "error");
}

void NetStream::startVoice()
{
    stopVoice();
    if (!_track || _failed)
        return;
    std::weak_ptr<NetStream> self = weak_from_this();
    std::uint64_t token = _token;
    _voice = media::AudioOutput::current().start(_track, _positionMs, 0, SoundTransform(), [self, token] {
        auto me = self.lock();
        if (!me || me->_token != token)
            return;
        me->_positionMs = me->_track ? me->_track->lengthMs() : 0;
        me->_voice.reset();
        // Reaching the end counts as paused, so resume() works afterwards. It continues from the
        // stored end position, so a replay needs seek(0) first.
        me->_paused = true;
        me->status("NetStream.Play.Stop", "status");
    });
}

void NetStream::stopVoice()
{
    if (!_voice)
        return;
    // Read before the voice is released, since startVoice() continues from this value.
    _positionMs = _voice->positionMs();
    _voice->stop();
    _voice.reset();
}

void NetStream::pause()
{
    if (!_open || _paused)
        return;
    _paused = true;
    stopVoice();
}

void NetStream::resume()
{
    if (!_open || !_paused)
        return;
    _paused = false;
    startVoice();
}

void NetStream::togglePause()
{
    if (_paused)
        resume();
    else
        pause();
}

void NetStream::seek(double seconds)
{
    if (!_open)
        return;
    bool playing = _voice != nullptr;
    stopVoice();
    _positionMs = std::max(0.0, seconds * 1000.0);
    // The upper limit applies only to a finished track, as a growing one may yet reach the target.
    // With 60 s decoded, seek(90) keeps 90000 ms while decoding goes on, but gives 60000 once
    // finished.
    if (_track && _track->finished())
        _positionMs = std::min(_positionMs, _track->lengthMs());
    if (playing)
        startVoice();
}

void NetStream::close()
{
    ++_token;
    _open = false;
    stopLoading();
    // Comes after stopLoading(), whose stopVoice() would otherwise write the old position back.
    _positionMs = 0;
}

double NetStream::bytesLoaded() const
{
    if (_headerRead || _total <= 0)
        return _loaded;
    // Holds back one byte until the header is read: 1000 of 1000 shows as 999.
    return std::min(_loaded, _total - 1);
}

double NetStream::time() const
{
    return (_voice ? _voice->positionMs() : _positionMs) / 1000.0;
}

} // namespace rt
