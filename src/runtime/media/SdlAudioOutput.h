#pragma once

#include "runtime/media/AudioOutput.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rt {
class IoChannel;
}

namespace rt::media {

class SdlVoice;

// The audio device through SDL2's audio subsystem (only that subsystem: the window's video
// subsystem is someone else's). Its thread mixes the playing channels with their volume and
// pan; positions count the samples played.
class SdlAudioOutput : public AudioOutput {
public:
    // Null, with the reason in `error`, when no device opens.
    static std::unique_ptr<SdlAudioOutput> open(std::string& error);
    ~SdlAudioOutput() override;

    std::shared_ptr<Voice> start(std::shared_ptr<const PcmTrack> track, double startMs, int loops,
        const SoundTransform& transform, std::function<void()> onComplete) override;
    const char* name() const override { return "sdl"; }

    // The device thread's work, also callable directly: mixes `frames` stereo frames into `out`.
    void mix(float* out, int frames);

private:
    SdlAudioOutput() = default;

    std::uint32_t _device {0};
    std::mutex _mutex;
    std::vector<std::shared_ptr<SdlVoice>> _voices;
    std::shared_ptr<IoChannel> _channel;
    std::vector<float> _scratch;
};

} // namespace rt::media
