#pragma once

#include "runtime/testing/ResetList.h"

#include <string>
#include <string_view>

namespace rt {

// The application's global sound settings. So far only the audio playback mode: how the device's
// audio session treats the application's sounds.
class SoundMixer {
public:
    SoundMixer() = delete;

    static constexpr std::string_view AUDIO_PLAYBACK_MODE_MEDIA = "media";
    static constexpr std::string_view AUDIO_PLAYBACK_MODE_VOICE = "voice";
    static constexpr std::string_view AUDIO_PLAYBACK_MODE_AMBIENT = "ambient";

    // "media" until the application sets another.
    static const std::string& audioPlaybackMode() { return mode(); }
    static void setAudioPlaybackMode(std::string_view value) { mode() = std::string(value); }

    static void resetForTesting() { mode() = std::string(AUDIO_PLAYBACK_MODE_MEDIA); }

private:
    static std::string& mode()
    {
        static std::string m {AUDIO_PLAYBACK_MODE_MEDIA};
        static const rt::testing::ResetOnce resetRegistration {"rt::SoundMixer", &SoundMixer::resetForTesting};
        return m;
    }
};

} // namespace rt
