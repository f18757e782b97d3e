/*
 * Ties a playing voice to the events and settings the application sees. Position, stop and volume
 * changes go to the voice that attach() set, and without one the position is 0. The transform is
 * also kept here, so it can be read back.
 */
#include "runtime/media/SoundChannel.h"

#include "runtime/media/AudioOutput.h"

namespace rt {

std::shared_ptr<SoundChannel> SoundChannel::create(const SoundTransform& transform)
{
    return std::shared_ptr<SoundChannel>(new SoundChannel(transform));
}

SoundChannel::~SoundChannel()
{
    // A channel nobody holds any more goes quiet.
    if (_voice)
        _voice->stop();
}

double SoundChannel::position() const
{
    return _voice ? _voice->positionMs() : 0;
}

void SoundChannel::stop()
{
    if (_voice)
        _voice->stop();
}

void SoundChannel::setSoundTransform(const SoundTransform& transform)
{
    _transform = transform;
    if (_voice)
        _voice->setTransform(transform);
}

void SoundChannel::completed()
{
    dispatchEvent(std::make_shared<Event>(Event::SOUND_COMPLETE));
}

} // namespace rt
