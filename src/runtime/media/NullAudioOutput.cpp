/*
 * Simulates playback with the loop's clock: a voice derives its position from the time elapsed
 * since it was made and uses a timer to notice its end. While the track grows, the timer is set
 * again and the length read anew; after a finished track's last wait, the completion callback
 * runs. start() logs the request, creates the voice and arms it.
 */
#include "runtime/media/NullAudioOutput.h"

#include "runtime/loop/Loop.h"
#include "runtime/media/PcmTrack.h"

#include <algorithm>
#include <cmath>

namespace rt::media {

namespace {

// While a track still grows, its end is looked at again after this long.
constexpr double GROWING_RECHECK_MS = 50;

class NullVoice : public Voice, public std::enable_shared_from_this<NullVoice> {
public:
    // The timer is not set here, because weak_from_this() yields nothing until a shared_ptr owns
    // the voice; start() calls arm() afterwards.
    NullVoice(std::shared_ptr<const PcmTrack> track, double startMs, int loops, std::function<void()> onComplete)
        : _track(std::move(track))
        , _startMs(std::max(0.0, startMs))
        , _loops(std::max(0, loops))
        , _loop(&Loop::current())
        , _loopAlive(_loop->lifetime())
        , _startedAt(_loop->elapsed())
        , _onComplete(std::move(onComplete))
    {
    }
    ~NullVoice() override { clearTimer(); }

    double positionMs() const override
    {
        if (_stopped)
            return _stoppedAt;
        return positionAt(played());
    }

    void stop() override
    {
        if (_stopped)
            return;
        // Taken before _stopped is set, since positionMs() returns _stoppedAt from then on.
        _stoppedAt = positionMs();
        _stopped = true;
        clearTimer();
    }

    void setTransform(const SoundTransform&) override { }

    void arm()
    {
        clearTimer();
        double length = _track->lengthMs();
        double remaining = length * (_loops + 1) - (_startMs + played());
        bool growing = !_track->finished();
        // With 200 ms decoded and 180 played, 20 remain, but a growing track waits 50.
        double wait = growing ? std::max(GROWING_RECHECK_MS, remaining) : std::max(0.0, remaining);
        // A finished track cannot grow again, so this wait is the last: once it is up the voice
        // ends. Measuring the rest again instead would loop for ever when it is below what the
        // clock can add to the current time (a timer due "now" that finds the track still unplayed).
        _lastWait = !growing;
        std::weak_ptr<NullVoice> self = weak_from_this();
        _timer = _loop->setTimeout(
            [self] {
                if (auto me = self.lock())
                    me->due();
            },
            wait);
    }

private:
    double played() const
    {
        if (_loopAlive.expired())
            return 0;
        return _loop->elapsed() - _startedAt;
    }

    double positionAt(double played) const
    {
        double length = _track->lengthMs();
        if (length <= 0)
            return 0;
        double t = _startMs + played;
        // The end shows as a full length, where fmod would give 0. For 1000 ms with 2 loops, 2200
        // maps to 200 and 3000 to 1000.
        if (t >= length * (_loops + 1))
            return length;
        return std::fmod(t, length);
    }

    void due()
    {
        // This timer has fired, so arm() must not try to clear it.
        _timer = 0;
        double length = _track->lengthMs();
        bool ended = _lastWait || (_track->finished() && _startMs + played() >= length * (_loops + 1));
        if (!ended) {
            arm();
            return;
        }
        // State is final before the callback, which may query or release this voice. Moving the
        // function out also means it runs once.
        _stoppedAt = length;
        _stopped = true;
        if (_onComplete) {
            auto fn = std::move(_onComplete);
            fn();
        }
    }

    void clearTimer()
    {
        if (_timer && !_loopAlive.expired())
            _loop->clearTimer(_timer);
        _timer = 0;
    }

    std::shared_ptr<const PcmTrack> _track;
    double _startMs;
    int _loops;
    Loop* _loop;
    std::weak_ptr<const void> _loopAlive;
    double _startedAt;
    std::function<void()> _onComplete;
    bool _stopped {false};
    bool _lastWait {false};
    double _stoppedAt {0};
    TimerId _timer {0};
};

} // namespace

std::shared_ptr<Voice> NullAudioOutput::start(std::shared_ptr<const PcmTrack> track, double startMs, int loops,
    const SoundTransform& transform, std::function<void()> onComplete)
{
    if (_starts.size() == MAX_STARTS)
        _starts.pop_front();
    // Reads the length before the track is moved into the voice; for a growing track it is the
    // length decoded so far.
    _starts.push_back({track->lengthMs(), startMs, loops, transform});
    auto voice = std::make_shared<NullVoice>(std::move(track), startMs, loops, std::move(onComplete));
    voice->arm();
    return voice;
}

} // namespace rt::media
