#pragma once

#include "async/Future.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimble {

class ISound;
class LiveEventSong;

// Loads and plays the clip of one live question.
class LiveSoundController : public std::enable_shared_from_this<LiveSoundController> {
public:
    static constexpr std::string_view STATE_ERROR = "LiveSoundController.STATE_ERROR";
    static constexpr std::string_view STATE_NOT_LOADED = "LiveSoundController.STATE_NOT_LOADED";
    static constexpr std::string_view STATE_LOADING = "LiveSoundController.STATE_LOADING";
    static constexpr std::string_view STATE_LOADED = "LiveSoundController.STATE_LOADED";
    static constexpr std::string_view STATE_PLAYING = "LiveSoundController.STATE_PLAYING";
    static constexpr std::string_view STATE_STOPPED = "LiveSoundController.STATE_FINISHED_PLAYING";
    static constexpr std::string_view STATE_CLOSED = "LiveSoundController.STATE_FINISHED_PLAYING";
    static constexpr std::string_view ERROR_COULDNT_GET_SOUND = "LiveSoundController.ERROR_COULDNT_GET_SOUND";
    static constexpr std::string_view ERROR_NOT_LOADED = "LiveSoundController.ERROR_NOT_LOADED";

    explicit LiveSoundController(const LiveEventSong& song);
    ~LiveSoundController();

    FuturePtr<rt::Value> load();
    // Plays from the start; false (and logged) before loading, after an error, or once closed.
    bool play();
    void stop();
    // Releases the clip; the controller plays nothing afterwards.
    void close();
    const std::string& state() const { return _state; }
    const std::shared_ptr<ISound>& sound() const { return _sound; }

private:
    void detach();

    std::shared_ptr<ISound> _sound;
    std::string _state {STATE_NOT_LOADED};
    bool _closed {false};
    std::uint64_t _completeListener {0};
    std::uint64_t _errorListener {0};
};

} // namespace brimble
