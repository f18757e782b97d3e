/*
 * Chooses where sound goes: the opened SDL device if there is one, otherwise a silent sink that
 * lives for the whole process. Opening and closing fill or clear the pointer in device(), which
 * current() looks at on each call.
 */
#include "runtime/media/AudioOutput.h"

#include "runtime/media/NullAudioOutput.h"
#include "runtime/media/SdlAudioOutput.h"

#include <iostream>

namespace rt::media {

namespace {

std::unique_ptr<SdlAudioOutput>& device()
{
    static std::unique_ptr<SdlAudioOutput> d;
    return d;
}

} // namespace

NullAudioOutput& AudioOutput::nullSink()
{
    static NullAudioOutput sink;
    return sink;
}

AudioOutput& AudioOutput::current()
{
    if (device())
        return *device();
    return nullSink();
}

bool AudioOutput::openDevice()
{
    if (device())
        return true;
    std::string error;
    device() = SdlAudioOutput::open(error);
    if (!device()) {
        // Repeated attempts without a device log one warning.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::cerr << "[Warn] - Audio - no audio device (" << error << "); sounds play silently\n";
        }
        return false;
    }
    return true;
}

void AudioOutput::closeDevice()
{
    device().reset();
}

} // namespace rt::media
