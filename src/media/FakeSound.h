#pragma once

// A clip for tests: it loads, fails and plays where the test says, and records what it is asked.

#include "media/ISound.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/loop/IOErrorEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

class FakeSound : public ISound {
public:
    explicit FakeSound(std::string url)
        : _url(std::move(url))
    {
    }
    void doLoad() override { }
    void play(double, std::int32_t, const rt::SoundTransform*) override { calls.push_back("play"); }
    void pause() override { calls.push_back("pause"); }
    void stop() override { calls.push_back("stop"); }
    void close() override { }
    rt::EventDispatcher& events() override { return _events; }
    double length() const override { return 10000; }
    std::uint32_t bytesLoaded() const override { return 0; }
    std::int32_t bytesTotal() const override { return 0; }
    std::int32_t progress() const override { return position; }
    void startLoading() override { }
    void finishLoading() override { }
    bool isM4a() const override { return false; }
    void hold() override { }
    int holders() const override { return 1; }
    const std::string& url() const override { return _url; }
    void finish() { _events.dispatchEvent(std::make_shared<rt::Event>(rt::Event::COMPLETE)); }
    void fail() { _events.dispatchEvent(std::make_shared<rt::Event>(rt::IOErrorEvent::IO_ERROR)); }

    // "play", "pause", "stop", oldest first.
    std::vector<std::string> calls;
    // The playback position the clip reports, in ms of its 10 s.
    std::int32_t position {0};

private:
    std::string _url;
    rt::EventDispatcher _events;
};

} // namespace brimble::testing
