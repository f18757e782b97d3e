/*
 * Plays tracks through SDL by summing the live voices into each buffer SDL's audio thread asks
 * for. open() starts the device, start() adds a voice under the lock, and fill() passes each
 * buffer to mix(), which drops voices once they have stopped. Callers hold the same voice objects
 * and steer them through atomics, so stop() and setTransform() take no lock. Completion callbacks
 * do not run on the device thread: mix() posts them to the channel that open() attached to its
 * caller's loop.
 */
#include "runtime/media/SdlAudioOutput.h"

#include "runtime/loop/IoChannel.h"
#include "runtime/media/PcmTrack.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace rt::media {

class SdlVoice : public Voice {
public:
    SdlVoice(std::shared_ptr<const PcmTrack> track, std::size_t frame, int loops, const SoundTransform& t,
        std::function<void()> onComplete)
        : track(std::move(track))
        , frame(frame)
        , loopsLeft(std::max(0, loops))
        , onComplete(std::move(onComplete))
    {
        setTransform(t);
    }

    double positionMs() const override { return static_cast<double>(frame.load()) * 1000.0 / PcmTrack::RATE; }
    void stop() override { stopped = true; }
    void setTransform(const SoundTransform& t) override
    {
        // Pan only lowers the side it moves away from: volume 0.8 with pan 0.5 gives left 0.4 and
        // right 0.8.
        double volume = std::clamp(t.volume, 0.0, 1.0);
        double pan = std::clamp(t.pan, -1.0, 1.0);
        left = static_cast<float>(volume * (pan > 0 ? 1 - pan : 1));
        right = static_cast<float>(volume * (pan < 0 ? 1 + pan : 1));
    }

    std::shared_ptr<const PcmTrack> track;
    std::atomic<std::size_t> frame;
    int loopsLeft; // device thread only
    std::atomic<bool> stopped {false};
    std::atomic<float> left {1};
    std::atomic<float> right {1};
    std::function<void()> onComplete; // moved out once, on the device thread
};

namespace {

void fill(void* userdata, Uint8* stream, int length)
{
    // SDL gives the length in bytes: 8192 bytes are 1024 frames of two 4-byte floats.
    static_cast<SdlAudioOutput*>(userdata)->mix(
        reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float) * PcmTrack::CHANNELS));
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    output->_channel = IoChannel::create();
    output->_channel->attachCurrentLoop();
    SDL_AudioSpec want {};
    want.freq = PcmTrack::RATE;
    want.format = AUDIO_F32SYS;
    want.channels = PcmTrack::CHANNELS;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = output.get();
    SDL_AudioSpec have {};
    // The last 0 allows no change to the format, so SDL converts for the hardware and mix() can
    // count on stereo floats at 44100 Hz.
    output->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output->_device == 0) {
        error = SDL_GetError();
        output->_channel->detach();
        // The destructor leaves the subsystem alone while _device is 0, so this path releases it
        // itself.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(output->_device, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput()
{
    if (_device) {
        // Closing waits out a running callback, so it comes before the members mix() uses are
        // destroyed.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (_channel)
        _channel->detach();
}

std::shared_ptr<Voice> SdlAudioOutput::start(std::shared_ptr<const PcmTrack> track, double startMs, int loops,
    const SoundTransform& transform, std::function<void()> onComplete)
{
    // Rounds down to a whole frame, with a negative start taken as 0: 3200 ms is frame 141120.
    auto frame = static_cast<std::size_t>(std::max(0.0, startMs) * PcmTrack::RATE / 1000.0);
    auto voice = std::make_shared<SdlVoice>(std::move(track), frame, loops, transform, std::move(onComplete));
    std::lock_guard lock(_mutex);
    _voices.push_back(voice);
    return voice;
}

void SdlAudioOutput::mix(float* out, int frames)
{
    auto count = static_cast<std::size_t>(std::max(0, frames));
    std::fill(out, out + count * PcmTrack::CHANNELS, 0.0f);
    _scratch.resize(count * PcmTrack::CHANNELS);
    std::lock_guard lock(_mutex);
    for (auto& voice : _voices) {
        std::size_t done = 0;
        // A finished track of 4410 frames fills four buffers of 1024 and 314 frames of the fifth.
        // The next read gives 0: with a loop left, playing goes on from frame 0 in the same
        // buffer, without a gap; otherwise the voice ends and the other 710 frames stay silent.
        while (!voice->stopped && done < count) {
            std::size_t at = voice->frame;
            std::size_t got = voice->track->read(at, _scratch.data(), count - done);
            float left = voice->left;
            float right = voice->right;
            for (std::size_t i = 0; i < got; ++i) {
                out[(done + i) * 2] += _scratch[i * 2] * left;
                out[(done + i) * 2 + 1] += _scratch[i * 2 + 1] * right;
            }
            voice->frame = at + got;
            done += got;
            if (got > 0)
                continue;
            if (!voice->track->finished())
                break; // still decoding: silence until more arrives
            if (voice->loopsLeft > 0) {
                --voice->loopsLeft;
                voice->frame = 0;
                continue;
            }
            voice->stopped = true;
            if (voice->onComplete)
                _channel->post(std::move(voice->onComplete));
            voice->onComplete = nullptr;
        }
    }
    std::erase_if(_voices, [](const auto& v) { return v->stopped.load(); });
}

} // namespace rt::media
