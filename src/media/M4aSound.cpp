/*
 * Streams an AAC sample through a NetStream and turns its state into the events other players
 * send. doLoad() opens the connection and requestAudio() starts the stream paused, with a timer
 * that runs poll() until all bytes are in. Stream faults arrive through onNetStatus() and leave as
 * IO_ERROR. The stream works in seconds, the ISound interface in milliseconds, so play(), length()
 * and progress() convert.
 */
#include "media/M4aSound.h"

#include "core/log/Logger.h"
#include "media/SongPlayerManager.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/media/AsyncErrorEvent.h"
#include "runtime/media/NetConnection.h"
#include "runtime/media/NetStatusEvent.h"
#include "runtime/media/NetStream.h"

namespace brimble {

std::shared_ptr<M4aSound> M4aSound::create(const std::string& url)
{
    return std::shared_ptr<M4aSound>(new M4aSound(url));
}

M4aSound::M4aSound(const std::string& url)
{
    _url = url;
}

M4aSound::~M4aSound()
{
    stopTimer();
}

void M4aSound::doLoad()
{
    Logger::info(TAG, "Loading M4a " + _url);
    _connection = rt::NetConnection::create();
    _connection->connect(nullptr);
    requestAudio();
}

void M4aSound::requestAudio()
{
    // A repeated doLoad() replaces the stream, so the earlier one is closed first.
    if (_stream)
        _stream->close();
    _stream = rt::NetStream::create(_connection);
    // The callbacks hold the player weakly: a strong pointer stored in its own stream would keep
    // both alive for ever.
    std::weak_ptr<M4aSound> self = weak_from_this();
    _stream->addEventListener(rt::NetStatusEvent::NET_STATUS, self, [self](rt::NetStatusEvent& e) {
        if (auto me = self.lock())
            me->onNetStatus(e);
    });
    _stream->addEventListener(
        rt::AsyncErrorEvent::ASYNC_ERROR, self, [](rt::AsyncErrorEvent& e) { Logger::debug(TAG, e.text()); });
    // The duration is cut to whole seconds: 29.9 is stored as 29, and length() then gives 29000
    // ms.
    _stream->client.onMetaData = [self](const rt::Value& info) {
        if (auto me = self.lock())
            me->_length = static_cast<std::int32_t>(info.get("duration").toNumber());
    };
    _stream->play(_url);
    // Paused right after play(), so the sample is fetched without being heard until play() resumes
    // it.
    _stream->pause();
    stopTimer();
    rt::Loop& loop = rt::Loop::current();
    // Remembered so that stopTimer() can tell whether the loop that issued the timer id still
    // exists.
    _loopAlive = loop.lifetime();
    loadingTimer = loop.setInterval(
        [self] {
            if (auto me = self.lock())
                me->poll();
        },
        POLL_MS);
}

void M4aSound::poll()
{
    if (!_stream)
        return;
    // Complete only once the size is known and every byte is in (the stream makes its total
    // the delivered bytes when the download ends); 0 of 0 is a download not yet started.
    double loaded = _stream->bytesLoaded();
    double total = _stream->bytesTotal();
    // 4096 of 4096 bytes ends the polling; 2048 of 4096 sends PROGRESS and waits for the next
    // tick. The timer stops before COMPLETE goes out, so the event is sent once per request.
    if (total > 0 && loaded == total) {
        stopTimer();
        dispatchEvent(std::make_shared<rt::Event>(rt::Event::COMPLETE));
        return;
    }
    dispatchEvent(std::make_shared<rt::ProgressEvent>(rt::ProgressEvent::PROGRESS, false, false, loaded, total));
}

void M4aSound::stopTimer()
{
    // The player can outlive its loop; the id means nothing to another loop, so it is then just
    // forgotten.
    if (loadingTimer && !_loopAlive.expired())
        rt::Loop::current().clearTimer(loadingTimer);
    loadingTimer = 0;
}

void M4aSound::onNetStatus(rt::NetStatusEvent& event)
{
    // The two named codes count as failures whatever their level; any other code does so only at
    // level "error".
    std::string code = event.code();
    if (code == "NetStream.Play.FileStructureInvalid") {
        Logger::error(TAG, "The file structure is invalid.");
        ioError();
    } else if (code == "NetStream.Play.NoSupportedTrackFound") {
        Logger::error(TAG, "The file doesn't contain any supported tracks");
        ioError();
    } else if (event.level() == "error") {
        Logger::error(TAG, "There was an error with the NetStream " + code);
        ioError();
    }
}

void M4aSound::ioError()
{
    dispatchEvent(std::make_shared<rt::IOErrorEvent>(rt::IOErrorEvent::IO_ERROR, false, false, ""));
}

// Loops and sound transform are ignored. A start time of 0 means "go on from where the stream
// stands": the paused position after pause(), the beginning after stop().
void M4aSound::play(double startTime, std::int32_t, const rt::SoundTransform*)
{
    Logger::info(TAG, "Playing M4a " + _url);
    if (!_stream)
        return;
    // Milliseconds to seconds: 1500 seeks to 1.5.
    if (startTime != 0)
        _stream->seek(startTime / 1000);
    _stream->resume();
}

void M4aSound::pause()
{
    Logger::info(TAG, "Pausing M4a " + _url);
    if (_stream)
        _stream->pause();
}

void M4aSound::stop()
{
    if (!_stream)
        return;
    _stream->pause();
    _stream->seek(0);
}

void M4aSound::close()
{
    // While other songs still hold the player, only the count drops and the stream goes on.
    if (!releaseHold())
        return;
    Logger::info(TAG, "Closing M4a " + _url);
    SongPlayerManager::remove(_url, this);
    // A stream closed part-way would otherwise be polled for ever.
    stopTimer();
    if (_stream)
        _stream->close();
}

double M4aSound::length() const
{
    return static_cast<double>(_length) * 1000;
}

std::uint32_t M4aSound::bytesLoaded() const
{
    return _stream ? static_cast<std::uint32_t>(_stream->bytesLoaded()) : 0;
}

std::int32_t M4aSound::bytesTotal() const
{
    return _stream ? static_cast<std::int32_t>(_stream->bytesTotal()) : 0;
}

std::int32_t M4aSound::progress() const
{
    return _stream ? static_cast<std::int32_t>(_stream->time() * 1000) : 0;
}

} // namespace brimble
