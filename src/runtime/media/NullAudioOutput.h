#pragma once

#include "runtime/media/AudioOutput.h"

#include <deque>

namespace rt::media {

// Plays nothing: positions follow the loop's clock, so a manual loop drives them in tests and
// channels end when their time is up.
class NullAudioOutput : public AudioOutput {
public:
    std::shared_ptr<Voice> start(std::shared_ptr<const PcmTrack> track, double startMs, int loops,
        const SoundTransform& transform, std::function<void()> onComplete) override;
    const char* name() const override { return "null"; }

    // What was started on this sink, oldest first (the last MAX_STARTS only), so that a headless
    // run or a test can tell what was played.
    struct Start {
        double lengthMs;
        double startMs;
        int loops;
        SoundTransform transform;
    };
    static constexpr std::size_t MAX_STARTS = 256;
    const std::deque<Start>& starts() const { return _starts; }
    void clearStarts() { _starts.clear(); }

private:
    std::deque<Start> _starts;
};

} // namespace rt::media
