/*
 * Adapts a native AAC clip player to the sound interface by turning its events into open,
 * progress, complete and I/O error events. create wires the error listener for the sound's whole
 * life, while doLoad adds a prepared listener that onFinished takes away again. Playback calls go
 * straight to the player.
 */
#include "platform/M4aSoundiOS.h"

#include "core/log/Logger.h"
#include "media/SongPlayerManager.h"
#include "platform/native/AirAACPlayer.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ProgressEvent.h"

namespace brimble {

std::shared_ptr<M4aSoundiOS> M4aSoundiOS::create(const std::string& url)
{
    auto sound = std::shared_ptr<M4aSoundiOS>(new M4aSoundiOS(url));
    // The player stores this listener and the sound owns the player, so a strong capture would
    // form a cycle and neither would be freed.
    std::weak_ptr<M4aSoundiOS> self = sound;
    sound->player->addEventListener(AirAACPlayer::AAC_PLAYER_ERROR, self, [self] {
        if (auto me = self.lock())
            me->dispatchEvent(std::make_shared<rt::IOErrorEvent>(rt::IOErrorEvent::IO_ERROR, false, false, ""));
    });
    return sound;
}

M4aSoundiOS::M4aSoundiOS(const std::string& url)
    : player(AirAACPlayer::create(url))
{
    _url = url;
}

void M4aSoundiOS::doLoad()
{
    Logger::info(TAG, "Loading M4a " + _url);
    std::weak_ptr<M4aSoundiOS> self = weak_from_this();
    auto listen = [&] {
        // The id guards against a second registration: two doLoad calls during one load still give
        // one COMPLETE from the listener.
        if (!_preparedListener)
            _preparedListener = player->addEventListener(AirAACPlayer::AAC_PLAYER_PREPARED, self, [self] {
                if (auto me = self.lock())
                    me->onFinished();
            });
    };
    if (player->state() == AirAACPlayer::STATE_INIT) {
        listen();
        player->load();
    } else if (player->state() == AirAACPlayer::STATE_LOADING) {
        listen();
    }
    dispatchEvent(std::make_shared<rt::Event>(rt::Event::OPEN));
    dispatchEvent(std::make_shared<rt::ProgressEvent>(rt::ProgressEvent::PROGRESS, false, false, 100, 100));
    if (player->state() == AirAACPlayer::STATE_READY)
        onFinished();
}

void M4aSoundiOS::onFinished()
{
    if (_preparedListener)
        player->removeEventListener(_preparedListener);
    // Zero means no listener, so a later doLoad may register again.
    _preparedListener = 0;
    dispatchEvent(std::make_shared<rt::Event>(rt::Event::COMPLETE));
}

void M4aSoundiOS::play(double startTime, std::int32_t, const rt::SoundTransform*)
{
    // The cast drops the fraction, so 12.9 starts at 12; the loop count and the sound transform
    // are ignored.
    player->play(static_cast<int>(startTime));
}

void M4aSoundiOS::pause()
{
    player->pause();
}

void M4aSoundiOS::stop()
{
    player->stop();
}

void M4aSoundiOS::close()
{
    // While releaseHold returns false, the manager's entry and the player both stay in place.
    if (!releaseHold())
        return;
    SongPlayerManager::remove(_url, this);
    player->dispose();
}

double M4aSoundiOS::length() const
{
    return player->duration();
}

std::int32_t M4aSoundiOS::progress() const
{
    return player->progress();
}

} // namespace brimble
