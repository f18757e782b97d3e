/*
 * Gets a clip from the game's song player manager, loads it, and turns its "complete" and
 * "ioError" events into both a state and the result of a future. The constructor picks the sound,
 * load must finish before play is accepted, and close ends playback for good. Without a sound the
 * state is the error state from the start.
 */
#include "live/controller/LiveSoundController.h"

#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "live/logic/model/LiveEventSong.h"
#include "media/ISound.h"
#include "media/SongPlayerManager.h"
#include "runtime/loop/EventDispatcher.h"
#include "ui/generic/Subscriptions.h"

namespace brimble {

LiveSoundController::LiveSoundController(const LiveEventSong& song)
{
    auto* game = IGame::instance();
    const auto& songs = game ? game->songPlayerManager() : nullptr;
    if (songs)
        _sound = songs->getSound(song.songUrls(), game->isCurrentUserVip(), false);
    if (!_sound)
        _state = std::string(STATE_ERROR);
}

LiveSoundController::~LiveSoundController()
{
    detach();
}

void LiveSoundController::detach()
{
    if (!_sound)
        return;
    if (_completeListener)
        _sound->events().removeEventListener(_completeListener);
    if (_errorListener)
        _sound->events().removeEventListener(_errorListener);
    // Zero means no listener is registered, so calling this again does nothing.
    _completeListener = _errorListener = 0;
}

FuturePtr<rt::Value> LiveSoundController::load()
{
    if (!_sound)
        return Future<rt::Value>::failed(Failure(rt::Value(std::string(ERROR_COULDNT_GET_SOUND))));
    auto loaded = TriggerFuture<rt::Value>::create();
    // The listeners hold the controller weakly, so a pending load does not keep it alive. The
    // controller has to be owned by a shared_ptr for this.
    auto weak = weakSelf(this);
    detach();
    _completeListener = _sound->events().addEventListener("complete", [weak, loaded] {
        if (auto self = weak.lock())
            self->_state = std::string(STATE_LOADED);
        loaded->complete(rt::Value());
    });
    _errorListener = _sound->events().addEventListener("ioError", [weak, loaded](rt::Event& e) {
        if (auto self = weak.lock())
            self->_state = std::string(STATE_ERROR);
        loaded->fail(Failure(rt::Value(e.type())));
    });
    // Listeners and state are set before loading starts, so an event sent during the calls below
    // is heard and its state is not overwritten.
    _state = std::string(STATE_LOADING);
    _sound->startLoading();
    _sound->doLoad();
    return loaded;
}

bool LiveSoundController::play()
{
    const bool playable = _state == STATE_LOADED || _state == STATE_STOPPED || _state == STATE_PLAYING;
    // The flag is tested separately because the stopped and closed states hold the same text, and
    // a stopped clip may be played again.
    if (!_sound || _closed || !playable) {
        Logger::error(ERROR_NOT_LOADED, "Tried to play a sound that wasn't loaded or that was closed");
        return false;
    }
    _sound->play(0, 0);
    return true;
}

void LiveSoundController::stop()
{
    if (!_sound)
        return;
    _sound->stop();
    _state = std::string(STATE_STOPPED);
}

void LiveSoundController::close()
{
    if (!_sound)
        return;
    // Listeners go first, so nothing the sound reports while closing can change the state.
    detach();
    _sound->close();
    _closed = true;
    _state = std::string(STATE_CLOSED);
}

} // namespace brimble
