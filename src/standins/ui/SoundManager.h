#pragma once

// Stand-in of the interface sound effects until the runtime's sound playback lands: it records
// what it was asked to play.

#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class SoundManager {
public:
    SoundManager() { s_instance = this; }
    ~SoundManager()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The one the game built; null before.
    static SoundManager* instance() { return s_instance; }

    void play(std::string_view sound) { plays.emplace_back(sound); }

    // The sounds asked for, oldest first.
    std::vector<std::string> plays;

private:
    static inline SoundManager* s_instance {nullptr};
};

} // namespace brimble
