#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace rt {
class IoChannel;
class URLStream;
} // namespace rt

namespace rt::media {

class PcmTrack;

// Why a body could not be played.
enum class DecodeFailure : std::uint8_t {
    None,
    Empty, // no byte at all
    NotMedia, // not a container or stream we read, or cut short
    NoAudio, // a container without an audio track
    TooLarge, // more bytes than MediaDecoder::maxBytes()
    TooLong, // longer than MediaDecoder::maxDurationMs()
};

// What the worker tells the loop, in this order: one Header (the container's duration in ms,
// 0 when it does not say) and one End. The audio decoded meanwhile shows in the track, which
// players read as it grows, so the loop is not woken for each piece of it.
struct DecodeReport {
    enum class Kind : std::uint8_t { Header, End } kind {Kind::End};
    double durationMs {0};
    DecodeFailure failure {DecodeFailure::None};
};

// Decodes MP3 or AAC (ADTS, MP4) on a media worker thread of its own while the bytes are
// still arriving: feed() hands over each piece, endOfInput() says there are no more. The
// reports arrive on later turns of the loop that created it, through `channel`; after the
// decoder is destroyed none arrives. Destruction stops and joins the worker.
class MediaDecoder {
public:
    MediaDecoder(std::shared_ptr<IoChannel> channel, std::function<void(const DecodeReport&)> onReport);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    void feed(const std::uint8_t* bytes, std::size_t size);
    // Takes every byte the download has ready.
    void feedFrom(URLStream& stream);
    void endOfInput();
    // The decoded audio so far.
    std::shared_ptr<PcmTrack> track() const { return _track; }
    std::uint64_t bytesFed() const { return _fed; }

    // Process-wide limits for one body: 16 MiB and 10 minutes unless set otherwise.
    static std::uint64_t maxBytes();
    static void setMaxBytes(std::uint64_t bytes);
    static double maxDurationMs();
    static void setMaxDurationMs(double ms);

    // Decodes a whole body at once on the calling thread (tools, fuzzing, benchmarks).
    static DecodeFailure decodeAll(const std::uint8_t* bytes, std::size_t size, PcmTrack& out);

    struct State;

private:
    std::shared_ptr<State> _state;
    std::shared_ptr<PcmTrack> _track;
    std::thread _worker;
    std::uint64_t _fed {0};
};

} // namespace rt::media
