/*
 * Brings audio into a PcmTrack, from a download, from compressed bytes in memory or from raw
 * samples, and starts channels that play it. A download's events hand its bytes to the decoder,
 * whose reports come back through report(). A compressed load completes only when both the input
 * and the decoding are done, in whichever order, and each of those ends calls maybeComplete() to
 * check. The flags record how far the load has come, and reset() clears them before another one
 * starts. Raw samples skip the decoder and the events.
 */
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
#include <atomic>

namespace rt {

namespace {

// A sound may be dropped on whatever thread lets go of it last.
std::atomic<int> g_loadsInFlight {0};

} // namespace

int Sound::loadsInFlight()
{
    return g_loadsInFlight.load();
}

// Counts this sound at most once in the process-wide total. Since _inFlight remembers whether it
// is counted, reset(), fail(), maybeComplete() and the destructor can each call this with false
// without taking it out twice.
void Sound::setInFlight(bool inFlight)
{
    if (inFlight == _inFlight)
        return;
    _inFlight = inFlight;
    g_loadsInFlight += inFlight ? 1 : -1;
}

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
    setInFlight(false);
    _channel->detach();
    if (_stream)
        _stream->close();
}

// Closes what is left of an earlier load before its state is cleared. A voice that is already
// playing holds its own reference to the old track, so dropping _track here does not cut it off.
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
    setInFlight(false);
}

void Sound::startDecoder()
{
    _channel->attachCurrentLoop();
    // The callback holds the sound weakly, since the sound owns the decoder: a strong reference
    // would keep both alive for ever.
    std::weak_ptr<Sound> self = weak_from_this();
    _decoder = std::make_unique<media::MediaDecoder>(_channel, [self](const media::DecodeReport& r) {
        if (auto me = self.lock())
            me->report(r);
    });
    // Taken before anything is decoded, so length() and play() work on the track while it fills.
    _track = _decoder->track();
}

void Sound::load(const URLRequest& request)
{
    reset();
    _url = request.url();
    _loading = true;
    setInFlight(true);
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
        // The total never falls below what has arrived: 5000 bytes loaded with a reported total of
        // 0 give 5000.
        me->_total = std::max(e.bytesTotal(), e.bytesLoaded());
        me->takeBytes();
        // Feeding the decoder may have ended the load, and no progress should follow an ioError.
        if (!me->_failed)
            me->dispatchEvent(
                std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, me->_loaded, me->_total));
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
    setInFlight(true);
    startDecoder();
    // With 300 bytes held, a length of 0 or 500 takes all 300, and 100 takes the first 100.
    std::size_t n = length == 0 ? bytes.length() : std::min(length, bytes.length());
    _decoder->feed(bytes.bytes().data(), n);
    _decoder->endOfInput();
    _loaded = _total = static_cast<double>(n);
    // With no stream to wait for, the decoder's end report alone now settles the load.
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
    // Fetches what is still unread in the stream, which has to happen before the stream is let go
    // and the decoder is told that the input is over.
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
    // Only the end of decoding matters here. Reports of another kind are passed over, as is an end
    // that comes after the load was settled.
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
    // The state is settled before the event goes out, so a listener that asks isBuffering() or
    // starts another load finds this one over.
    _ended = true;
    _loading = false;
    setInFlight(false);
    dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
}

void Sound::fail()
{
    if (_failed)
        return;
    // Set first, so the load fails only once, and the event goes out last, when play() already
    // returns null.
    _failed = true;
    _loading = false;
    setInFlight(false);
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
    // A sound loaded from memory, or one whose download has ended, has no stream and throws here
    // as well.
    if (!_stream)
        throw IOError("Error #2029: This URLStream object does not have a stream opened.", 2029);
    _stream->close();
    _stream.reset();
    _loading = false;
    _downloadDone = true;
    // What has already arrived is still decoded to its end. The sound stays in loadsInFlight()
    // until the decoder reports that end.
    if (_decoder)
        _decoder->endOfInput();
}

void Sound::loadPCMFromByteArray(
    ByteArray& bytes, std::size_t samples, std::string_view format, bool stereo, double sampleRate)
{
    bool isFloat = format == "float";
    if (!isFloat && format != "short")
        throw ArgumentError("Error #2008: Parameter format must be one of the accepted values.", 2008);
    // Written as a negation so that NaN is refused too.
    if (!(sampleRate > 0))
        throw ArgumentError("Error #2008: Parameter sampleRate must be one of the accepted values.", 2008);
    std::size_t channels = stereo ? 2 : 1;
    std::size_t sampleBytes = isFloat ? 4 : 2;
    // Dividing instead of multiplying keeps a huge `samples` from overflowing. Four bytes of
    // stereo float give 4 / 8 = 0 frames, too few for 1. All checks come before the first read, so
    // a throw leaves the position of `bytes` as it was.
    if (bytes.bytesAvailable() / (channels * sampleBytes) < samples)
        throw EOFError("Error #2030: End of file was encountered.", 2030);
    std::vector<float> in(samples * channels);
    for (float& v : in)
        v = isFloat ? static_cast<float>(bytes.readFloat()) : static_cast<float>(bytes.readShort()) / 32768.0f;
    // The mixer takes stereo at its own rate: each output frame interpolates between the two
    // input frames around it.
    double step = sampleRate / media::PcmTrack::RATE;
    // 2205 samples at 22050 Hz have a step of 0.5 and become 4410 frames. Without samples there
    // are no frames, so `samples - 1` below is never reached with 0.
    std::size_t frames = samples == 0 ? 0 : static_cast<std::size_t>(static_cast<double>(samples) / step);
    std::vector<float> out(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        double at = static_cast<double>(f) * step;
        std::size_t i = std::min(static_cast<std::size_t>(at), samples - 1);
        std::size_t j = std::min(i + 1, samples - 1);
        // With a step of 0.5, frame 3 sits at 1.5 and takes half each of inputs 1 and 2. Past the
        // last input i and j are equal, and that sample is held.
        float w = static_cast<float>(at - static_cast<double>(i));
        for (std::size_t c = 0; c < 2; ++c) {
            // Mono input feeds both sides from its one channel.
            std::size_t source = stereo ? c : 0;
            out[f * 2 + c] = in[i * channels + source] * (1 - w) + in[j * channels + source] * w;
        }
    }
    reset();
    auto track = std::make_shared<media::PcmTrack>();
    track->append(out.data(), frames);
    track->finish();
    _track = std::move(track);
    _loaded = _total = static_cast<double>(in.size() * sampleBytes);
    _downloadDone = _decodeDone = _ended = true;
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
    // The channel owns the voice and the voice owns this callback, so a strong reference would
    // form a cycle and a dropped channel would never stop its sound.
    channel->attach(media::AudioOutput::current().start(_track, startTime, loops, t, [weak] {
        if (auto c = weak.lock())
            c->completed();
    }));
    return channel;
}

} // namespace rt
