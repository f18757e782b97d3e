#pragma once

#include "runtime/media/AudioOutput.h"

namespace rt::media {

// Plays nothing: positions follow the loop's clock, so a manual loop drives them in tests and
// channels end when their time is up.
class NullAudioOutput : public AudioOutput {
public:
    std::shared_ptr<Voice> start(std::shared_ptr<const PcmTrack> track, double startMs, int loops,
        const SoundTransform& transform, std::function<void()> onComplete) override;
    const char* name() const override { return "null"; }
};

} // namespace rt::media
