#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace rt::media {

// Decoded audio as the mixer takes it: interleaved stereo float samples at 44100 Hz. It grows
// while a worker decodes and is read by the loop and the audio device's thread.
class PcmTrack {
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;

    void append(const float* interleaved, std::size_t frames);
    void finish();
    // Room for `frames` frames in all, so a decode of known length does not move the samples as it grows.
    void reserve(std::size_t frames);

    std::size_t frames() const;
    bool finished() const;
    double lengthMs() const { return static_cast<double>(frames()) * 1000.0 / RATE; }
    // Copies up to `count` frames from frame `from` into `out`; returns how many it copied.
    std::size_t read(std::size_t from, float* out, std::size_t count) const;

private:
    mutable std::mutex _mutex;
    std::vector<float> _samples;
    bool _finished {false};
};

} // namespace rt::media
