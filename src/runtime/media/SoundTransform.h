#pragma once

namespace rt {

// How loud a channel plays and where it stands between the speakers.
struct SoundTransform {
    SoundTransform() = default;
    explicit SoundTransform(double volume_, double pan_ = 0)
        : volume(volume_)
        , pan(pan_)
    {
    }

    double volume {1}; // 0 silent .. 1 full
    double pan {0}; // -1 left .. 0 centre .. 1 right
};

} // namespace rt
