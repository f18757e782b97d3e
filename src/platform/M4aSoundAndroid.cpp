/*
 * Plays an M4A song on Android by wrapping an AirAACPlayer and turning its events into those of a
 * sound. Loading listens for the player's prepared and error events and passes them on as COMPLETE
 * and IO_ERROR, while play, pause and stop go straight to the player. close() disposes of the
 * player only once the last hold is released.
 */
#include "platform/M4aSoundAndroid.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "media/SongPlayerManager.h"
#include "platform/native/AirAACPlayer.h"
#include "runtime/loop/ErrorEvent.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ProgressEvent.h"

namespace brimble {

namespace {

// 12345 becomes 12300 and 99 becomes 0; a negative value passes through unchanged.
std::int32_t roundDownTo100(int ms)
{
    return ms < 0 ? ms : ms / 100 * 100;
}

} // namespace

std::shared_ptr<M4aSoundAndroid> M4aSoundAndroid::create(const std::string& url)
{
    return std::shared_ptr<M4aSoundAndroid>(new M4aSoundAndroid(url));
}

M4aSoundAndroid::M4aSoundAndroid(const std::string& url)
    : _airAACPlayer(AirAACPlayer::create(url))
{
    _url = url;
}

void M4aSoundAndroid::doLoad()
{
    // The handlers keep only a weak reference, so listening does not keep the sound alive. This
    // needs an object owned by a shared_ptr, which create() provides.
    std::weak_ptr<M4aSoundAndroid> self = weak_from_this();
    // A repeated load keeps the listener it already has, so one error is not reported twice.
    if (!_errorListener)
        _errorListener
            = _airAACPlayer->addEventListener(AirAACPlayer::AAC_PLAYER_ERROR, self, [self](rt::ErrorEvent& e) {
                  if (auto me = self.lock())
                      me->onError(e.text());
              });
    Logger::info("[M4aSoundAndroid]", "Loading M4a " + _url);
    auto listen = [&] {
        if (!_preparedListener)
            _preparedListener = _airAACPlayer->addEventListener(AirAACPlayer::AAC_PLAYER_PREPARED, self, [self] {
                if (auto me = self.lock())
                    me->onFinished();
            });
    };
    // Only a player in its initial state is told to load; one already loading is just waited for,
    // and a ready one completes at the end of this method.
    if (_airAACPlayer->state() == AirAACPlayer::STATE_INIT) {
        listen();
        _airAACPlayer->load();
    } else if (_airAACPlayer->state() == AirAACPlayer::STATE_LOADING) {
        listen();
    }
    // Progress is announced as 100 of 100 at once, whatever the player's state; COMPLETE is what
    // tells that the sound is ready.
    dispatchEvent(std::make_shared<rt::ProgressEvent>(rt::ProgressEvent::PROGRESS, false, false, 100, 100));
    if (_airAACPlayer->state() == AirAACPlayer::STATE_READY)
        onFinished();
}

void M4aSoundAndroid::onFinished()
{
    if (_preparedListener)
        _airAACPlayer->removeEventListener(_preparedListener);
    // Zero means no listener, so a later load can add one again.
    _preparedListener = 0;
    dispatchEvent(std::make_shared<rt::Event>(rt::Event::COMPLETE));
}

void M4aSoundAndroid::onError(const std::string& text)
{
    if (auto* game = IGame::instance())
        game->logEvent("Android M4A error", rt::Value::object({{"code", rt::Value(text)}}));
    // The error text goes to the game's event log only; listeners get an empty one.
    dispatchEvent(std::make_shared<rt::IOErrorEvent>(rt::IOErrorEvent::IO_ERROR, false, false, ""));
}

// The start time loses its fraction, and the other two arguments have no effect here.
void M4aSoundAndroid::play(double startTime, std::int32_t, const rt::SoundTransform*)
{
    _airAACPlayer->play(static_cast<int>(startTime));
}

void M4aSoundAndroid::pause()
{
    _airAACPlayer->pause();
}

void M4aSoundAndroid::stop()
{
    _airAACPlayer->stop();
}

void M4aSoundAndroid::close()
{
    if (!releaseHold())
        return;
    SongPlayerManager::remove(_url, this);
    _airAACPlayer->dispose();
}

double M4aSoundAndroid::length() const
{
    return roundDownTo100(_airAACPlayer->duration());
}

std::int32_t M4aSoundAndroid::progress() const
{
    return roundDownTo100(_airAACPlayer->progress());
}

} // namespace brimble
