#pragma once

#include "runtime/media/SoundTransform.h"

#include <functional>
#include <memory>

namespace rt::media {

class NullAudioOutput;
class PcmTrack;

// One channel as an output plays it.
class Voice {
public:
    virtual ~Voice() = default;
    // Where playback stands in the track, in ms; the track's length once it played to the end.
    virtual double positionMs() const = 0;
    // Stops for good; the position stays where it was.
    virtual void stop() = 0;
    virtual void setTransform(const SoundTransform& transform) = 0;
};

// Where the playing channels go: the audio device, or a null sink on the loop's clock. The
// null sink is current until openDevice() succeeds; headless runs and tests keep it.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Plays `track` (which may still be growing) from `startMs`, `loops` extra times after
    // the first run. `onComplete` runs on the loop's thread once the last run has ended.
    virtual std::shared_ptr<Voice> start(std::shared_ptr<const PcmTrack> track, double startMs, int loops,
        const SoundTransform& transform, std::function<void()> onComplete)
        = 0;
    virtual const char* name() const = 0;

    static AudioOutput& current();
    // The null sink, current whenever no device is open.
    static NullAudioOutput& nullSink();
    // Opens the audio device; without one the null sink stays (a host without audio is
    // logged once). Returns whether the device now plays.
    static bool openDevice();
    // Back to the null sink; channels on the device stop.
    static void closeDevice();
};

} // namespace rt::media
