#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/media/SoundTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class ByteArray;
class IoChannel;
class SoundChannel;
class URLRequest;
class URLStream;
namespace media {
class MediaDecoder;
class PcmTrack;
struct DecodeReport;
} // namespace media

// A sound loaded progressively from a URL (MP3 or AAC) or from bytes in memory, decoded while
// it arrives. Events, on later loop turns: "open", "progress" (bytesLoaded/bytesTotal) for each
// piece, then "complete" once every byte is in and decoded, or "ioError" (the download failed,
// or the body is not audio, is cut short, empty, too large or too long). `length` grows with
// the decoded audio; it can be played before the end has arrived.
class Sound : public EventDispatcher, public std::enable_shared_from_this<Sound> {
public:
    static constexpr int STREAM_ERROR_ID = 2032;

    static std::shared_ptr<Sound> create();
    ~Sound() override;

    void load(const URLRequest& request);
    // The first `length` bytes (all when 0) of `bytes`.
    void loadCompressedDataFromByteArray(const ByteArray& bytes, std::size_t length = 0);
    // Takes `samples` sample frames of raw audio from `bytes`, read from its position in its byte
    // order: "float" (32-bit) or "short" (16-bit signed) samples, stereo interleaved or mono, at
    // `sampleRate` Hz. Playable at once: nothing is decoded and no event follows. Throws
    // rt::ArgumentError (2008) for another format or a rate that is not positive, and rt::EOFError
    // (2030) when the bytes hold fewer frames; the sound is left as it was then.
    void loadPCMFromByteArray(ByteArray& bytes, std::size_t samples, std::string_view format = "float",
        bool stereo = true, double sampleRate = 44100);
    // Throws rt::IOError (2029) when no download is open, as the original did.
    void close();

    // Null when nothing is loaded or the load failed.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0, const SoundTransform* transform = nullptr);

    double bytesLoaded() const { return _loaded; }
    double bytesTotal() const { return _total; }
    // Milliseconds of audio decoded so far.
    double length() const;
    const std::string& url() const { return _url; }
    bool isBuffering() const { return _loading; }

    // Sounds whose load has started and not yet completed, failed or been dropped, across the
    // process: what a scripted player waits for in real time, since the download and the
    // decoding run on threads while its loop clock stands.
    static int loadsInFlight();

private:
    Sound();
    void reset();
    void startDecoder();
    void takeBytes();
    void report(const media::DecodeReport& report);
    void downloadEnded(bool ok);
    void fail();
    void maybeComplete();
    void setInFlight(bool inFlight);

    std::string _url;
    std::shared_ptr<URLStream> _stream;
    std::unique_ptr<media::MediaDecoder> _decoder;
    std::shared_ptr<media::PcmTrack> _track;
    std::shared_ptr<IoChannel> _channel;
    double _loaded {0};
    double _total {0};
    bool _loading {false};
    bool _downloadDone {false};
    bool _decodeDone {false};
    bool _failed {false};
    bool _ended {false};
    bool _inFlight {false};
};

} // namespace rt
