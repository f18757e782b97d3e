#include "runtime/media/PcmTrack.h"

#include <algorithm>

namespace rt::media {

void PcmTrack::append(const float* interleaved, std::size_t frames)
{
    std::lock_guard lock(_mutex);
    _samples.insert(_samples.end(), interleaved, interleaved + frames * CHANNELS);
}

void PcmTrack::reserve(std::size_t frames)
{
    std::lock_guard lock(_mutex);
    _samples.reserve(frames * CHANNELS);
}

void PcmTrack::finish()
{
    std::lock_guard lock(_mutex);
    _finished = true;
}

std::size_t PcmTrack::frames() const
{
    std::lock_guard lock(_mutex);
    return _samples.size() / CHANNELS;
}

bool PcmTrack::finished() const
{
    std::lock_guard lock(_mutex);
    return _finished;
}

std::size_t PcmTrack::read(std::size_t from, float* out, std::size_t count) const
{
    std::lock_guard lock(_mutex);
    std::size_t have = _samples.size() / CHANNELS;
    if (from >= have)
        return 0;
    std::size_t n = std::min(count, have - from);
    std::copy_n(_samples.begin() + static_cast<std::ptrdiff_t>(from * CHANNELS), n * CHANNELS, out);
    return n;
}

} // namespace rt::media
