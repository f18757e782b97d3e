#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/media/SoundTransform.h"

#include <memory>

namespace rt {

namespace media {
class Voice;
}

// One playing of a Sound. Dispatches "soundComplete" once it played to its end (not after stop()).
class SoundChannel : public EventDispatcher, public std::enable_shared_from_this<SoundChannel> {
public:
    static std::shared_ptr<SoundChannel> create(const SoundTransform& transform);
    ~SoundChannel() override;

    // Milliseconds into the sound; after stop() the position at which it stopped.
    double position() const;
    void stop();
    const SoundTransform& soundTransform() const { return _transform; }
    void setSoundTransform(const SoundTransform& transform);

    // The sound starting its voice.
    void attach(std::shared_ptr<media::Voice> voice) { _voice = std::move(voice); }
    void completed();

private:
    explicit SoundChannel(const SoundTransform& transform)
        : _transform(transform)
    {
    }

    std::shared_ptr<media::Voice> _voice;
    SoundTransform _transform;
};

} // namespace rt
