#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {

class IoChannel;
class NetConnection;
class URLStream;
namespace media {
class MediaDecoder;
class PcmTrack;
class Voice;
struct DecodeReport;
} // namespace media

// An audio file played while it downloads (MP3 or AAC), over a connection made with
// connect(nullptr). Reports "netStatus" events (NetStatusEvent, on later loop turns):
// "NetStream.Play.Start" on play; "NetStream.Play.Stop" when playback reached the end; and,
// with level "error", "NetStream.Play.StreamNotFound" (the download failed or answered an
// error status), "NetStream.Play.FileStructureInvalid" (not audio we read, cut short, empty, too
// large or too long) or "NetStream.Play.NoSupportedTrackFound" (no audio track). The client's
// onMetaData receives {"duration": seconds} once the file's header is read; what it throws is
// reported as an "asyncError" event.
class NetStream : public EventDispatcher, public std::enable_shared_from_this<NetStream> {
public:
    struct Client {
        std::function<void(const Value& info)> onMetaData;
    };

    // Throws rt::ArgumentError when the connection is not connected.
    static std::shared_ptr<NetStream> create(const std::shared_ptr<NetConnection>& connection);
    ~NetStream() override;

    Client client;

    void play(const std::string& url);
    void pause();
    void resume();
    void togglePause();
    void seek(double seconds);
    // Stops download and playback; nothing more is reported.
    void close();

    // Playback position in seconds.
    double time() const;
    // The last byte counts only once the file's header has been read, so a body that turns out
    // not to be audio never looks wholly loaded.
    double bytesLoaded() const;
    // 0 until the size is known; once the download ended, the bytes it delivered.
    double bytesTotal() const { return _total; }

private:
    NetStream() = default;
    void status(const char* code, const char* level);
    void takeBytes();
    void report(const media::DecodeReport& report);
    void downloadEnded(bool ok);
    void stopLoading();
    void fail(const char* code);
    void startVoice();
    void stopVoice();

    std::string _url;
    std::shared_ptr<IoChannel> _channel;
    std::shared_ptr<URLStream> _stream;
    std::unique_ptr<media::MediaDecoder> _decoder;
    std::shared_ptr<media::PcmTrack> _track;
    std::shared_ptr<media::Voice> _voice;
    double _loaded {0};
    double _total {0};
    double _positionMs {0};
    bool _paused {false};
    bool _failed {false};
    bool _open {false};
    bool _headerRead {false};
    std::uint64_t _token {0};
};

} // namespace rt
