#pragma once

#include <memory>
#include <string_view>

namespace brimble {

class SessionProxy;

// Plays the interface's sound effects, fire-and-forget at one volume, while the signed-in
// player's sound-effects setting is on. The game builds one.
class SoundManager {
public:
    // On from the start; with a session proxy it follows every player record it announces.
    SoundManager();
    explicit SoundManager(SessionProxy& session);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The last one built; null before.
    static SoundManager* instance() { return s_instance; }

    // Plays the SoundBundler constant `sound` once; a failure is logged, never thrown.
    void play(std::string_view sound);
    void setSoundsFX(bool value) { _soundsFX = value; }
    bool getSoundsFX() const { return _soundsFX; }

private:
    static constexpr double SOUND_FX_VOLUME = 0.7;
    static inline SoundManager* s_instance {nullptr};

    bool _soundsFX {true};
    // Held weakly by the proxy's listener; declared last, so it goes first.
    std::shared_ptr<SoundManager*> _lifetime {std::make_shared<SoundManager*>(this)};
};

} // namespace brimble
