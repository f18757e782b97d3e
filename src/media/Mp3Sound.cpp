/*
 * Plays an MP3 through one rt::Sound, which loads the sample, and the rt::SoundChannel of the
 * latest play(). events() returns that rt::Sound itself, so its load events reach listeners
 * without being sent again. Resuming after a pause is up to the caller, who passes the start time
 * to play().
 */
#include "media/Mp3Sound.h"

#include "core/log/Logger.h"
#include "media/SongPlayerManager.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/net/URLRequest.h"

#include <exception>

namespace brimble {

std::shared_ptr<Mp3Sound> Mp3Sound::create(const std::string& url)
{
    return std::shared_ptr<Mp3Sound>(new Mp3Sound(url));
}

Mp3Sound::Mp3Sound(const std::string& url)
    : sound(rt::Sound::create())
{
    _url = url;
}

rt::EventDispatcher& Mp3Sound::events()
{
    return *sound;
}

void Mp3Sound::doLoad()
{
    // Once the sample is in, a further call neither loads nor sends anything.
    if (isLoaded)
        return;
    std::weak_ptr<Mp3Sound> self = weak_from_this();
    // The id guards against registering twice when doLoad() is called again before completion; the
    // listener removes itself and clears the id when it fires.
    if (!_loadListener) {
        _loadListener = sound->addEventListener(rt::Event::COMPLETE, self, [self] {
            auto me = self.lock();
            if (!me)
                return;
            me->isLoaded = true;
            me->sound->removeEventListener(me->_loadListener);
            me->_loadListener = 0;
        });
    }
    sound->load(rt::URLRequest(_url));
}

void Mp3Sound::play(double startTime, std::int32_t loops, const rt::SoundTransform* sndTransform)
{
    channel = sound->play(startTime, loops, sndTransform);
}

void Mp3Sound::pause()
{
    // No channel exists before the first play(). The stopped one is kept, so progress() goes on
    // reading from it.
    if (channel)
        channel->stop();
}

void Mp3Sound::stop()
{
    pause();
}

void Mp3Sound::close()
{
    if (!releaseHold())
        return;
    try {
        SongPlayerManager::remove(_url, this);
        // Playback stops before the download is closed, because sound->close() may throw and would
        // skip whatever followed it.
        stop();
        sound->close();
    } catch (const std::exception& e) {
        // The download had already ended; nothing is left to stop.
        Logger::debug("[Mp3Sound]", std::string("close: ") + e.what());
    }
}

double Mp3Sound::length() const
{
    return sound->length();
}

std::uint32_t Mp3Sound::bytesLoaded() const
{
    return static_cast<std::uint32_t>(sound->bytesLoaded());
}

std::int32_t Mp3Sound::bytesTotal() const
{
    return static_cast<std::int32_t>(sound->bytesTotal());
}

std::int32_t Mp3Sound::progress() const
{
    return channel ? static_cast<std::int32_t>(channel->position()) : -1;
}

} // namespace brimble
