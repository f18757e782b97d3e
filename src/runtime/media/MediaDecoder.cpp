/*
 * Decodes MP3 or AAC bytes into a PcmTrack with libav, either while the bytes still arrive or in
 * one call from a full buffer. feed() and endOfInput() update a shared State on the owner's side;
 * a worker thread runs Run::decode(), whose read callback blocks on that State until bytes, the
 * end or a stop come. Samples pass from packet to frame to resampler and straight into the track,
 * and reports return through the IoChannel. decodeAll() follows the same path on the caller's
 * thread with the input already ended.
 */
#include "runtime/media/MediaDecoder.h"

#include "runtime/loop/IoChannel.h"
#include "runtime/media/PcmTrack.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/ByteArray.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace rt::media {

namespace {

// Limits for the whole process, atomic because a worker reads the duration limit while another
// thread may set it: 16 MiB is 16777216 bytes, 10 minutes are 600000 ms.
std::atomic<std::uint64_t> g_maxBytes {16ull * 1024 * 1024};
std::atomic<double> g_maxDurationMs {10 * 60 * 1000.0};

constexpr int IO_BUFFER = 32 * 1024;
// Only what the samples come as; a body never picks another demuxer (playlists, references
// to other files) or decoder.
constexpr const char* FORMATS = "mp3,aac,mov";
constexpr const char* CODECS = "mp3,mp3float,aac,aac_fixed,aac_latm";

} // namespace

// Held by the decoder and its worker together. The mutex guards data, ended, stopped, limit and
// pos; channel, onReport, track and self are set before the worker starts and stay as they are.
struct MediaDecoder::State {
    std::mutex mutex;
    std::condition_variable changed;
    // Kept whole, since libav may seek back to bytes it has already read.
    std::vector<std::uint8_t> data;
    bool ended {false};
    bool stopped {false}; // by the owner (destroyed) or by a limit
    DecodeFailure limit {DecodeFailure::None};
    std::size_t pos {0}; // the worker's read position
    std::atomic<bool> gone {false}; // the owner is destroyed: reports are dropped
    std::shared_ptr<IoChannel> channel;
    std::function<void(const DecodeReport&)> onReport;
    std::shared_ptr<PcmTrack> track;

    // Weak, as a strong pointer to itself would keep the State alive for good.
    std::weak_ptr<State> self;

    void report(const DecodeReport& r)
    {
        // decodeAll() sets no channel, so it sends no reports.
        if (!channel)
            return;
        auto fn = onReport;
        // Posted work runs on the loop thread, where the owner also dies and sets `gone`
        // first, so a report never reaches a destroyed owner.
        channel->post([me = self.lock(), fn, r] {
            if (me && !me->gone.load())
                fn(r);
        });
    }
};

namespace {

using State = MediaDecoder::State;

int readPacket(void* opaque, std::uint8_t* buffer, int size)
{
    auto& s = *static_cast<State*>(opaque);
    std::unique_lock lock(s.mutex);
    // Running out of bytes is no end of file while the input is open: the worker sleeps here until
    // feed(), endOfInput() or the destructor wakes it. A stop wins over bytes still unread.
    s.changed.wait(lock, [&] { return s.stopped || s.pos < s.data.size() || s.ended; });
    if (s.stopped)
        return AVERROR_EXIT;
    if (s.pos >= s.data.size())
        return AVERROR_EOF;
    // With 40000 bytes held, a position of 32768 and a request for 32768, this hands out the
    // remaining 7232.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), s.data.size() - s.pos);
    std::memcpy(buffer, s.data.data() + s.pos, n);
    s.pos += n;
    return static_cast<int>(n);
}

std::int64_t seekPacket(void* opaque, std::int64_t offset, int whence)
{
    auto& s = *static_cast<State*>(opaque);
    std::unique_lock lock(s.mutex);
    // libav asks for the total size this way; it is unknown until the input has ended.
    if (whence & AVSEEK_SIZE)
        return s.ended ? static_cast<std::int64_t>(s.data.size()) : -1;
    whence &= ~AVSEEK_FORCE;
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<std::int64_t>(s.pos);
    } else if (whence == SEEK_END) {
        // The end is known only with the whole body, so this waits; the wait releases the mutex
        // and feed() can go on.
        s.changed.wait(lock, [&] { return s.stopped || s.ended; });
        if (s.stopped)
            return AVERROR_EXIT;
        base = static_cast<std::int64_t>(s.data.size());
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    std::int64_t target = base + offset;
    if (target < 0)
        return AVERROR(EINVAL);
    // A target past the bytes held so far is allowed: the next read waits for them, or reports the
    // end of the file if the input has ended.
    s.pos = static_cast<std::size_t>(target);
    return target;
}

// Frees what the decode made, whichever way it ends.
struct Resources {
    AVIOContext* io {nullptr};
    AVFormatContext* format {nullptr};
    AVCodecContext* codec {nullptr};
    SwrContext* resampler {nullptr};
    AVPacket* packet {nullptr};
    AVFrame* frame {nullptr};
    ~Resources()
    {
        // Each pointer starts null and the free calls accept null, so decode() can return at any
        // step. The format goes before the I/O context it reads through.
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        // libav may have replaced the buffer given at the start, so the current one is freed, and
        // separately, as avio_context_free() leaves it alone.
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

class Run {
public:
    explicit Run(State& s)
        : _s(s)
    {
        // Bodies from outside are often damaged; their failures come back as reports, not log lines.
        static std::once_flag quiet;
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    }
    ~Run() { av_channel_layout_uninit(&_layout); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    DecodeFailure decode()
    {
        Resources r;
        auto* buffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER));
        if (!buffer)
            return DecodeFailure::NotMedia;
        r.io = avio_alloc_context(buffer, IO_BUFFER, 0, &_s, readPacket, nullptr, seekPacket);
        if (!r.io) {
            av_free(buffer);
            return DecodeFailure::NotMedia;
        }
        r.format = avformat_alloc_context();
        if (!r.format)
            return DecodeFailure::NotMedia;
        r.format->pb = r.io;
        r.format->flags |= AVFMT_FLAG_CUSTOM_IO;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", FORMATS, 0);
        av_dict_set(&options, "codec_whitelist", CODECS, 0);
        av_dict_set(&options, "protocol_whitelist", "none", 0);
        // On failure this frees the format context and nulls the pointer, so the cleanup finds
        // nothing left to close.
        int rc = avformat_open_input(&r.format, nullptr, nullptr, &options);
        av_dict_free(&options);
        if (rc < 0)
            return stoppedOr(empty() ? DecodeFailure::Empty : DecodeFailure::NotMedia);
        if (avformat_find_stream_info(r.format, nullptr) < 0)
            return stoppedOr(DecodeFailure::NotMedia);
        const AVCodec* decoder = nullptr;
        int index = av_find_best_stream(r.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (index < 0 || !decoder)
            return stoppedOr(
                index == AVERROR_STREAM_NOT_FOUND || index >= 0 ? DecodeFailure::NoAudio : DecodeFailure::NotMedia);
        AVStream* stream = r.format->streams[index];
        // The stream's own duration counts in its time base: 441000 units of 1/44100 s are 10000
        // ms. The container's counts in AV_TIME_BASE units and is the fallback; 0 stands for
        // unknown.
        double durationMs = 0;
        if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
            durationMs = static_cast<double>(stream->duration) * av_q2d(stream->time_base) * 1000.0;
        else if (r.format->duration > 0 && r.format->duration != AV_NOPTS_VALUE)
            durationMs = static_cast<double>(r.format->duration) / AV_TIME_BASE * 1000.0;
        if (durationMs > MediaDecoder::maxDurationMs())
            return DecodeFailure::TooLong;
        _s.report({DecodeReport::Kind::Header, durationMs, DecodeFailure::None});
        // One second of room beyond the stated length: 10000 ms reserve 11 seconds of frames.
        if (durationMs > 0)
            _s.track->reserve(static_cast<std::size_t>((durationMs + 1000) * PcmTrack::RATE / 1000));

        r.codec = avcodec_alloc_context3(decoder);
        if (!r.codec || avcodec_parameters_to_context(r.codec, stream->codecpar) < 0
            || avcodec_open2(r.codec, decoder, nullptr) < 0)
            return stoppedOr(DecodeFailure::NoAudio);
        if (r.codec->sample_rate <= 0 || r.codec->ch_layout.nb_channels <= 0)
            return stoppedOr(DecodeFailure::NotMedia);
        _r = &r;
        r.packet = av_packet_alloc();
        r.frame = av_frame_alloc();
        if (!r.packet || !r.frame)
            return DecodeFailure::NotMedia;

        int readRc = 0;
        while ((readRc = av_read_frame(r.format, r.packet)) >= 0) {
            if (r.packet->stream_index == index) {
                // A damaged packet is skipped, as players do; the rest still plays.
                if (avcodec_send_packet(r.codec, r.packet) >= 0) {
                    if (DecodeFailure f = drain(); f != DecodeFailure::None)
                        return stoppedOr(f);
                }
            }
            av_packet_unref(r.packet);
        }
        // A stop makes the read fail, which ends the loop; the result is then the limit that
        // caused it, not a damaged body.
        if (stopped())
            return limitFailure();
        // A null packet tells the decoder that input is over, so it gives out the frames it held
        // back; the resampler is flushed in a similar way below.
        avcodec_send_packet(r.codec, nullptr);
        if (DecodeFailure f = drain(); f != DecodeFailure::None)
            return f;
        if (r.resampler) {
            if (DecodeFailure f = convert(nullptr, 0); f != DecodeFailure::None)
                return f;
        }
        if (readRc != AVERROR_EOF || _frames == 0)
            return DecodeFailure::NotMedia;
        // A container that promises more than its bytes hold was cut short.
        double decodedMs = static_cast<double>(_frames) * 1000.0 / PcmTrack::RATE;
        // For a stated 10000 ms the bound is 8500: 8400 decoded ms are refused, 8600 pass. Bodies
        // of 555 ms or less never fail here, as their bound is below zero.
        if (durationMs > 0 && decodedMs < durationMs * 0.9 - 500)
            return DecodeFailure::NotMedia;
        return DecodeFailure::None;
    }

private:
    bool empty()
    {
        std::lock_guard lock(_s.mutex);
        return _s.data.empty();
    }
    bool stopped()
    {
        std::lock_guard lock(_s.mutex);
        return _s.stopped;
    }
    DecodeFailure limitFailure()
    {
        std::lock_guard lock(_s.mutex);
        return _s.limit;
    }
    // After a stop libav fails with some read error; the recorded limit replaces that misleading
    // failure.
    DecodeFailure stoppedOr(DecodeFailure f) { return stopped() ? limitFailure() : f; }

    // Takes every frame the decoder has ready: None, or why the body cannot play on.
    DecodeFailure drain()
    {
        while (avcodec_receive_frame(_r->codec, _r->frame) >= 0) {
            DecodeFailure f = take(*_r->frame);
            av_frame_unref(_r->frame);
            if (f != DecodeFailure::None)
                return f;
        }
        return DecodeFailure::None;
    }

    // The resampler is made for the first frame's layout, format and rate, which can differ from
    // what the stream's header said. A damaged stream can change them from one frame to the next
    // (a mono frame in a stereo stream has one plane where the resampler reads two): such a body
    // is refused rather than fed to a resampler set up for other frames.
    DecodeFailure take(AVFrame& frame)
    {
        if (frame.nb_samples <= 0)
            return DecodeFailure::None;
        AVChannelLayout layout {};
        // Such a frame gives only a channel count, so the usual layout for that count is assumed.
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
        else if (av_channel_layout_copy(&layout, &frame.ch_layout) < 0)
            return DecodeFailure::NotMedia;
        if (_r->resampler) {
            const bool same = av_channel_layout_compare(&layout, &_layout) == 0 && frame.format == _format
                && frame.sample_rate == _rate;
            av_channel_layout_uninit(&layout);
            if (!same)
                return DecodeFailure::NotMedia;
        } else {
            // The copied struct takes over whatever the local layout owns, so the local is not
            // released here; ~Run() does it.
            _layout = layout;
            _format = frame.format;
            _rate = frame.sample_rate;
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (_rate <= 0 || _layout.nb_channels <= 0
                || swr_alloc_set_opts2(&_r->resampler, &stereo, AV_SAMPLE_FMT_FLT, PcmTrack::RATE, &_layout,
                       static_cast<AVSampleFormat>(_format), _rate, 0, nullptr)
                    < 0
                || swr_init(_r->resampler) < 0) {
                swr_free(&_r->resampler);
                return DecodeFailure::NotMedia;
            }
        }
        return convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    }

    // None, or TooLong when the audio grows past the limit.
    DecodeFailure convert(const std::uint8_t** in, int count)
    {
        int room = swr_get_out_samples(_r->resampler, count);
        if (room <= 0)
            return DecodeFailure::None;
        // Straight into the track: the audio is kept whole, and a copy through a buffer of our
        // own would cost a second pass over all of it.
        auto* out = reinterpret_cast<std::uint8_t*>(_s.track->tail(static_cast<std::size_t>(room)));
        int got = swr_convert(_r->resampler, &out, room, in, count);
        if (got <= 0)
            return DecodeFailure::None;
        _s.track->commit(static_cast<std::size_t>(got));
        _frames += static_cast<std::size_t>(got);
        // Checked on the decoded length too, since a body may state no duration or a wrong one.
        if (static_cast<double>(_frames) * 1000.0 / PcmTrack::RATE > MediaDecoder::maxDurationMs())
            return DecodeFailure::TooLong;
        return DecodeFailure::None;
    }

    State& _s;
    Resources* _r {nullptr};
    // What the resampler was made for.
    AVChannelLayout _layout {};
    int _format {-1};
    int _rate {0};
    std::size_t _frames {0};
};

} // namespace

MediaDecoder::MediaDecoder(std::shared_ptr<IoChannel> channel, std::function<void(const DecodeReport&)> onReport)
    : _state(std::make_shared<State>())
    , _track(std::make_shared<PcmTrack>())
{
    _state->channel = std::move(channel);
    _state->onReport = std::move(onReport);
    _state->track = _track;
    _state->self = _state;
    auto state = _state;
    // The worker captures the State and not this. The track is finished before the End report is
    // posted, on failure as well, so whoever handles the report finds it finished.
    _worker = std::thread([state] {
        DecodeFailure failure = Run(*state).decode();
        state->track->finish();
        state->report({DecodeReport::Kind::End, 0, failure});
    });
}

MediaDecoder::~MediaDecoder()
{
    // The order matters: gone comes first, then stopped wakes a worker that waits for bytes, and
    // the join returns once the decode has ended, so no worker outlives its decoder.
    _state->gone = true;
    {
        std::lock_guard lock(_state->mutex);
        _state->stopped = true;
    }
    _state->changed.notify_all();
    if (_worker.joinable())
        _worker.join();
}

void MediaDecoder::feed(const std::uint8_t* bytes, std::size_t size)
{
    {
        std::lock_guard lock(_state->mutex);
        if (_state->ended || _state->stopped)
            return;
        _fed += size;
        // A body of exactly the limit passes. The piece that crosses it is not stored, the worker
        // is stopped with TooLarge as the reason, and later pieces are ignored.
        if (_fed > maxBytes()) {
            _state->stopped = true;
            _state->limit = DecodeFailure::TooLarge;
        } else {
            _state->data.insert(_state->data.end(), bytes, bytes + size);
        }
    }
    _state->changed.notify_all();
}

void MediaDecoder::feedFrom(URLStream& stream)
{
    std::size_t available = stream.bytesAvailable();
    if (available == 0)
        return;
    ByteArray piece;
    stream.readBytes(piece, 0, available);
    feed(piece.bytes().data(), piece.length());
}

void MediaDecoder::endOfInput()
{
    {
        std::lock_guard lock(_state->mutex);
        // Without this call the worker would wait for more bytes once it has read them all.
        _state->ended = true;
    }
    _state->changed.notify_all();
}

std::uint64_t MediaDecoder::maxBytes()
{
    return g_maxBytes.load();
}
void MediaDecoder::setMaxBytes(std::uint64_t bytes)
{
    g_maxBytes = bytes;
}
double MediaDecoder::maxDurationMs()
{
    return g_maxDurationMs.load();
}
void MediaDecoder::setMaxDurationMs(double ms)
{
    g_maxDurationMs = ms;
}

DecodeFailure MediaDecoder::decodeAll(const std::uint8_t* bytes, std::size_t size, PcmTrack& out)
{
    if (size > maxBytes())
        return DecodeFailure::TooLarge;
    State state;
    state.data.assign(bytes, bytes + size);
    // With the input marked as ended the callbacks never wait, so no other thread is needed.
    state.ended = true;
    // The track is the caller's; a non-owning pointer keeps the one path for both uses.
    state.track = std::shared_ptr<PcmTrack>(&out, [](PcmTrack*) {});
    DecodeFailure failure = Run(state).decode();
    out.finish();
    return failure;
}

} // namespace rt::media
