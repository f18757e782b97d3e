#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

namespace rt::media {

// Decoded audio as the mixer takes it: interleaved stereo float samples at 44100 Hz. It grows
// while a worker decodes and is read by the loop and the audio device's thread.
class PcmTrack {
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;

    void append(const float* interleaved, std::size_t frames);
    // Room for `frames` more frames at the end, for the one thread that appends to write into
    // before commit() makes them part of the track: a decoder writes its output there directly
    // instead of into a buffer of its own that is then copied. Readers see only committed frames.
    float* tail(std::size_t frames);
    void commit(std::size_t frames);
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
    // Samples, not frames. Past _size the buffer is left unwritten: the decoder fills it, so
    // zeroing it first would only cost a pass over the whole track.
    std::unique_ptr<float[]> _samples;
    std::size_t _size {0};
    std::size_t _capacity {0};
    bool _finished {false};

    void grow(std::size_t samples); // with the lock held
};

} // namespace rt::media
