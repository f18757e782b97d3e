// The media decoder on any bytes: decoded audio or a failure, never a crash, and no more audio
// than the limits allow.
#include "runtime/media/MediaDecoder.h"
#include "runtime/media/PcmTrack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rt::media::PcmTrack track;
    auto failure = rt::media::MediaDecoder::decodeAll(data, size, track);
    if (failure == rt::media::DecodeFailure::None && track.frames() == 0)
        std::abort();
    if (track.lengthMs() > rt::media::MediaDecoder::maxDurationMs() + 1000)
        std::abort();
    return 0;
}
