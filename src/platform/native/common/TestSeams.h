#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace brimble::native {

// What a simulated device service was asked or did, for a test to read back. The service keeps
// nothing of it itself: a test installs a recorder, and only then is anything kept, the newest
// entries only, so that a long run (a banner refresh every 30 s) never grows it without end.
// Locked: some services hear of their calls on another thread.
template<typename T> class TestRecorder {
public:
    static constexpr std::size_t KEPT = 1000;

    void add(T entry)
    {
        std::lock_guard lock(_mutex);
        if (_entries.size() >= KEPT)
            _entries.erase(
                _entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(_entries.size() - KEPT + 1));
        _entries.push_back(std::move(entry));
    }
    // Oldest first.
    std::vector<T> entries() const
    {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    void clear()
    {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<T> _entries;
};

// The place in a service where a test's recorder goes; recording without one does nothing.
template<typename T> class RecorderSeam {
public:
    void install(std::shared_ptr<TestRecorder<T>> recorder)
    {
        std::lock_guard lock(_mutex);
        _recorder = std::move(recorder);
    }
    // Whether a recorder is there to keep what is recorded: an entry that takes work to make is
    // made only then.
    bool recording() const
    {
        std::lock_guard lock(_mutex);
        return _recorder != nullptr;
    }
    void record(T entry) const
    {
        std::shared_ptr<TestRecorder<T>> recorder;
        {
            std::lock_guard lock(_mutex);
            recorder = _recorder;
        }
        if (recorder)
            recorder->add(std::move(entry));
    }

private:
    mutable std::mutex _mutex;
    std::shared_ptr<TestRecorder<T>> _recorder;
};

// Installs a new recorder in the seam and hands it to the test.
template<typename T> std::shared_ptr<TestRecorder<T>> installRecorder(RecorderSeam<T>& seam)
{
    auto recorder = std::make_shared<TestRecorder<T>>();
    seam.install(recorder);
    return recorder;
}

// What a test scripts a simulated device service to answer, in place of the device: the service
// reads it only while a test has installed it, and answers as the device does otherwise.
template<typename T> class ScriptSeam {
public:
    void install(std::shared_ptr<T> script) { _script = std::move(script); }
    // None while no test has installed one.
    T* script() const { return _script.get(); }

private:
    std::shared_ptr<T> _script;
};

} // namespace brimble::native
